#pragma once
// The component registry: type name -> constructor, the lifecycle methods the type overrides
// (so the frame loop only visits components that have an Update, and physics tells only those
// with a trigger handler of an overlap), and the table of methods
// callable by name (delayed calls, UI bindings, console), built from the type's Reflect.
//
// Register a component in its .cpp with SF_REGISTER_COMPONENT(Class).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace sf {

class Collider;
class Component;

struct ComponentTypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types
    bool hasFixedUpdate = false;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasTriggerHandlers = false;  // OnTriggerEnter, Stay or Exit

    using MethodFn = std::function<void(Component*)>;
    /// The methods callable by name; built from Reflect the first time an instance asks.
    const std::map<std::string, MethodFn>& Methods(Component* instance) const;

private:
    mutable bool _methodsBuilt = false;
    mutable std::map<std::string, MethodFn> _methods;
};

class ComponentRegistry {
public:
    template <class T> static const ComponentTypeInfo& InfoFor() {
        static const ComponentTypeInfo info = Make<T>();
        return info;
    }
    template <class T> static bool Register() {
        Add(&InfoFor<T>());
        return true;
    }
    static const ComponentTypeInfo* Find(const std::string& name);
    static std::vector<std::string> Names();

private:
    static void Add(const ComponentTypeInfo* info);
    template <class T> static ComponentTypeInfo Make() {
        ComponentTypeInfo i;
        i.name = T::StaticTypeName();
        if constexpr (!std::is_abstract_v<T>) i.create = [] { return std::unique_ptr<Component>(new T()); };
        // A method that is not overridden keeps the pointer type of the base.
        i.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        i.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        i.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        using TriggerFn = void (Component::*)(Collider&);
        i.hasTriggerHandlers = !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerFn> ||
                               !std::is_same_v<decltype(&T::OnTriggerStay), TriggerFn> ||
                               !std::is_same_v<decltype(&T::OnTriggerExit), TriggerFn>;
        return i;
    }
};

}  // namespace sf

#define SF_REGISTER_COMPONENT(Class) \
    [[maybe_unused]] static const bool sf_registered_##Class = ::sf::ComponentRegistry::Register<Class>()
