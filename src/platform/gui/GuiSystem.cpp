#include "platform/gui/GuiSystem.h"

#include "platform/console/Console.h"
#include "platform/engine/Engine.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/PointerReceiver.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace sf {

SF_REGISTER_SYSTEM(GuiSystem);

namespace {

void Visit(GameObject* go, const Rect& parentRect, float scale, float alpha, bool interactable, bool blocks,
           const std::function<void(const GuiSystem::Element&)>& visit) {
    if (!go->ActiveInHierarchy()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && !c->Enabled()) return;  // a switched-off canvas hides its subtree
    Rect rect = parentRect;
    if (auto* rt = go->GetComponent<RectTransform>()) rect = rt->LayoutIn(parentRect);
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->Enabled()) {
        alpha *= std::clamp(g->Alpha(), 0.f, 1.f);
        interactable = interactable && g->Interactable();
        blocks = blocks && g->BlocksRaycasts();
    }
    visit(GuiSystem::Element{go, rect.Scaled(scale), alpha, interactable, blocks});
    for (auto& child : go->Children()) Visit(child.get(), rect, scale, alpha, interactable, blocks, visit);
}

PointerReceiver* AsReceiver(Component* c, bool drag) {
    auto* r = dynamic_cast<PointerReceiver*>(c);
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
            if (auto* r = dynamic_cast<PointerReceiver*>(c)) call(*r);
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
const bool g_registered = [] {
    for (bool press : {true, false}) {
        const char* word = press ? "press" : "release";
        InputScript::AddHandler(word, [press, word](const json& e) {
            if (!e[word].is_string()) return false;
            std::string error;
            if (!PressCommand(e[word].get<std::string>(), press, error)) Log::Warningf("input script: {}", error);
            return true;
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
    return true;
}();

}  // namespace

GuiSystem* GuiSystem::Get() {
    Engine* e = Engine::Instance();
    return e ? e->GetSystem<GuiSystem>() : nullptr;
}

void GuiSystem::ForEachElement(const std::function<void(const Element&)>& visit) {
    std::vector<Canvas*> roots;
    for (Canvas* c : SceneManager::FindObjectsOfType<Canvas>()) {
        GameObject* parent = c->gameObject()->Parent();
        if (c->Enabled() && !(parent && parent->GetComponentInParent<Canvas>())) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (Canvas* c : roots) {
        // The canvas object itself covers the screen, whatever its own RectTransform says.
        Rect screen{glm::vec2(0.f), c->Size()};
        GameObject* go = c->gameObject();
        float scale = c->ScaleFactor();
        float alpha = 1.f;
        bool interactable = true, blocks = true;
        if (auto* g = go->GetComponent<CanvasGroup>(); g && g->Enabled()) {
            alpha = std::clamp(g->Alpha(), 0.f, 1.f);
            interactable = g->Interactable();
            blocks = g->BlocksRaycasts();
        }
        visit(Element{go, screen.Scaled(scale), alpha, interactable, blocks});
        for (auto& child : go->Children()) Visit(child.get(), screen, scale, alpha, interactable, blocks, visit);
    }
}

GameObject* GuiSystem::Raycast(glm::vec2 p) {
    GameObject* hit = nullptr;
    ForEachElement([&](const Element& e) {
        if (!e.blocksRaycasts || !e.screenRect.Contains(p)) return;
        auto* g = e.object->GetComponent<Graphic>();
        if (g && g->Enabled() && g->RaycastTarget()) hit = e.object;  // later is on top
    });
    return hit;
}

void GuiSystem::BeforeUpdate() {
    for (const Touch& t : Input::Touches()) {
        switch (t.phase) {
            case TouchPhase::Began: Down(t.fingerId, t.position); break;
            case TouchPhase::Moved: Move(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: Up(t.fingerId, t.position, true); break;
            case TouchPhase::Canceled: Up(t.fingerId, t.position, false); break;
        }
    }
    if (Input::PointerFromTouch()) return;  // that finger was routed above
    glm::vec2 mouse = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) Down(PointerEvent::Mouse, mouse);
    else if (Input::GetMouseButton(0) && Input::MouseDelta() != glm::vec2(0.f)) Move(PointerEvent::Mouse, mouse);
    if (Input::GetMouseButtonUp(0)) Up(PointerEvent::Mouse, mouse, true);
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
        if (auto* r = dynamic_cast<PointerReceiver*>(c); r->AcceptsPointer()) cap.pressReceivers.emplace_back(c);
    for (Component* c : drag)
        if (auto* r = dynamic_cast<PointerReceiver*>(c); r->AcceptsPointer()) cap.dragReceivers.emplace_back(c);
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
        if (auto* r = dynamic_cast<PointerReceiver*>(c); r->AcceptsPointer()) r->OnPointerClick(e);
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
    GameObject* go = GameObject::Find(element);
    Rect rect;
    if (!go) error = fmt::format("no active UI element \"{}\"", element);
    else if (!RectTransform::ScreenRectOf(*go, rect)) error = fmt::format("\"{}\" is not on a screen canvas", element);
    if (!error.empty()) return false;
    Pressed p{_nextFinger++, rect.Center()};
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
