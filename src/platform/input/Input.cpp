/*
 * Collects input events in a queue and turns them, once per frame, into a steady picture of keys,
 * pointer, touches, buttons and axes. The Queue functions append to a list in the shared state g;
 * BeginFrame clears the last frame's edges and deltas, then applies the events in order, and the
 * getters read what it left. Key events pass on through the bindings to named buttons, while axes
 * are worked out whenever they are read. Events that would hide a press or a touch inside one
 * frame are held back for the next. No lock guards g, so calls belong on one thread.
 */
#include "platform/input/Input.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace sf {
namespace {

// Named on/off inputs held by one or more sources: a button stays held while any bound key or
// a direct event holds it, and goes up only when the last source lets go.
struct Switches {
    // Name to the sources holding it. A name is erased with its last source, so being in the map
    // at all means held, and Held needs only a count.
    std::map<std::string, std::set<std::string>> holders;
    std::set<std::string> down, up;

    void NewFrame() {
        down.clear();
        up.clear();
    }
    // Only the first source makes a down edge. A repeated press from the same source, or a second
    // source joining in, finds the set filled and adds no new edge.
    void Press(const std::string& name, const std::string& source) {
        auto& h = holders[name];
        if (h.empty()) down.insert(name);
        h.insert(source);
    }
    // A release from a source that does not hold the name is ignored, so it can't make an up edge.
    // With Space held by "" and "pad:3", the first release changes only the set and the second
    // puts Space into up.
    void Release(const std::string& name, const std::string& source) {
        auto it = holders.find(name);
        if (it == holders.end() || !it->second.erase(source)) return;
        if (it->second.empty()) {
            up.insert(name);
            holders.erase(it);
        }
    }
    // The down set counts too: a press and release in one frame has already left holders, yet has
    // to read as held for that frame.
    bool Held(const std::string& name) const { return holders.count(name) || down.count(name); }
    /// The names a source or one of its parts ("source/part") holds, with who holds them
    /// (copied: releasing changes the map).
    std::vector<std::pair<std::string, std::string>> HeldBy(const std::string& source) const {
        std::vector<std::pair<std::string, std::string>> out;
        // The slash keeps similar ids apart: "pad:1" matches "pad:1/leftx" but not "pad:10".
        const std::string parts = source + "/";
        for (auto& [name, h] : holders)
            for (auto& holder : h)
                if (holder == source || holder.rfind(parts, 0) == 0) out.emplace_back(name, holder);
        return out;
    }
};

// One shape for all kinds, with fields shared between them: name is a key, button or axis, pos is
// a position or, for MouseLook, a motion, and id is a finger or a mouse button. ReleaseSource uses
// only source.
struct QueuedEvent {
    enum Kind { Key, Move, MouseButton, MouseLook, TouchEvent, Button, Axis, ReleaseSource } kind;
    std::string name;
    bool down = false;
    std::string source = "";
    glm::vec2 pos{0.f};
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    float value = 0.f;
};

struct AxisKeys {
    std::vector<std::string> negative, positive;
};

// The owner is only compared by address in ClearAxisProvider and is never dereferenced.
struct AxisProvider {
    const void* owner;
    std::function<float()> fn;
};

struct State {
    Switches keys, buttons;
    std::vector<std::string> keyboardDown;  // this frame's, from the keyboard itself
    std::map<std::string, std::vector<std::string>> buttonKeys;
    std::map<std::string, AxisKeys> axisKeys;
    std::map<std::string, std::map<std::string, float>> axisDirect;  // axis -> source -> value
    std::map<std::string, AxisProvider> axisProviders;

