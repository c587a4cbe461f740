/*
 * Collects debug shapes in one static store stamped with a frame number, and keeps named switches
 * that console commands can flip. Adding a shape empties the store first if its stamp is old,
 * while reading gives empty lists unless the stamp is this frame's. Shapes must therefore be added
 * before they are read within the same frame.
 */
#include "platform/render/DebugDraw.h"

#include "platform/console/Console.h"
#include "platform/time/Time.h"

#include <map>
#include <memory>

namespace sf {
namespace {
struct Frame {
    // The largest 64-bit value marks a store never written, so even frame 0 counts as new.
    uint64_t frame = ~0ull;
    std::vector<DebugDraw::Line> lines;
    std::vector<DebugDraw::Box> boxes;
    std::vector<DebugDraw::Sphere> spheres;
    std::vector<DebugDraw::Polygon> polygons;
};
Frame& Current() {
    static Frame f;
    return f;
}
// Shapes of an earlier frame go when the first shape of this frame arrives.
Frame& ForWriting() {
    Frame& f = Current();
    if (f.frame != Time::FrameCount()) {
        f.lines.clear();
        f.boxes.clear();
        f.spheres.clear();
        f.polygons.clear();
        f.frame = Time::FrameCount();
    }
    return f;
}
// Reading leaves old shapes in place and merely hides them; the next write clears them. The lists
// returned are the live ones, so adding shapes while iterating over them can invalidate the
// iterators.
const Frame& ForReading() {
    static const Frame empty;
    const Frame& f = Current();
    return f.frame == Time::FrameCount() ? f : empty;
}
// Each bool has its own allocation and no entry is erased here, which keeps the references and
// pointers handed out by Switch valid.
std::map<std::string, std::unique_ptr<bool>>& Switches() {
    static std::map<std::string, std::unique_ptr<bool>> s;
    return s;
}
}  // namespace

bool& DebugDraw::Switch(const std::string& name, const std::string& help) {
    auto& slot = Switches()[name];
    // Only the first call for a name creates the value, switched off; later calls return the same
    // bool in its current state.
    if (!slot) slot = std::make_unique<bool>(false);
    bool* value = slot.get();
    if (!Console::Has(name)) {
        Console::Register(name + " [0|1]", help, [name, value](const std::vector<std::string>& args) {
            if (args.empty()) return ConsoleResult::Ok(name + " = " + (*value ? "1" : "0"));
            int v = 0;
            // Anything but a single 0 or 1, such as "2" or two arguments, fails and leaves the
            // switch as it was.
            if (args.size() != 1 || !Console::ParseInt(args[0], v) || (v != 0 && v != 1))
                return ConsoleResult::Fail("usage: " + name + " [0|1]");
            *value = v == 1;
            return ConsoleResult::Ok(name + " = " + args[0]);
        });
    }
    return *value;
}

bool DebugDraw::IsOn(const std::string& name) {
    // Uses find rather than indexing, so asking about an unknown name adds no empty entry.
    auto it = Switches().find(name);
    return it != Switches().end() && *it->second;
}

void DebugDraw::AddLine(const glm::vec3& a, const glm::vec3& b, const Color& c) { ForWriting().lines.push_back({a, b, c}); }
void DebugDraw::AddBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, const Color& c) {
    ForWriting().boxes.push_back({center, halfExtents, rotation, c});
}
void DebugDraw::AddSphere(const glm::vec3& center, float radius, const Color& c) {
    ForWriting().spheres.push_back({center, radius, c});
}
void DebugDraw::AddPolygon(std::vector<glm::vec3> points, const Color& c, bool filled) {
    ForWriting().polygons.push_back({std::move(points), c, filled});
}

const std::vector<DebugDraw::Line>& DebugDraw::Lines() { return ForReading().lines; }
const std::vector<DebugDraw::Box>& DebugDraw::Boxes() { return ForReading().boxes; }
const std::vector<DebugDraw::Sphere>& DebugDraw::Spheres() { return ForReading().spheres; }
const std::vector<DebugDraw::Polygon>& DebugDraw::Polygons() { return ForReading().polygons; }

void DebugDraw::Clear() {
    Frame& f = Current();
    // Also resets the stamp, so the getters return empty lists until another shape is added.
    f = Frame();
}

}  // namespace sf
