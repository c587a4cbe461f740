/*
 * Forwards a component's calls to what does the work: its GameObject for transform, name and tag,
 * the World for enabling, the type's method table for calls by name, and the Scheduler for delayed
 * ones. The forwarding accessors need the object that GameObject::Attach sets, so they cannot be
 * used in a constructor.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/time/Scheduler.h"

namespace sf {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::Name() const { return _gameObject->Name(); }
bool Component::CompareTag(const std::string& tag) const { return _gameObject->CompareTag(tag); }


void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is kept even when nobody is notified: Attach reads it after Awake, so a component
    // that disables itself in Awake is not enabled there.
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || !_awoken) return;
    if (enabled) World::Get().EnableComponent(this);
    else World::Get().DisableComponent(this);
}

bool Component::HasMethod(const std::string& method) const {
    auto& m = _typeInfo->Methods(const_cast<Component*>(this));
    return m.count(method) > 0;
}

bool Component::CallMethod(const std::string& method) {
    auto& m = _typeInfo->Methods(this);
    auto it = m.find(method);
    if (it == m.end()) {
        Log::Errorf("{}.{}: no such method registered (add it to {}::Reflect)", TypeName(), method, TypeName());
        return false;
    }
    it->second(this);
    return true;
}

// The period of -1 marks a single call; InvokeRepeating refuses 0 and below, so the two cannot be
// confused.
bool Component::Invoke(const std::string& method, float delay) { return Scheduler::Schedule(this, method, delay, -1.f); }

bool Component::InvokeRepeating(const std::string& method, float delay, float period) {
    if (period <= 0.f) {
        Log::Errorf("{}.InvokeRepeating({}): the period must be above 0, not {}", TypeName(), method, period);
        return false;
    }
    return Scheduler::Schedule(this, method, delay, period);
}

// Null in place of a name means every method of this component.
void Component::CancelInvoke() { Scheduler::Cancel(this, nullptr); }
void Component::CancelInvoke(const std::string& method) { Scheduler::Cancel(this, &method); }
bool Component::IsInvoking() const { return Scheduler::IsScheduled(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return Scheduler::IsScheduled(this, &method); }

}  // namespace sf