    // The primary pointer, moved by the mouse or by the primary finger. mouseFrameStart is where
    // it stood before this frame's events, which gives MouseDelta by subtraction.
    glm::vec2 mousePos{0.f}, mouseFrameStart{0.f};
    // The mouse itself, apart from the finger that may drive the pointer.
    Input::MouseDevice mouse;
    glm::vec2 mouseDeviceFrameStart{0.f};
    // Buttons 0 to 2 of the primary pointer. Slot 0 is shared by the mouse and the primary finger;
    // the mouse's own left button is kept in mouse.
    bool mouseHeld[3] = {}, mouseDown[3] = {}, mouseUp[3] = {};
    int primaryTouch = -1;  // the finger driving the pointer, -1 for none
    bool mouseFromTouch = false;
    glm::vec2 mouseLook{0.f};
    bool captureRequested = false;
    InputDevice lastDevice = InputDevice::None;

    std::vector<Touch> touches;
    // queue takes what arrives between input steps; deferred holds what an input step put off, and
    // is applied ahead of queue at the next one.
    std::vector<QueuedEvent> queue, deferred;
    int screenW = 1920, screenH = 1080;

    // These defaults work before any bindings file is read. The Bind functions replace one name at
    // a time, so a name that nobody rebinds keeps its keys from here.
    State() {
        buttonKeys = {{"Fire1", {"Left Ctrl"}}, {"Fire2", {"Left Alt"}}, {"Fire3", {"Left Shift"}},
                      {"Jump", {"Space"}},      {"Submit", {"Return"}}, {"Cancel", {"Escape"}}};
        axisKeys["Horizontal"] = {{"A", "Left"}, {"D", "Right"}};
        axisKeys["Vertical"] = {{"S", "Down"}, {"W", "Up"}};
    }
};
State g;

// Bounds waiting touch and mouse events together. Only an end that DropKeepingTheEnd has to keep
// may take the list past it.
constexpr size_t kMaxDeferred = 64;

bool IsEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// A finger tapping faster than the frames can show piles up waiting events; past a bound they
// are dropped, but never so that the finger is left down: an end takes back a waiting begin.
// Returns true (something was dropped).
bool DropKeepingTheEnd(const QueuedEvent& e) {
    // Searches from the back, because the finger's newest waiting event decides whether it would
    // be left down.
    auto last = std::find_if(g.deferred.rbegin(), g.deferred.rend(), [&](const QueuedEvent& d) { return d.id == e.id; });
    bool lastIsEnd = last != g.deferred.rend() && IsEnd(last->phase);
    // The new end and the waiting begin cancel out, so that tap disappears whole.
    // next(last).base() is the forward iterator to the very element last points at; plain base()
    // would be the one after it. If a move or nothing waits instead, the end is added, since the
    // finger is still down in g.touches or will be.
    if (IsEnd(e.phase) && last != g.deferred.rend() && last->phase == TouchPhase::Began)
        g.deferred.erase(std::next(last).base());
    else if (IsEnd(e.phase) && !lastIsEnd)
        g.deferred.push_back(e);
    return true;
}

bool Finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Matches the start only, so a part such as "pad:3/leftx" counts as the pad as well.
bool FromPad(const std::string& source) { return source.rfind("pad:", 0) == 0; }

// Which device the player is using, as far as an event shows it: a press, a push or a touch
// counts; a release, a stick at rest, scripts' direct values and the bot do not.
void NoteDevice(const QueuedEvent& e) {
    switch (e.kind) {
        case QueuedEvent::Key:
            if (e.down) g.lastDevice = FromPad(e.source) ? InputDevice::Gamepad : InputDevice::KeyboardMouse;
            break;
        case QueuedEvent::Move:
        case QueuedEvent::MouseButton: g.lastDevice = InputDevice::KeyboardMouse; break;
        case QueuedEvent::MouseLook:
            if (e.pos != glm::vec2(0.f)) g.lastDevice = InputDevice::KeyboardMouse;
            break;
        case QueuedEvent::TouchEvent:
            if (e.phase == TouchPhase::Began) g.lastDevice = InputDevice::Touch;
            break;
        case QueuedEvent::Button:
            if (e.down && FromPad(e.source)) g.lastDevice = InputDevice::Gamepad;
            break;
        case QueuedEvent::Axis:
            if (e.value != 0.f && FromPad(e.source)) g.lastDevice = InputDevice::Gamepad;
            break;
        case QueuedEvent::ReleaseSource: break;
    }
}

// b indexes the arrays unchecked; QueueMouseButton lets through only 0 to 2 and touches pass 0.
// Pressing a button that is already held makes no second down edge.
void PressMouse(int b) {
    if (!g.mouseHeld[b]) g.mouseDown[b] = true;
    g.mouseHeld[b] = true;
}
void ReleaseMouse(int b) {
    if (g.mouseHeld[b]) g.mouseUp[b] = true;
    g.mouseHeld[b] = false;
}

void ApplyKey(const std::string& key, bool down, const std::string& source) {
    // Only the empty source is the keyboard itself, so keys pressed on behalf of a pad stay out of
    // the list used for rebinding.
    if (down && source.empty()) g.keyboardDown.push_back(key);
    if (down) g.keys.Press(key, source);
    else g.keys.Release(key, source);
    // A button follows the key as long as any source holds that key.
    for (auto& [button, keys] : g.buttonKeys) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        // The holder's name joins key and source, for example "key:Space@pad:3". Two keys bound to
        // one button, or one key held by two devices, are thus separate holders, and letting go of
        // one leaves the other in place.
        if (down) g.buttons.Press(button, "key:" + key + "@" + source);
        else g.buttons.Release(button, "key:" + key + "@" + source);
    }
}

