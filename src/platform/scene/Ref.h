#pragma once
// Ref<T>: a weak reference to a scene object or component. It reads as null once the object is
// gone (destroyed at the end of a frame), so holders test it before use, and never dangle.

#include "platform/scene/Object.h"

#include <memory>
#include <type_traits>

namespace sf {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { Reset(o.Get()); }

    void Reset(T* p = nullptr) {
        if (p) {
            _handle = static_cast<const Object*>(p)->Handle();
            _ptr = p;
        } else {
            _handle.reset();
            _ptr = nullptr;
        }
    }

    T* Get() const { return (_handle && _handle->ptr) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    std::shared_ptr<ObjectHandle> _handle;
    T* _ptr = nullptr;  // valid only while the handle is alive (cast kept for multiple inheritance)
};

}  // namespace sf
