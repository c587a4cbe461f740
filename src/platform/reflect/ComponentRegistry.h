#pragma once
// The component registry: type name -> constructor, the lifecycle methods the type overrides
// (so the frame loop only visits components that have an Update, and physics tells only those
// with a trigger handler of an overlap), and the tables built from the type's Reflect: its
// fields' layout and the methods callable by name (delayed calls, UI bindings, console).
// Each type also has a small index of its own, so that what is remembered per type (casts to
// a base) is found by position rather than by a hash.
//
// Register a component in its .cpp with SF_REGISTER_COMPONENT(Class).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace sf {

class Collider;
class Component;
class FieldLayout;

struct ComponentTypeInfo {
    std::string name;
    /// Distinct for every type, counted from 0 in the order the types are first asked for.
    uint32_t index = 0;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types
    bool hasFixedUpdate = false;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasTriggerHandlers = false;  // OnTriggerEnter, Stay or Exit

    using MethodFn = std::function<void(Component*)>;
    /// The methods callable by name; built from Reflect the first time an instance asks.
    const std::map<std::string, MethodFn>& Methods(Component* instance) const;
    /// The type's fields; built from instance, an object of this very type, the first time.
    const FieldLayout& Fields(Component& instance) const { return _fields ? *_fields : BuildFields(instance); }

    /// How many types have an index so far.
    static uint32_t Count();

private:
    static uint32_t NextIndex();
    const FieldLayout& BuildFields(Component& instance) const;
    friend class ComponentRegistry;
    mutable bool _methodsBuilt = false;
    mutable std::map<std::string, MethodFn> _methods;
    mutable std::shared_ptr<const FieldLayout> _fields;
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
        i.index = ComponentTypeInfo::NextIndex();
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