// A device that went away lets go of everything it held, so nothing stays pressed or deflected.
void ApplyReleaseSource(const std::string& source) {
    // Going through ApplyKey also frees the buttons those keys hold. Their holders start with
    // "key:", so the search of g.buttons on the next line would not find them by the device's
    // name.
    for (auto& [key, holder] : g.keys.HeldBy(source)) ApplyKey(key, false, holder);
    for (auto& [button, holder] : g.buttons.HeldBy(source)) g.buttons.Release(button, holder);
    const std::string parts = source + "/";
    for (auto& [axis, values] : g.axisDirect)
        std::erase_if(values, [&](const auto& v) { return v.first == source || v.first.rfind(parts, 0) == 0; });
}

// Returns false when the event has to wait for the next frame.
bool ApplyTouch(const QueuedEvent& e) {
    auto it = std::find_if(g.touches.begin(), g.touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    Touch* t = it == g.touches.end() ? nullptr : &*it;
    bool ended = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    bool primary = t && e.id == g.primaryTouch;
    switch (e.phase) {
        case TouchPhase::Began:
            if (ended) return false;  // the same finger again: after this frame's end is seen
            if (t) {                  // a repeated begin is a move
                // Deltas add up over the frame's events: moves from x 10 to 14 and then to 20 give
                // 4 + 6 = 10.
                t->deltaPosition += e.pos - t->position;
                t->position = e.pos;
                if (primary) g.mousePos = e.pos;
                return true;
            }
            g.touches.push_back(Touch{e.id, e.pos, glm::vec2(0.f), TouchPhase::Began});
            // A finger takes the pointer only if no other finger has it and button 0 is up.
            // Otherwise it would pull the pointer away in the middle of a drag.
            if (g.primaryTouch < 0 && !g.mouseHeld[0]) {
                g.primaryTouch = e.id;
                g.mouseFromTouch = true;
                g.mousePos = e.pos;
                PressMouse(0);
            }
            return true;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Moves of an unknown or already ended finger are consumed without effect; returning
            // false would make them wait for nothing.
            if (!t || ended) return true;
            t->deltaPosition += e.pos - t->position;
            t->position = e.pos;
            // A touch that began this frame keeps Began even when it moves, so readers don't miss
            // its start; the movement still shows in deltaPosition.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (primary) g.mousePos = e.pos;
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!t || ended) return true;
            // The begin has not been seen for a whole frame yet. The end waits, and the next
            // BeginFrame turns the phase into Stationary first, so the end is accepted then.
            if (t->phase == TouchPhase::Began) return false;
            t->deltaPosition += e.pos - t->position;
            t->position = e.pos;
            t->phase = e.phase;
            if (primary) {
                g.mousePos = e.pos;
                ReleaseMouse(0);
                g.primaryTouch = -1;  // mouseFromTouch stays for this frame's release
            }
            return true;
    }
    return true;
}

}  // namespace

