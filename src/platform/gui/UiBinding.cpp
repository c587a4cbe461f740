/*
 * Connects a control to a method named in content. Read checks the text and the component type at
 * once, but leaves the target object to a deferred step of the load context. Invoke splits the
 * text and looks up the component afresh on each call, so no component pointer is kept between
 * calls.
 */
#include "platform/gui/UiBinding.h"

#include "platform/log/Log.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Component.h"

namespace sf {

bool UiBinding::Split(const std::string& method, std::string& type, std::string& name) {
    size_t dot = method.find('.');
    // Exactly one dot with text on both sides passes: "Door.Open" splits, while ".Open", "Door."
    // and "A.B.C" fail and leave both outputs untouched.
    if (dot == std::string::npos || dot == 0 || dot + 1 == method.size() || method.find('.', dot + 1) != std::string::npos)
        return false;
    type = method.substr(0, dot);
    name = method.substr(dot + 1);
    return true;
}

// If several components share the type name, the first one not awaiting destruction is taken. The
// object keeps ownership of the result.
Component* UiBinding::FindComponent(const GameObject& go, const std::string& type) {
    for (auto& c : go.Components())
        if (type == c->TypeName() && !c->IsDestroyRequested()) return c.get();
    return nullptr;
}

bool UiBinding::Invoke() const {
    GameObject* go = target.Get();
    if (!go) return false;
    std::string type, name;
    if (!Split(method, type, name)) {
        Log::Errorf("UI binding on {}: \"{}\" is not Type.Method", go->Name(), method);
        return false;
    }
    Component* c = FindComponent(*go, type);
    if (!c) {
        Log::Errorf("UI binding {}: {} has no {} component", method, go->Name(), type);
        return false;
    }
    return c->CallMethod(name);
}

void InvokeAll(const std::vector<UiBinding>& bindings) {
    // A binding may change the list's owner (a scene load, a destroy); walk a copy.
    auto copy = bindings;
    for (auto& b : copy) b.Invoke();
}

bool Codec<UiBinding>::Read(const json& j, void* field, ReadContext* ctx, std::string& err) const {
    auto& b = *static_cast<UiBinding*>(field);
    // The size test turns away additional keys, so exactly these two are accepted.
    if (!j.is_object() || !j.contains("target") || !j.contains("method") || j.size() != 2 || !j["method"].is_string()) {
        err = std::string(TypeLabel()) + ", not " + detail::Describe(j);
        return false;
    }
    b.method = j["method"].get<std::string>();
    std::string type, name;
    if (!UiBinding::Split(b.method, type, name)) {
        err = "a method \"Type.Method\", not \"" + b.method + "\"";
        return false;
    }
    if (!ComponentRegistry::Find(type)) {
        err = "a method of a component type (no component type \"" + type + "\")";
        return false;
    }
    std::string path;
    bool isNull = false;
    if (!detail::ReadObjectPath(j["target"], path, isNull, err)) return false;
    if (isNull) {
        err = "a target object for " + b.method;
        return false;
    }
    if (!ctx) {
        err = "a binding, which can only be set while content loads";
        return false;
    }
    // The callback holds a raw pointer to the field, so the binding must stay at this address
    // until the context has run it. The type and name are copied because they are locals of this
    // call.
    UiBinding* target = &b;
    ctx->DeferObjectRef(path, [target, type, name](GameObject* go, std::string& e) {
        Component* c = UiBinding::FindComponent(*go, type);
        if (!c) {
            e = "an object with a " + type + " component (\"" + go->Name() + "\" has none)";
            return false;
        }
        if (!c->HasMethod(name)) {
            e = "a method " + type + " registers (" + type + " has no method \"" + name + "\"; add it to " + type + "::Reflect)";
            return false;
        }
        // Set only after component and method are both confirmed; a failed check leaves the target
        // as it was.
        target->target.Reset(go);
        return true;
    });
    return true;
}

json Codec<UiBinding>::Write(const void* field) const {
    auto& b = *static_cast<const UiBinding*>(field);
    // Writes the same two keys that Read demands.
    return json{{"target", ObjectRefName(b.target.Get())}, {"method", b.method}};
}

}  // namespace sf
