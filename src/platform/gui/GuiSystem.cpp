#include "platform/gui/GuiSystem.h"

#include "platform/console/Console.h"
#include "platform/engine/Engine.h"
#include "platform/gui/Button.h"
#include "platform/gui/ButtonShortcut.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/PointerReceiver.h"
#include "platform/gui/KeyNavigation.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollView.h"
#include "platform/gui/Selectable.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/WindowEvents.h"
#include "platform/log/Log.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace sf {

SF_REGISTER_SYSTEM(GuiSystem);

namespace {

// The user-interface components of one object, found in one pass by type identity (the
// walk below visits every element for every pointer event, so it avoids repeated casts).
struct Parts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr;
    Graphic* graphic = nullptr;
    ScrollView* scroll = nullptr;
};

Parts PartsOf(const GameObject& go) {
    static const ComponentTypeInfo* rectInfo = &ComponentRegistry::InfoFor<RectTransform>();
    static const ComponentTypeInfo* groupInfo = &ComponentRegistry::InfoFor<CanvasGroup>();
    static const ComponentTypeInfo* canvasInfo = &ComponentRegistry::InfoFor<Canvas>();
    static const ComponentTypeInfo* scrollInfo = &ComponentRegistry::InfoFor<ScrollView>();
    Parts p;
    for (auto& c : go.Components()) {
        if (c->IsDestroyRequested()) continue;
        const ComponentTypeInfo* info = c->TypeInfo();
        if (info == rectInfo) p.rect = static_cast<RectTransform*>(c.get());
        else if (info == groupInfo) p.group = static_cast<CanvasGroup*>(c.get());
        else if (info == canvasInfo) p.canvas = static_cast<Canvas*>(c.get());
        else if (info == scrollInfo) p.scroll = static_cast<ScrollView*>(c.get());
        else if (!p.graphic) p.graphic = ComponentCast<Graphic>(c.get());
    }
    return p;
}

Rect Intersection(const Rect& a, const Rect& b) {
    glm::vec2 lo = glm::max(a.min, b.min), hi = glm::max(lo, glm::min(a.Max(), b.Max()));
    return Rect{lo, hi - lo};
}

// What an element takes from above it: the scroll view that clips it, if any.
struct Clip {
    bool on = false;
    Rect rect;
    GameObject* by = nullptr;
};

// Visits the subtree back to front; visit returns false to skip an element's children.
template <class F>
void Walk(GameObject* go, const Rect& parentRect, float scale, float alpha, bool interactable, bool blocks, bool isRoot,
          const Clip& clip, F& visit) {
    if (!go->ActiveInHierarchy()) return;
    Parts parts = PartsOf(*go);
    if (parts.canvas && !parts.canvas->Enabled()) return;  // a switched-off canvas hides its subtree
    Rect rect = parentRect;
    // The root canvas covers the screen, whatever its own RectTransform says.
    if (parts.rect && !isRoot) rect = parts.rect->LayoutIn(parentRect);
    if (parts.group && parts.group->Enabled()) {
        alpha *= std::clamp(parts.group->Alpha(), 0.f, 1.f);
        interactable = interactable && parts.group->Interactable();
        blocks = blocks && parts.group->BlocksRaycasts();
    }
    const Rect screenRect = rect.Scaled(scale);
    if (!visit(GuiSystem::Element{go, screenRect, alpha, interactable, blocks, clip.on, clip.rect, clip.by}, parts.graphic))
        return;
    Clip inner = clip;
    if (parts.scroll && parts.scroll->Enabled()) inner = Clip{true, clip.on ? Intersection(clip.rect, screenRect) : screenRect, go};
    for (auto& child : go->Children()) Walk(child.get(), rect, scale, alpha, interactable, blocks, false, inner, visit);
}

template <class F>
void Walk(GameObject* go, const Rect& parentRect, float scale, float alpha, bool interactable, bool blocks, bool isRoot,
          F& visit) {
    Walk(go, parentRect, scale, alpha, interactable, blocks, isRoot, Clip{}, visit);
}