bool Input::GetKey(const std::string& key) { return g.keys.Held(key); }
bool Input::GetKeyDown(const std::string& key) { return g.keys.down.count(key) > 0; }
bool Input::GetKeyUp(const std::string& key) { return g.keys.up.count(key) > 0; }
const std::vector<std::string>& Input::KeyboardKeysDown() { return g.keyboardDown; }

glm::vec2 Input::MousePosition() { return g.mousePos; }
glm::vec2 Input::MouseDelta() { return g.mousePos - g.mouseFrameStart; }
// mouseDown is included so that a click pressed and released within one frame still reads as held
// in it.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && (g.mouseHeld[b] || g.mouseDown[b]); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && g.mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && g.mouseUp[b]; }
bool Input::PointerFromTouch() { return g.mouseFromTouch; }
const Input::MouseDevice& Input::Mouse() { return g.mouse; }
glm::vec2 Input::MouseDeviceDelta() { return g.mouse.position - g.mouseDeviceFrameStart; }
glm::vec2 Input::MouseLook() { return g.mouseLook; }
void Input::RequestPointerCapture() { g.captureRequested = true; }
bool Input::PointerCaptureRequested() { return g.captureRequested; }
InputDevice Input::LastDevice() { return g.lastDevice; }

int Input::TouchCount() { return int(g.touches.size()); }
const std::vector<Touch>& Input::Touches() { return g.touches; }
// A bad index logs an error and gives a default touch instead of reading out of range. The
// reference points into the list that BeginFrame edits, so copy the touch to keep it past the
// frame.
const Touch& Input::GetTouch(int index) {
    static const Touch none{};
    if (index < 0 || index >= int(g.touches.size())) {
        Log::Errorf("Input::GetTouch({}): only {} touches this frame (check TouchCount first)", index, g.touches.size());
        return none;
    }
    return g.touches[size_t(index)];
}

bool Input::GetButton(const std::string& name) { return g.buttons.Held(name); }
bool Input::GetButtonDown(const std::string& name) { return g.buttons.down.count(name) > 0; }
bool Input::GetButtonUp(const std::string& name) { return g.buttons.up.count(name) > 0; }

// Sums first and clamps once at the end. Sticks at 0.7 and 0.6 make 1.3, read as 1; with a
// negative key held as well the sum is 0.3. Several keys on one side count once, and opposite keys
// cancel out.
float Input::GetAxisRaw(const std::string& name) {
    float v = 0.f;
    if (auto it = g.axisDirect.find(name); it != g.axisDirect.end())
        for (auto& [source, value] : it->second) v += value;
    if (auto it = g.axisKeys.find(name); it != g.axisKeys.end()) {
        auto anyHeld = [](const std::vector<std::string>& keys) {
            return std::any_of(keys.begin(), keys.end(), [](const std::string& k) { return GetKey(k); });
        };
        if (anyHeld(it->second.positive)) v += 1.f;
        if (anyHeld(it->second.negative)) v -= 1.f;
    }
    return std::clamp(v, -1.f, 1.f);
}

// A provider replaces keys and direct values completely. Its result comes from outside, so it is
// checked here: not a number or infinite reads as 0, and the rest is clamped.
float Input::GetAxis(const std::string& name) {
    if (auto it = g.axisProviders.find(name); it != g.axisProviders.end()) {
        float v = it->second.fn();
        return std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f;
    }
    return GetAxisRaw(name);
}

