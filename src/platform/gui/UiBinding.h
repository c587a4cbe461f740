#pragma once
// UiBinding: a control's call into game code named in content,
//   {"target": {"ref": "Path"}, "method": "Type.Method"}
// i.e. the method Method registered by the Type component on the target object. The loader
// checks it when the file loads: an unknown type, a target without that component or a method
// the type does not register is a content error naming the file and field, never a silent
// no-op at the first click.

#include "platform/reflect/FieldCodec.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

#include <string>

namespace sf {

struct UiBinding {
    Ref<GameObject> target;
    std::string method;  ///< "Type.Method"

    /// Calls the method now. False when the target is gone (skipped quietly: its scene may have
    /// ended) or has no such component or method (an error line).
    bool Invoke() const;
    /// Splits "Type.Method"; false unless both parts are there.
    static bool Split(const std::string& method, std::string& type, std::string& name);
    /// The target's live component of that type name, or null.
    static Component* FindComponent(const GameObject& go, const std::string& type);
};

/// Calls each binding in order.
void InvokeAll(const std::vector<UiBinding>& bindings);

template <> class Codec<UiBinding> final : public FieldCodec {
public:
    const char* TypeLabel() const override { return "a binding {\"target\": {\"ref\": \"Path\"}, \"method\": \"Type.Method\"}"; }
    bool Read(const json& j, void* field, ReadContext* ctx, std::string& err) const override;
    json Write(const void* field) const override;
};

}  // namespace sf
