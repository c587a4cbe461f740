/*
 * Keeps a flat list of pending calls, each holding the function found when it was scheduled and a
 * handle that shows whether its component still exists. Cancelling only marks an entry; RunDue
 * first erases marked and orphaned entries, then gathers the due ones, sorts them and runs them.
 * What a running method schedules, even with no delay, waits for the next RunDue.
 */
#include "platform/time/Scheduler.h"

#include "platform/log/Log.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Component.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace sf {
namespace {

struct Call {
    std::shared_ptr<ObjectHandle> handle;
    const Component* owner;  // identity only; read through handle
    std::string method;
    ComponentTypeInfo::MethodFn fn;
    double due;
    double period;  // < 0: once
    uint64_t seq;
    bool cancelled = false;
};

struct State {
    std::vector<Call> calls;
    uint64_t nextSeq = 0;
    bool running = false;
};
State g;

// An entry whose component is gone never matches, so a new component at the same address does not
// inherit its calls.
bool Matches(const Call& c, const Component* owner, const std::string* method) {
    return !c.cancelled && c.owner == owner && c.handle->ptr && (!method || c.method == *method);
}

}  // namespace

bool Scheduler::Schedule(Component* c, const std::string& method, float delay, float period) {
    auto& methods = c->TypeInfo()->Methods(c);
    auto it = methods.find(method);
    if (it == methods.end()) {
        Log::Errorf("{}.Invoke(\"{}\"): no such method registered (add it to {}::Reflect)", c->TypeName(), method,
                    c->TypeName());
        return false;
    }
    Call call{c->Handle(), c, method, it->second, Time::ScaledTime() + std::max(0.f, delay), period, g.nextSeq++};
    g.calls.push_back(std::move(call));
    return true;
}

void Scheduler::Cancel(const Component* c, const std::string* method) {
    for (auto& call : g.calls)
        if (Matches(call, c, method)) call.cancelled = true;
}

bool Scheduler::IsScheduled(const Component* c, const std::string* method) {
    for (auto& call : g.calls)
        if (Matches(call, c, method)) return true;
    return false;
}

void Scheduler::DropAll(const Component* c) { Cancel(c, nullptr); }

void Scheduler::RunDue(double now) {
    std::erase_if(g.calls, [](const Call& c) { return c.cancelled || !c.handle->ptr; });
    std::vector<size_t> due;
    for (size_t i = 0; i < g.calls.size(); ++i)
        if (g.calls[i].due <= now + 1e-9) due.push_back(i);
    if (due.empty()) return;
    // std::sort may reorder equals, so seq settles ties in favour of the call scheduled first.
    std::sort(due.begin(), due.end(), [](size_t a, size_t b) {
        auto& x = g.calls[a];
        auto& y = g.calls[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    // Nothing is erased until the next step, so the indices stay valid while calls schedule
    // (append) or cancel (mark) others.
    for (size_t i : due) {
        Call& call = g.calls[i];
        if (call.cancelled || !call.handle->ptr) continue;
        auto* comp = static_cast<Component*>(call.handle->ptr);
        // Copied, and the entry updated, before the call: a method that schedules another can
        // reallocate the list and leave this reference dangling.
        auto fn = call.fn;
        // Advances from the due time, not from now, and runs once per RunDue: due at 1.0 with
        // period 0.5 and now at 2.2, it runs once and is next due at 1.5.
        if (call.period >= 0) call.due += call.period;
        else call.cancelled = true;
        fn(comp);
    }
}

void Scheduler::Reset() { g = State{}; }
size_t Scheduler::PendingCount() {
    size_t n = 0;
    for (auto& c : g.calls)
        if (!c.cancelled && c.handle->ptr) ++n;
    return n;
}

}  // namespace sf