void Input::BindButtonKeys(const std::string& name, std::vector<std::string> keys) { g.buttonKeys[name] = std::move(keys); }
// GetAxisRaw looks these keys up at each read, so a new pair acts at once, even for a key already
// held.
void Input::BindAxisKeys(const std::string& name, std::vector<std::string> negative, std::vector<std::string> positive) {
    g.axisKeys[name] = {std::move(negative), std::move(positive)};
}
std::vector<std::string> Input::ButtonKeys(const std::string& name) {
    auto it = g.buttonKeys.find(name);
    return it == g.buttonKeys.end() ? std::vector<std::string>{} : it->second;
}
// Side 0 names neither direction and gives an empty list, as an unknown axis does.
std::vector<std::string> Input::AxisKeys(const std::string& name, int side) {
    auto it = g.axisKeys.find(name);
    if (it == g.axisKeys.end() || side == 0) return {};
    return side < 0 ? it->second.negative : it->second.positive;
}
void Input::SetAxisProvider(const std::string& name, const void* owner, std::function<float()> provider) {
    g.axisProviders[name] = {owner, std::move(provider)};
}
// Removes the provider only if this owner still has the axis. If one control takes over from
// another and the first then clears, the second one's provider stays.
void Input::ClearAxisProvider(const std::string& name, const void* owner) {
    auto it = g.axisProviders.find(name);
    if (it != g.axisProviders.end() && it->second.owner == owner) g.axisProviders.erase(it);
}

int Input::ScreenWidth() { return g.screenW; }
int Input::ScreenHeight() { return g.screenH; }
// A size of 0, as from a minimised window, becomes 1, so callers can divide by it.
void Input::SetScreenSize(int width, int height) {
    g.screenW = std::max(1, width);
    g.screenH = std::max(1, height);
}

void Input::QueueKey(const std::string& key, bool down, const std::string& source) {
    QueuedEvent e{QueuedEvent::Key, key, down};
    e.source = source;
    g.queue.push_back(e);
}
void Input::QueuePointerMove(glm::vec2 position) {
    // Stopped at the door, because a NaN stored in mousePos would spoil the position and each
    // delta taken from it.
    if (!Finite(position)) return Log::Warning("input: a pointer position that is not a number was dropped");
    QueuedEvent e{QueuedEvent::Move, {}};
    e.pos = position;
    g.queue.push_back(e);
}
void Input::QueueMouseButton(int button, bool down) {
    if (button < 0 || button > 2) return Log::Warningf("input: mouse button {} is not 0, 1 or 2", button);
    QueuedEvent e{QueuedEvent::MouseButton, {}};
    e.id = button;
    e.down = down;
    g.queue.push_back(e);
}
void Input::QueueMouseLook(glm::vec2 delta) {
    if (!Finite(delta)) return Log::Warning("input: a mouse motion that is not a number was dropped");
    QueuedEvent e{QueuedEvent::MouseLook, {}};
    e.pos = delta;
    g.queue.push_back(e);
}
void Input::QueueTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
    if (!Finite(position)) return Log::Warning("input: a touch position that is not a number was dropped");
    QueuedEvent e{QueuedEvent::TouchEvent, {}};
    e.id = fingerId;
    e.pos = position;
    e.phase = phase;
    g.queue.push_back(e);
}
void Input::QueueButton(const std::string& name, bool down, const std::string& source) {
    QueuedEvent e{QueuedEvent::Button, name, down};
    e.source = source;
    g.queue.push_back(e);
}
void Input::QueueAxis(const std::string& name, float value, const std::string& source) {
    QueuedEvent e{QueuedEvent::Axis, name};
    // A value that is not finite becomes rest rather than being dropped, since dropping it would
    // leave the source's previous deflection in force.
    e.value = std::isfinite(value) ? std::clamp(value, -1.f, 1.f) : 0.f;
    e.source = source;
    g.queue.push_back(e);
}
// Queued like the rest, so it also releases presses queued before it that have not been applied
// yet.
void Input::QueueReleaseSource(const std::string& source) {
    QueuedEvent e{QueuedEvent::ReleaseSource, {}};
    e.source = source;
    g.queue.push_back(e);
}

