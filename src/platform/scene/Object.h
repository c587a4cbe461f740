#pragma once
// The base of everything that lives in a scene (game objects and components). It carries the
// handle that weak references (Ref<T>) and event registrations watch: once the object is
// destroyed at the end of a frame, the handle is cleared and every Ref reads null.

#include <cstdint>
#include <memory>

namespace sf {

struct ObjectHandle {
    class Object* ptr = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique across the run, grows with creation order.
    uint64_t InstanceId() const { return _id; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return _handle; }

    /// Marked by Destroy; still present (and answering) until the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

protected:
    friend class SceneManager;
    friend class GameObject;
    bool _destroyRequested = false;

private:
    uint64_t _id;
    std::shared_ptr<ObjectHandle> _handle;
};

}  // namespace sf
