#pragma once
// PointerHandlers: pointer-down and pointer-up handlers that code attaches to an element at run
// time (the fire button's press and release). Each handler has an owner; once the owner is
// destroyed its handlers are skipped and dropped. A release always reaches the handlers of the
// element that took the press, wherever the pointer is when it lets go. Handlers added during a
// call run from the next pointer on.

#include "platform/gui/PointerReceiver.h"
#include "platform/scene/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace sf {

class PointerHandlers : public Component, public PointerReceiver {
    SF_COMPONENT(PointerHandlers)
public:
    using Handler = std::function<void(const PointerEvent&)>;

    /// The object's handlers, added if it has none yet.
    static PointerHandlers& Of(GameObject& go);

    /// owner: a scene object whose destruction ends the handler; null for none.
    void AddPointerDown(const Object* owner, Handler h);
    void AddPointerUp(const Object* owner, Handler h);
    /// Removes every handler of the owner.
    void RemoveHandlers(const Object* owner);

    bool ReceivesPress() const override { return true; }
    bool AcceptsPointer() const override { return Usable(*this); }
    void OnPointerDown(const PointerEvent& e) override { Run(_down, e); }
    void OnPointerUp(const PointerEvent& e) override { Run(_up, e); }

private:
    struct Entry {
        std::weak_ptr<ObjectHandle> owner;
        bool hasOwner = false;
        Handler fn;
    };
    static void Add(std::vector<Entry>& list, const Object* owner, Handler h);
    static void Run(std::vector<Entry>& list, const PointerEvent& e);
    std::vector<Entry> _down, _up;
};

}  // namespace sf