// First puts away the last frame's edges, deltas and ended touches, then applies events. The order
// matters: clearing later would wipe out what the events have just set.
void Input::BeginFrame() {
    g.keys.NewFrame();
    g.buttons.NewFrame();
    g.keyboardDown.clear();
    for (int b = 0; b < 3; ++b) g.mouseDown[b] = g.mouseUp[b] = false;
    // Taken before any event moves the pointer, so MouseDelta covers the whole frame.
    g.mouseFrameStart = g.mousePos;
    g.mouse.down = g.mouse.up = false;
    g.mouseDeviceFrameStart = g.mouse.position;
    g.mouseLook = glm::vec2(0.f);
    g.captureRequested = false;
    std::erase_if(g.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : g.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
    }
    // Cleared one frame after the finger lifts, so whoever sees the release can still tell that it
    // came from a finger.
    if (g.primaryTouch < 0) g.mouseFromTouch = false;

    // Deferred events are older and go first. Both lists are emptied before the loop, because the
    // loop fills deferred again for the next frame.
    std::vector<QueuedEvent> events = std::move(g.deferred);
    events.insert(events.end(), g.queue.begin(), g.queue.end());
    g.deferred.clear();
    g.queue.clear();
    std::set<int> waiting;  // fingers whose events keep their order into the next frame
    bool dropped = false;
    // A second click within one frame (a slow frame, or a fast double click) would merge with
    // the first into one press at the second's place: once a button has come up, the mouse's
    // later events wait for the next frame, as a finger's do.
    bool mouseWaits = false, mouseDropped = false;
    // mouseWaits keeps the order once one event is put off. The primary finger lifting sets
    // mouseUp[0] as well, so mouse events after it also wait.
    auto mouseMustWait = [&] { return mouseWaits || g.mouseUp[0] || g.mouseUp[1] || g.mouseUp[2]; };
    auto deferMouse = [&](const QueuedEvent& e) {
        mouseWaits = true;
        if (g.deferred.size() < kMaxDeferred) g.deferred.push_back(e);
        else mouseDropped = true;
    };
    for (auto& e : events) {
        NoteDevice(e);
        switch (e.kind) {
            case QueuedEvent::Key: ApplyKey(e.name, e.down, e.source); break;
            case QueuedEvent::Move:
                if (mouseMustWait()) deferMouse(e);
                else g.mousePos = g.mouse.position = e.pos;
                break;
            case QueuedEvent::MouseButton:
                if (mouseMustWait()) {
                    deferMouse(e);
                    break;
                }
                e.down ? PressMouse(e.id) : ReleaseMouse(e.id);
                if (e.id == 0) {
                    // Edges are judged by the mouse's own held flag. With a finger already holding
                    // button 0, PressMouse makes no edge, but the mouse's click still shows here.
                    if (e.down && !g.mouse.held) g.mouse.down = true;
                    if (!e.down && g.mouse.held) g.mouse.up = true;
                    g.mouse.held = e.down;
                }
                break;
            case QueuedEvent::MouseLook: g.mouseLook += e.pos; break;
            case QueuedEvent::TouchEvent:
                // Once one event of a finger waits, its later ones wait too. Down, up, down, up in
                // one frame shows the first begin now, its end next frame, the second begin in the
                // third and its end in the fourth.
                if (waiting.count(e.id) || !ApplyTouch(e)) {
                    waiting.insert(e.id);
                    if (g.deferred.size() < kMaxDeferred) g.deferred.push_back(e);
                    else dropped |= DropKeepingTheEnd(e);
                }
                break;
            case QueuedEvent::Button:
                if (e.down) g.buttons.Press(e.name, e.source);
                else g.buttons.Release(e.name, e.source);
                break;
            // Overwrites this source's value only. It stays until the source sends another or is
            // released, so a stick has to send 0 to come to rest.
            case QueuedEvent::Axis: g.axisDirect[e.name][e.source] = e.value; break;
            case QueuedEvent::ReleaseSource: ApplyReleaseSource(e.source); break;
        }
    }
    if (dropped) Log::Warning("input: a finger taps faster than the frame rate can show; some of its taps were dropped");
    if (mouseDropped) Log::Warning("input: the mouse clicks faster than the frame rate can show; some clicks were dropped");
}

// A fresh State also drops queued and deferred events and the axis providers, so controls have to
// register theirs again.
void Input::Reset() { g = State{}; }

}  // namespace sf
