#pragma once
// Event<Args...>: a multicast list of handlers, the type of every game event.
//  - Raise calls the handlers registered when the raise began; adding or removing handlers
//    from inside a handler changes the next raise, not this one.
//  - A registration is an owner and a method; Remove takes away one registration of that pair.
//  - A handler whose owner has been destroyed is skipped (and dropped).

#include "platform/scene/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace sf {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    /// A member function of a scene object (a component, usually).
    template <class C>
    void Add(C* owner, void (C::*method)(Args...)) {
        Registration r;
        r.owner = static_cast<const Object*>(owner)->Handle();
        r.hasOwner = true;
        r.key = KeyOf(method);
        r.fn = [owner, method](Args... a) { (owner->*method)(a...); };
        _regs.push_back(std::move(r));
    }
    template <class C>
    void Remove(C* owner, void (C::*method)(Args...)) {
        auto key = KeyOf(method);
        auto h = static_cast<const Object*>(owner)->Handle();
        for (auto it = _regs.begin(); it != _regs.end(); ++it)
            if (it->hasOwner && it->owner.lock() == h && it->key == key) { _regs.erase(it); return; }
    }

    /// A free function (static handlers of static classes).
    void Add(void (*fn)(Args...)) {
        Registration r;
        r.key = KeyOf(fn);
        r.fn = fn;
        _regs.push_back(std::move(r));
    }
    void Remove(void (*fn)(Args...)) {
        auto key = KeyOf(fn);
        for (auto it = _regs.begin(); it != _regs.end(); ++it)
            if (!it->hasOwner && it->key == key) { _regs.erase(it); return; }
    }

    void Raise(Args... args) {
        auto snapshot = _regs;  // handlers registered when the raise began
        for (auto& r : snapshot) {
            if (r.hasOwner) {
                auto h = r.owner.lock();
                if (!h || !h->ptr) continue;
            }
            r.fn(args...);
        }
        DropDead();
    }

    void Clear() { _regs.clear(); }
    /// Registrations whose owners are still alive.
    size_t Count() const {
        size_t n = 0;
        for (auto& r : _regs)
            if (!r.hasOwner || (!r.owner.expired() && r.owner.lock()->ptr)) ++n;
        return n;
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Registration {
        std::weak_ptr<ObjectHandle> owner;
        bool hasOwner = false;
        Key key{};
        Fn fn;
    };
    template <class M>
    static Key KeyOf(M m) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &m, sizeof(M));
        return k;
    }
    void DropDead() {
        std::erase_if(_regs, [](const Registration& r) {
            if (!r.hasOwner) return false;
            auto h = r.owner.lock();
            return !h || !h->ptr;
        });
    }
    std::vector<Registration> _regs;
};

}  // namespace sf
