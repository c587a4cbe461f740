#pragma once
// GuiSystem: routes this frame's pointers to the user interface, just before Update. Each new
// press (the mouse's left button, or a finger) goes to the topmost raycast target under it on the
// screen canvases, and from there to the nearest controls above it in the hierarchy (see
// PointerReceiver); the pointer keeps that element until it lets go, so several fingers can hold
// several controls at once (the stick, the fire button and the turn strip). A button clicks
// when the pointer comes up over the element it went down on. A finger that drives the mouse
// pointer is routed once, as the finger; the mouse is routed as the device it is, so a mouse
// click still counts while a finger holds the screen.
//
// A gamepad (or any device bound to the "UiUp", "UiDown", "UiLeft" and "UiRight" buttons) moves
// a focus between the buttons and toggles on screen, and "Fire2" presses the focused one as a
// pointer at its centre would; any real pointer press drops the focus. That is how a player
// with only a pad gets through the pause, game-over and options panels. A control faded out of
// sight (opacity 0) takes no focus. A control inside a scroll view that lies outside its viewport
// can take the focus: the view scrolls it into sight. While a KeyNavigation element is on screen
// (menus, dialogs), the keyboard does the same: the arrow keys move the focus, Tab and Shift+Tab
// step through the controls in reading order, and Return or Space presses the focused one.
//
// A scroll view clips what lies under it to its own rectangle: the part of its content outside
// the viewport is neither drawn nor hit by pointers.
//
// Keyboard shortcuts of on-screen buttons (ButtonShortcut) are resolved here too: of those whose
// named button went down, the topmost usable one clicks (under an advert, only the advert's).
//
// It also presses elements by name for scripts and the console ("press HUD/Fire"): a finger
// goes down at the element's centre in the next input step and stays until released, so what
// happens is exactly what a real finger there would do (an element on top catches it).

#include "platform/engine/EngineSystem.h"
#include "platform/gui/PointerEvent.h"
#include "platform/gui/Rect.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sf {

class Component;
class GameObject;

class GuiSystem : public EngineSystem {
public:
    /// The running engine's system, or null.
    static GuiSystem* Get();

    void BeforeUpdate() override;

    /// An active object under a screen canvas, as drawing and hit tests see it.
    struct Element {
        GameObject* object;
        Rect screenRect;      ///< pixels
        float alpha;          ///< of the opacity groups down to here
        bool interactable;    ///< no opacity group down to here forbids interaction
        bool blocksRaycasts;  ///< no opacity group down to here lets pointers through
        bool clipped = false;         ///< lies inside a scroll view
        Rect clip;                    ///< pixels: the viewport that shows it (when clipped)
        GameObject* clipper = nullptr;  ///< the innermost scroll view's object (when clipped)
    };
    /// Every active object under the active screen canvases, back to front: canvases by sorting
    /// order, then each hierarchy parent before children, siblings in order.
    static void ForEachElement(const std::function<void(const Element&)>& visit);
    /// The topmost enabled raycast target under a screen point whose groups block pointers.
    static GameObject* Raycast(glm::vec2 screenPoint);
    /// A panel is up: an element that catches pointers covers the whole screen, the backdrop
    /// that pause panels, dialogs, menus and adverts put behind themselves. Play controls never
    /// cover the screen, so while this holds the game is not being played.
    static bool ModalShown();

    /// Puts a finger down at the centre of the active element with that name or path.
    bool Press(const std::string& element, std::string& error);
    /// Lifts the finger that Press put down on it.
    bool Release(const std::string& element, std::string& error);
    /// The object whose controls took the pointer's press (PointerEvent::Mouse or a finger id).
    GameObject* PressedBy(int pointerId) const;

    /// Claims this frame's press of a named input button for one shortcut; false once claimed.
    bool TakeShortcut(const std::string& inputButton) { return _shortcutsTaken.insert(inputButton).second; }
    /// This frame's press of the named input button went to an on-screen shortcut.
    bool ShortcutTaken(const std::string& inputButton) const { return _shortcutsTaken.count(inputButton) > 0; }
    /// Escape went down this frame and no panel on screen used it: no "Cancel" shortcut (a
    /// sub-panel's back button: options, controls, the privacy pages, a prompt) closed anything,
    /// so the screen's own rule for Escape (pause, quit, back to the menu) applies.
    static bool EscapeForScreen();
    /// A control waits for the next key (the controls panel rebinding one): while it does, the
    /// keys are its own, no shortcut clicks and Escape is not the screen's. Null stops it.
    void ListenForKeys(Component* listener);
    /// Stops listener's listening (and nobody else's).
    void StopListeningForKeys(const Component* listener);
    bool ListeningForKeys() const;

    /// The control the pad's focus is on, or null (for the drawer's highlight).
    GameObject* Focus() const { return _focus.Get(); }
    /// Pointer id of the presses the focus makes.
    static constexpr int FocusPointer = -2;

private:
    struct Capture {
        Ref<GameObject> pressObject;
        std::vector<Ref<Component>> pressReceivers, dragReceivers;
        glm::vec2 pressPosition{0.f}, lastPosition{0.f};
    };
    void Down(int pointerId, glm::vec2 position);
    void Move(int pointerId, glm::vec2 position);
    void Up(int pointerId, glm::vec2 position, bool canClick);
    void NavigateFocus();
    void ClickShortcuts();

    Ref<GameObject> _focus;
    std::set<std::string> _shortcutsTaken;  // this frame's
    Ref<Component> _keyListener;
    bool _escapeTaken = false;  // this frame's Escape went to a panel or a listener

    std::map<int, Capture> _captures;
    struct Pressed {
        int finger;
        glm::vec2 position;
    };
    std::map<std::string, Pressed> _pressed;
    int _nextFinger = 1 << 20;  // far above any real finger id
};

}  // namespace sf
