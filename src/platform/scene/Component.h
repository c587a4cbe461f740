#pragma once
// Component: a behaviour attached to a GameObject. The engine calls it at fixed moments:
//
//   Awake        once, when its object is first active in the hierarchy (at instantiation for
//                an active template). Fields from content are set; other objects may not be
//                started yet, so keep to this object.
//   OnEnable     whenever "enabled and active in hierarchy" becomes true (after Awake).
//   Start        once, in the frame's Start step, before the first Update; references to other
//                objects are resolved by now. Components created during Start get theirs in the
//                same step.
//   FixedUpdate  every 0.02 s fixed step (Time::DeltaTime reads the fixed step there).
//   Update       every frame, in creation order.
//   LateUpdate   every frame, after delayed calls, navigation and animation.
//   OnTriggerEnter/Stay/Exit  a moving body and a trigger volume overlap (fixed steps).
//   OnDisable    whenever "enabled and active in hierarchy" becomes false, and before OnDestroy.
//   OnDestroy    once, at the end of the frame in which Destroy was asked.
//
// No lookups in constructors. Structure changes made inside a notification (destroying,
// instantiating, loading a scene) take effect at the points the frame order gives.
// Delayed calls (Invoke, InvokeRepeating) name a method registered in Reflect; they run even
// while the component is disabled, and are dropped when the component is destroyed.

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

#include <string>

namespace sf {

class GameObject;
class Transform;
class Reflector;
class Collider;
struct ComponentTypeInfo;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    const std::string& Name() const;
    bool CompareTag(const std::string& tag) const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy (asked of many components every frame, so
    /// defined inline with GameObject).
    inline bool IsActiveAndEnabled() const;
    bool Started() const { return _started; }

    /// The registered type name (the "type" of content).
    virtual const char* TypeName() const = 0;
    /// Lists the fields content may set and the methods that may be called by name.
    /// Derived classes call their base's Reflect first.
    virtual void Reflect(Reflector& r) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    /// Delayed calls on the scaled scene clock (seconds; they stand still at time scale 0).
    /// An unregistered method name is an error line and no call.
    bool Invoke(const std::string& method, float delay);
    bool InvokeRepeating(const std::string& method, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;
    /// Calls a registered method now; false (and an error line) if unknown.
    bool CallMethod(const std::string& method);
    bool HasMethod(const std::string& method) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const ComponentTypeInfo* TypeInfo() const { return _typeInfo; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class World;
    GameObject* _gameObject = nullptr;
    const ComponentTypeInfo* _typeInfo = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroyed = false;     // OnDestroy ran
};

}  // namespace sf

/// Put in a component class body: names the type for the registry and content.
#define SF_COMPONENT(Class)                                              \
public:                                                                  \
    static constexpr const char* StaticTypeName() { return #Class; }    \
    const char* TypeName() const override { return #Class; }            \
                                                                         \
private:

#include "platform/scene/GameObject.h"