template <class F> void WalkScreen(F&& visit) {
    for (Canvas* c : Canvas::ScreenCanvases())
        Walk(c->gameObject(), Rect{glm::vec2(0.f), c->Size()}, c->ScaleFactor(), 1.f, true, true, true, visit);
}

bool Hits(const GuiSystem::Element& e, glm::vec2 p) { return e.screenRect.Contains(p) && (!e.clipped || e.clip.Contains(p)); }

PointerReceiver* AsReceiver(Component* c, bool drag) {
    auto* r = ComponentCast<PointerReceiver>(c);
    if (!r || !c->IsActiveAndEnabled() || c->IsDestroyRequested()) return nullptr;
    return (drag ? r->ReceivesDrag() : r->ReceivesPress()) ? r : nullptr;
}

// The nearest object from `from` upward with receivers of the kind, and those receivers.
GameObject* FindReceivers(GameObject* from, bool drag, std::vector<Component*>& out) {
    for (GameObject* go = from; go; go = go->Parent()) {
        for (auto& c : go->Components())
            if (AsReceiver(c.get(), drag)) out.push_back(c.get());
        if (!out.empty()) return go;
    }
    return nullptr;
}

template <class F> void ForLive(const std::vector<Ref<Component>>& list, F&& call) {
    for (auto& ref : list)
        if (Component* c = ref.Get())
            if (auto* r = ComponentCast<PointerReceiver>(c)) call(*r);
}

// The centre of an active element on a screen canvas, in screen units.
bool ElementCentre(const std::string& element, glm::vec2& centre, std::string& error) {
    GameObject* go = GameObject::Find(element);
    Rect rect;
    if (!go) error = fmt::format("no active UI element \"{}\"", element);
    else if (!RectTransform::ScreenRectOf(*go, rect)) error = fmt::format("\"{}\" is not on a screen canvas", element);
    if (!error.empty()) return false;
    centre = rect.Center();
    return true;
}

bool PressCommand(const std::string& element, bool press, std::string& error) {
    GuiSystem* gui = GuiSystem::Get();
    if (!gui) {
        error = "no engine is running";
        return false;
    }
    return press ? gui->Press(element, error) : gui->Release(element, error);
}

// Scripts and the console press elements by name.
[[maybe_unused]] const bool g_registered = [] {
    for (bool press : {true, false}) {
        const char* word = press ? "press" : "release";
        InputScript::AddHandler(word, [press, word](const JsonReader& e) -> InputScript::Action {
            e.OnlyKeys({"t", word});
            std::string element = e[word].Get<std::string>();
            return [press, element] {
                std::string error;
                if (!PressCommand(element, press, error)) Log::Warningf("input script: {}", error);
            };
        });
        Console::Register(std::string(word) + " <ui element>",
                          press ? "puts a finger down on a UI element (by name or path) until release"
                                : "lifts the finger that press put on a UI element",
                          [press, word](const std::vector<std::string>& a) {
                              if (a.size() != 1) return ConsoleResult::Fail(fmt::format("Usage: {} <ui element>", word));
                              std::string error;
                              if (!PressCommand(a[0], press, error)) return ConsoleResult::Fail(error);
                              return ConsoleResult::Ok(fmt::format("{} {}", press ? "pressed" : "released", a[0]));
                          });
    }
    // Scripted mouse clicks in a window aim at elements the same way.
    WindowEvents::SetElementLocator(ElementCentre);
    return true;
}();

