/*
 * Keeps the name-to-type table and builds each type's method and field tables by running Reflect
 * on a live instance the first time they are needed. Methods() gives Reflect a sink for methods
 * alone, while BuildFields() leaves the walk to FieldLayout. Both cache their result in mutable
 * members of the type's info.
 */
#include "platform/reflect/ComponentRegistry.h"

#include "platform/reflect/FieldLayout.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/Component.h"

namespace sf {
namespace {
// Function-local, so it exists whenever a static registration in some other .cpp calls Add.
std::map<std::string, const ComponentTypeInfo*>& Table() {
    static std::map<std::string, const ComponentTypeInfo*> t;
    return t;
}

class MethodCollector : public MethodSink {
public:
    explicit MethodCollector(std::map<std::string, ComponentTypeInfo::MethodFn>& out) : _out(out) {}
    void OnMethod(const char* name, ComponentTypeInfo::MethodFn fn) override { _out[name] = std::move(fn); }

private:
    std::map<std::string, ComponentTypeInfo::MethodFn>& _out;
};
}  // namespace

const std::map<std::string, ComponentTypeInfo::MethodFn>& ComponentTypeInfo::Methods(Component* instance) const {
    // A null instance before the first build gets the empty map, and a later call can still build
    // it.
    if (!_methodsBuilt && instance) {
        MethodCollector collector(_methods);
        Reflector r(nullptr, &collector);
        instance->Reflect(r);
        _methodsBuilt = true;
    }
    return _methods;
}

const FieldLayout& ComponentTypeInfo::BuildFields(Component& instance) const {
    _fields = std::make_shared<const FieldLayout>(instance);
    return *_fields;
}

namespace {
uint32_t g_typeCount = 0;
}  // namespace

uint32_t ComponentTypeInfo::NextIndex() { return g_typeCount++; }
uint32_t ComponentTypeInfo::Count() { return g_typeCount; }

// Keeps only the pointer, so info must outlive the table; a repeated name replaces the earlier
// entry.
void ComponentRegistry::Add(const ComponentTypeInfo* info) { Table()[info->name] = info; }

const ComponentTypeInfo* ComponentRegistry::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, i] : Table()) out.push_back(n);
    return out;
}

}  // namespace sf
