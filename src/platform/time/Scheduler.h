#pragma once
// Scheduler: delayed calls by method name on components (Invoke, InvokeRepeating). They run in
// the frame's delayed-call step, in order of due time and then of scheduling, on the scaled
// clock, so they stand still at time scale 0. A repeating call keeps its period (no drift).
// Calls of a destroyed component are dropped; a disabled component still gets its calls.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sf {

class Component;
struct ObjectHandle;

class Scheduler {
public:
    /// period < 0: once. Returns false (with an error line) for an unregistered method.
    static bool Schedule(Component* c, const std::string& method, float delay, float period);
    /// method null: every call of the component.
    static void Cancel(const Component* c, const std::string* method);
    static bool IsScheduled(const Component* c, const std::string* method);
    static void DropAll(const Component* c);
    /// Runs every call due by the scaled clock now.
    static void RunDue(double now);
    static void Reset();
    static size_t PendingCount();
};

}  // namespace sf