// The controls a focus can rest on: usable buttons and toggles that a pointer at their centre
// would reach (nothing on top of them), with that centre. A control scrolled out of its view
// counts when the view itself can be reached: focusing it scrolls it into sight.
struct Candidate {
    GameObject* object;
    glm::vec2 centre;
    GameObject* clipper;  ///< the scroll view it lies in, or null
};
std::vector<Candidate> FocusCandidates() {
    std::vector<Candidate> out;
    WalkScreen([&](const GuiSystem::Element& e, Graphic*) {
        if (!e.interactable || !e.blocksRaycasts || e.alpha <= 0.f) return true;
        for (auto& c : e.object->Components()) {
            auto* s = ComponentCast<Selectable>(c.get());
            if (!s || !s->IsInteractable() || !s->IsActiveAndEnabled()) continue;
            glm::vec2 centre = e.screenRect.Center();
            std::vector<Component*> receivers;
            if (e.clipped && !e.clip.Contains(centre)) {
                if (FindReceivers(GuiSystem::Raycast(e.clip.Center()), true, receivers) == e.clipper)
                    out.push_back({e.object, centre, e.clipper});
            } else if (FindReceivers(GuiSystem::Raycast(centre), false, receivers) == e.object) {
                out.push_back({e.object, centre, e.clipped ? e.clipper : nullptr});
            }
            break;
        }
        return true;
    });
    return out;
}

// The keyboard walks the focus only where the interface asks for it (menus and dialogs), so the
// arrow keys keep walking the player everywhere else.
bool KeysNavigate() { return SceneManager::FindObjectOfType<KeyNavigation>() != nullptr; }

}  // namespace

GuiSystem* GuiSystem::Get() {
    Engine* e = Engine::Instance();
    return e ? e->GetSystem<GuiSystem>() : nullptr;
}

void GuiSystem::ForEachElement(const std::function<void(const Element&)>& visit) {
    WalkScreen([&](const Element& e, Graphic*) {
        visit(e);
        return true;
    });
}

GameObject* GuiSystem::Raycast(glm::vec2 p) {
    GameObject* hit = nullptr;
    WalkScreen([&](const Element& e, Graphic* g) {
        if (!e.blocksRaycasts) return false;  // nothing below can be hit either
        if (g && g->Enabled() && g->RaycastTarget() && Hits(e, p)) hit = e.object;  // later is on top
        return true;
    });
    return hit;
}

namespace {

// A screen canvas as the panel test lays it out.
struct ScreenCanvas {
    const GameObject* root;
    Rect whole;  // canvas units
    float scale;
};

// False when the element cannot cover any of the screens whatever its parents: along an axis
// where its anchors meet, its size is its size delta exactly, and covering needs all of the
// screen less a pixel of slack (two here, for rounding).
bool CouldCover(const RectTransform& rt, const std::vector<ScreenCanvas>& screens) {
    const glm::vec2 lo = rt.AnchorMin(), hi = rt.AnchorMax(), size = rt.SizeDelta();
    for (const ScreenCanvas& s : screens) {
        const glm::vec2 need = s.whole.size * s.scale - 2.f;
        if (!(lo.x == hi.x && size.x * s.scale < need.x) && !(lo.y == hi.y && size.y * s.scale < need.y)) return true;
    }
    return false;
}

}  // namespace

bool GuiSystem::ModalShown() {
    // Asked every frame of play. Only a graphic that catches pointers can be a backdrop, and
    // those are few (buttons, panels) beside the labels and icons of a HUD: each is found in
    // the kept list of graphics and laid out from its canvas down, as the screen walk would lay
    // it out, instead of walking every element on screen.
    std::vector<ScreenCanvas> screens;
    bool screensKnown = false;
    std::vector<GameObject*> chain;
    for (Graphic* g : SceneManager::FindObjectsOfType<Graphic>()) {
        if (!g->Enabled() || !g->RaycastTarget()) continue;
        if (!screensKnown) {
            for (Canvas* c : Canvas::ScreenCanvases())
                screens.push_back({c->gameObject(), Rect{glm::vec2(0.f), c->Size()}, c->ScaleFactor()});
            screensKnown = true;
            if (screens.empty()) return false;
        }
        // The object's first graphic is the one that stands for it. An element whose anchors
        // meet is as wide (or high) as its size says, whatever lies above it: one smaller than
        // the screen by more than the slack cannot cover it, and most controls are such.
        const Parts own = PartsOf(*g->gameObject());
        if (own.graphic != g) continue;
        if (own.rect && !own.canvas && !CouldCover(*own.rect, screens)) continue;
        // Up to the screen canvas it lies on, if any.
        chain.clear();
        const ScreenCanvas* screen = nullptr;
        for (GameObject* go = g->gameObject(); go && !screen; go = go->Parent()) {
            chain.push_back(go);
            for (const ScreenCanvas& each : screens)
                if (each.root == go) screen = &each;
        }
        if (!screen) continue;
        // Down again: a switched-off canvas hides what it holds, and a group that lets pointers
        // through lets them through everything under it.
        Rect rect = screen->whole;
        bool blocks = true, hidden = false;
        Parts parts;
        for (size_t i = chain.size(); i-- > 0 && !hidden;) {
            parts = PartsOf(*chain[i]);
            if (parts.canvas && !parts.canvas->Enabled()) hidden = true;
            if (parts.rect && i + 1 < chain.size()) rect = parts.rect->LayoutIn(rect);
            if (parts.group && parts.group->Enabled()) blocks = blocks && parts.group->BlocksRaycasts();
            hidden = hidden || !blocks;
        }
        if (hidden) continue;
        const Rect all = screen->whole.Scaled(screen->scale);
        const Rect r = rect.Scaled(screen->scale);
        // Half a pixel of slack for layouts that land a hair inside the edges.
        if (r.min.x <= all.min.x + 0.5f && r.min.y <= all.min.y + 0.5f && r.Max().x >= all.Max().x - 0.5f &&
            r.Max().y >= all.Max().y - 0.5f)
            return true;
    }
    return false;
}

