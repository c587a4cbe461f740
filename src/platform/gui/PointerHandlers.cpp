/*
 * Keeps separate lists of callbacks for press and release and runs them in the order they were
 * added. Owners are held weakly, so an entry does not keep its owner's handle alive.
 */
#include "platform/gui/PointerHandlers.h"

#include "platform/scene/GameObject.h"

#include <algorithm>

namespace sf {

SF_REGISTER_COMPONENT(PointerHandlers);

namespace {
bool Dead(const std::weak_ptr<ObjectHandle>& owner) {
    auto h = owner.lock();
    return !h || !h->ptr;
}
}  // namespace

PointerHandlers& PointerHandlers::Of(GameObject& go) {
    if (auto* h = go.GetComponent<PointerHandlers>()) return *h;
    return *go.AddComponent<PointerHandlers>();
}

void PointerHandlers::Add(std::vector<Entry>& list, const Object* owner, Handler h) {
    Entry e;
    if (owner) {
        e.owner = owner->Handle();
        // Tells a handler without an owner from one whose owner has gone; the weak pointer locks
        // to null for both.
        e.hasOwner = true;
    }
    e.fn = std::move(h);
    list.push_back(std::move(e));
}

void PointerHandlers::AddPointerDown(const Object* owner, Handler h) { Add(_down, owner, std::move(h)); }
void PointerHandlers::AddPointerUp(const Object* owner, Handler h) { Add(_up, owner, std::move(h)); }

void PointerHandlers::RemoveHandlers(const Object* owner) {
    if (!owner) return;
    auto h = owner->Handle();
    for (auto* list : {&_down, &_up})
        std::erase_if(*list, [&](const Entry& e) { return e.hasOwner && e.owner.lock() == h; });
}

void PointerHandlers::Run(std::vector<Entry>& list, const PointerEvent& e) {
    // Handlers may change the list while it runs. One removed during the event still gets this
    // call, unless its owner is dead by then.
    auto snapshot = list;  // the handlers there when the pointer event began
    for (auto& entry : snapshot)
        if (!entry.hasOwner || !Dead(entry.owner)) entry.fn(e);
    std::erase_if(list, [](const Entry& entry) { return entry.hasOwner && Dead(entry.owner); });
}

}  // namespace sf