void GuiSystem::BeforeUpdate() {
    _shortcutsTaken.clear();
    for (const Touch& t : Input::Touches()) {
        switch (t.phase) {
            case TouchPhase::Began: Down(t.fingerId, t.position); break;
            case TouchPhase::Moved: Move(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: Up(t.fingerId, t.position, true); break;
            case TouchPhase::Canceled: Up(t.fingerId, t.position, false); break;
        }
    }
    // The mouse as a device of its own, not the pointer a finger may be driving (that finger
    // was routed above), so a click is not lost while a finger holds the screen.
    const Input::MouseDevice& mouse = Input::Mouse();
    if (mouse.down) Down(PointerEvent::Mouse, mouse.position);
    else if (mouse.held && Input::MouseDeviceDelta() != glm::vec2(0.f)) Move(PointerEvent::Mouse, mouse.position);
    if (mouse.up) Up(PointerEvent::Mouse, mouse.position, true);
    NavigateFocus();
    ClickShortcuts();
}

void GuiSystem::ListenForKeys(Component* listener) { _keyListener.Reset(listener); }

void GuiSystem::StopListeningForKeys(const Component* listener) {
    if (_keyListener.Get() == listener) _keyListener.Reset();
}

bool GuiSystem::ListeningForKeys() const {
    const Component* listener = _keyListener.Get();
    return listener && listener->IsActiveAndEnabled();
}

void GuiSystem::ClickShortcuts() {
    // Taken once here, before any Update, so that every screen reads the same answer whatever
    // order the components run in.
    const bool listening = ListeningForKeys();
    _escapeTaken = listening && Input::GetKeyDown("Escape");
    if (listening) {
        for (ButtonShortcut* s : ButtonShortcut::Enabled())
            if (!s->InputButton().empty() && Input::GetButtonDown(s->InputButton())) TakeShortcut(s->InputButton());
        return;
    }
    // Most frames press nothing a shortcut listens for: only then is the interface walked.
    bool any = false;
    for (ButtonShortcut* s : ButtonShortcut::Enabled()) any |= !s->InputButton().empty() && Input::GetButtonDown(s->InputButton());
    if (!any) return;
    const Engine* engine = Engine::Instance();
    const GameObject* modal = engine ? engine->Modal() : nullptr;
    auto within = [](const GameObject* go, const GameObject* root) {
        for (; go; go = go->Parent())
            if (go == root) return true;
        return false;
    };
    std::map<std::string, ButtonShortcut*> topmost;
    WalkScreen([&](const Element& e, Graphic*) {
        if (!e.interactable) return true;
        auto* shortcut = e.object->GetComponent<ButtonShortcut>();
        if (!shortcut || !shortcut->IsActiveAndEnabled() || shortcut->InputButton().empty()) return true;
        if (!Input::GetButtonDown(shortcut->InputButton()) || (modal && !within(e.object, modal))) return true;
        if (auto* b = e.object->GetComponent<Button>(); b && b->IsInteractable())
            topmost[shortcut->InputButton()] = shortcut;  // later is on top
        return true;
    });
    for (auto& [name, shortcut] : topmost) shortcut->TryClick();
    _escapeTaken = Input::GetKeyDown("Escape") && ShortcutTaken("Cancel");
}

bool GuiSystem::EscapeForScreen() {
    if (!Input::GetKeyDown("Escape")) return false;
    const GuiSystem* gui = Get();
    return !(gui && gui->_escapeTaken);
}

void GuiSystem::NavigateFocus() {
    if (!Input::Touches().empty() || Input::Mouse().down) _focus.Reset();  // a pointer took over
    const glm::vec2 directions[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // screen y grows downward
    const char* names[] = {"UiUp", "UiDown", "UiLeft", "UiRight"};
    const char* keyNames[] = {"Up", "Down", "Left", "Right"};
    const bool keys = KeysNavigate();
    int pushed = -1, stepped = 0;  // stepped: Tab (+1) or Shift+Tab (-1)
    for (int i = 0; i < 4; ++i)
        if (Input::GetButtonDown(names[i]) || (keys && Input::GetKeyDown(keyNames[i]))) pushed = i;
    if (keys && Input::GetKeyDown("Tab")) stepped = Input::GetKey("Left Shift") || Input::GetKey("Right Shift") ? -1 : 1;
    const bool pressDown = Input::GetButtonDown("Fire2") || (keys && (Input::GetKeyDown("Return") || Input::GetKeyDown("Space") ||
                                                                     Input::GetKeyDown("Keypad Enter")));
    const bool pressUp = Input::GetButtonUp("Fire2") || (keys && (Input::GetKeyUp("Return") || Input::GetKeyUp("Space") ||
                                                                 Input::GetKeyUp("Keypad Enter")));
    // Finding the candidates walks the whole interface; most frames have no focus to keep.
    if (pushed < 0 && !stepped && !_focus && !_captures.count(FocusPointer)) return;
    auto candidates = FocusCandidates();
    const Candidate* current = nullptr;
    for (auto& c : candidates)
        if (c.object == _focus.Get()) current = &c;
    if (!current) {
        if (_captures.count(FocusPointer)) Up(FocusPointer, glm::vec2(0.f), false);
        _focus.Reset();
    }
    if ((pushed >= 0 || stepped) && !candidates.empty()) {
        const Candidate* next = nullptr;
        if (!current) {
            // The first push lands on the control nearest the middle of the screen.
            glm::vec2 middle(0.f);
            for (Canvas* c : Canvas::ScreenCanvases()) middle = c->Size() * c->ScaleFactor() * 0.5f;
            next = &*std::min_element(candidates.begin(), candidates.end(), [&](auto& a, auto& b) {
                return glm::length(a.centre - middle) < glm::length(b.centre - middle);
            });
        } else if (stepped) {
            // Reading order: rows from the top, each from the left, then round again.
            std::vector<const Candidate*> order;
            for (auto& c : candidates) order.push_back(&c);
            std::stable_sort(order.begin(), order.end(), [](const Candidate* a, const Candidate* b) {
                if (std::abs(a->centre.y - b->centre.y) > 1.f) return a->centre.y < b->centre.y;
                return a->centre.x < b->centre.x;
            });
            const auto at = std::find(order.begin(), order.end(), current) - order.begin();
            const auto n = std::ptrdiff_t(order.size());
            next = order[size_t(((at + stepped) % n + n) % n)];
        } else {
            // The next control that way, favouring those straight ahead over those off to a side.
            const glm::vec2 dir = directions[pushed];
            float bestCost = 0.f;
            for (auto& c : candidates) {
                glm::vec2 d = c.centre - current->centre;
                float ahead = glm::dot(d, dir);
                if (&c == current || ahead <= 1.f) continue;
                float cost = ahead + 2.f * std::abs(d.x * dir.y - d.y * dir.x);
                if (!next || cost < bestCost) {
                    next = &c;
                    bestCost = cost;
                }
            }
        }
        if (next) {
            _focus.Reset(next->object);
            if (next->clipper)
                if (auto* view = next->clipper->GetComponent<ScrollView>()) view->ScrollIntoView(*next->object);
        }
        return;
    }
    if (!current) return;
    if (pressDown) Down(FocusPointer, current->centre);
    if (pressUp) Up(FocusPointer, current->centre, true);
}

void GuiSystem::Down(int id, glm::vec2 pos) {
    if (_captures.count(id)) Up(id, pos, false);  // a press we never saw end
    Capture cap;
    cap.pressPosition = cap.lastPosition = pos;
    PointerEvent e{id, pos, glm::vec2(0.f), pos};
    GameObject* hit = Raycast(pos);
    std::vector<Component*> press, drag;
    cap.pressObject.Reset(FindReceivers(hit, false, press));
    FindReceivers(hit, true, drag);
    // Receivers that are found but not usable keep the pointer from what lies beneath and do
    // nothing with it.
    for (Component* c : press)
        if (auto* r = ComponentCast<PointerReceiver>(c); r->AcceptsPointer()) cap.pressReceivers.emplace_back(c);
    for (Component* c : drag)
        if (auto* r = ComponentCast<PointerReceiver>(c); r->AcceptsPointer()) cap.dragReceivers.emplace_back(c);
    _captures[id] = cap;
    ForLive(cap.pressReceivers, [&](PointerReceiver& r) { r.OnPointerDown(e); });
    ForLive(cap.dragReceivers, [&](PointerReceiver& r) { r.OnBeginDrag(e); });
}

void GuiSystem::Move(int id, glm::vec2 pos) {
    auto it = _captures.find(id);
    if (it == _captures.end()) return;
    PointerEvent e{id, pos, pos - it->second.lastPosition, it->second.pressPosition};
    it->second.lastPosition = pos;
    auto receivers = it->second.dragReceivers;
    ForLive(receivers, [&](PointerReceiver& r) {
        if (r.AcceptsPointer()) r.OnDrag(e);
    });
}

void GuiSystem::Up(int id, glm::vec2 pos, bool canClick) {
    auto it = _captures.find(id);
    if (it == _captures.end()) return;
    Capture cap = std::move(it->second);
    _captures.erase(it);
    PointerEvent e{id, pos, pos - cap.lastPosition, cap.pressPosition};
    ForLive(cap.pressReceivers, [&](PointerReceiver& r) { r.OnPointerUp(e); });
    ForLive(cap.dragReceivers, [&](PointerReceiver& r) { r.OnEndDrag(e); });
    if (!canClick || !cap.pressObject) return;
    std::vector<Component*> here;
    if (FindReceivers(Raycast(pos), false, here) != cap.pressObject.Get()) return;
    for (Component* c : here)
        if (auto* r = ComponentCast<PointerReceiver>(c); r->AcceptsPointer()) r->OnPointerClick(e);
}

GameObject* GuiSystem::PressedBy(int pointerId) const {
    auto it = _captures.find(pointerId);
    return it == _captures.end() ? nullptr : it->second.pressObject.Get();
}

bool GuiSystem::Press(const std::string& element, std::string& error) {
    if (_pressed.count(element)) {
        error = fmt::format("\"{}\" is already pressed (release it first)", element);
        return false;
    }
    glm::vec2 centre;
    if (!ElementCentre(element, centre, error)) return false;
    Pressed p{_nextFinger++, centre};
    Input::QueueTouch(p.finger, p.position, TouchPhase::Began);
    _pressed[element] = p;
    return true;
}

bool GuiSystem::Release(const std::string& element, std::string& error) {
    auto it = _pressed.find(element);
    if (it == _pressed.end()) {
        error = fmt::format("\"{}\" is not pressed", element);
        return false;
    }
    Input::QueueTouch(it->second.finger, it->second.position, TouchPhase::Ended);
    _pressed.erase(it);
    return true;
}

}  // namespace sf
