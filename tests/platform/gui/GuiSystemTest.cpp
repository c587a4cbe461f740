/*
 * Sends mouse, touch, pad and keyboard input through the engine to interface trees built from
 * JSON, and checks who gets it. Input is only queued by the helpers; a frame has to run before
 * clicks, handlers or focus show its effect. The fixtures build on each other: GuiRouting makes
 * buttons that count their clicks, GuiFocus adds pad pushes and the name of the focused element,
 * and KeyFocus adds key presses. Another group of tests asks ModalShown whether a panel covers the
 * screen, some of them with no frame in between.
 */
#include "GuiFixture.h"

#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/Image.h"
#include "platform/gui/Joystick.h"
#include "platform/gui/PointerHandlers.h"
#include "platform/gui/RectTransform.h"
#include "platform/reflect/Reflector.h"

#include <functional>

namespace {

using sf::json;

// Counts the clicks its button's binding delivers.
class ClickCounter : public sf::Component {
    SF_COMPONENT(ClickCounter)
public:
    int clicks = 0;
    // Registers the method under the name that the "ClickCounter.Hit" bindings in ButtonBox look
    // up.
    void Reflect(sf::Reflector& r) override { r.Method("Hit", &ClickCounter::Hit); }
    void Hit() { ++clicks; }
};
SF_REGISTER_COMPONENT(ClickCounter);

class GuiRouting : public sftest::GuiTest {
protected:
    // A button whose binding counts on its own object; path is its path below the canvas.
    static json ButtonBox(const std::string& path, glm::vec2 topLeft, glm::vec2 size, json children = json::array()) {
        // The ref is filled in below. It is read from the root of the built tree and not from the
        // button: "Group/Inner" leads to Inner although the button sits on Inner itself.
        json button = json::parse(R"({"type": "Button", "_onClick": [{"target": {"ref": ""}, "method": "ClickCounter.Hit"}]})");
        button["_onClick"][0]["target"]["ref"] = path;
        // Names the box after the last part of the path: "Group/Inner" gives "Inner". Without a
        // slash rfind returns npos, and npos + 1 wraps to 0, so "A" stays whole.
        return Box(path.substr(path.rfind('/') + 1), topLeft, size, json::array({json{{"type", "ClickCounter"}}, button}),
                   children);
    }
    // Needs _ui to be set and the path to exist, as the result of Find is used unchecked. Inactive
    // objects are found too, which the tests that hide and show an element rely on.
    sf::GameObject* Get(const std::string& path) { return _ui->transform().Find(path)->gameObject(); }
    int Clicks(const std::string& path) { return Get(path)->GetComponent<ClickCounter>()->clicks; }
    // Runs no frame: the move waits in the queue and is handled in the same frame as the button
    // change that follows it.
    void MouseAt(glm::vec2 p) { sf::Input::QueuePointerMove(p); }
    void MouseButton(bool down) {
        sf::Input::QueueMouseButton(0, down);
        Frames(1);
    }
    // Takes two frames, one for the press and one for the release.
    void Tap(glm::vec2 p) {
        MouseAt(p);
        MouseButton(true);
        MouseButton(false);
    }
    sf::GameObject* _ui = nullptr;
};

TEST_F(GuiRouting, ThePressGoesToTheTopmostElementUnderIt) {
    // B overlaps A's right half and comes later, so it lies on top; the Cover canvas is created
    // first but sorts above the UI canvas.
    json cover = CanvasNode(json::array({ButtonBox("Top", {0, 900}, {100, 100})}));
    cover["name"] = "Cover";
    // The first component of a CanvasNode is its Canvas.
    cover["components"][0]["_sortingOrder"] = 5;
    auto* coverRoot = Place(cover);
    _ui = Place(CanvasNode(json::array({ButtonBox("A", {0, 0}, {200, 100}), ButtonBox("B", {100, 0}, {200, 100}),
                                        ButtonBox("Under", {0, 900}, {100, 100})})));
    // The taps hit A alone, the overlap of A and B, B alone, and the spot where Top lies over
    // Under.
    Tap({50, 50});
    Tap({150, 50});
    Tap({250, 50});
    Tap({50, 950});
    EXPECT_EQ(Clicks("A"), 1);
    EXPECT_EQ(Clicks("B"), 2);
    EXPECT_EQ(Clicks("Under"), 0);
    EXPECT_EQ(coverRoot->transform().Find("Top")->gameObject()->GetComponent<ClickCounter>()->clicks, 1);

    Get("B")->SetActive(false);  // an inactive element is not there for pointers
    // The same spot that went to B before now reaches A below it.
    Tap({150, 50});
    EXPECT_EQ(Clicks("A"), 2);
}

TEST_F(GuiRouting, OpacityGroupsBlockOrLetPointersThrough) {
    // A panel lies over the button; a second button sits inside a group of its own.
    json panel = Box("Panel", {0, 0}, {400, 400}, json::array({json{{"type", "CanvasGroup"}}}));
    json group = Box("Group", {500, 0}, {200, 200}, json::array({json{{"type", "CanvasGroup"}}}),
                     json::array({ButtonBox("Group/Inner", {0, 0}, {100, 100})}));
    // Box puts the RectTransform at index 0 and the Image at index 1.
    group["components"].erase(1);  // no image: the group itself catches nothing
    _ui = Place(CanvasNode(json::array({ButtonBox("Button", {0, 0}, {100, 100}), panel, group})));
    auto* panelGroup = Get("Panel")->GetComponent<sf::CanvasGroup>();

    Tap({50, 50});
    EXPECT_EQ(Clicks("Button"), 0) << "a panel on top catches the press";
    EXPECT_EQ(sf::GuiSystem::Raycast({50, 50}), Get("Panel"));

    panelGroup->SetBlocksRaycasts(false);
    Tap({50, 50});
    EXPECT_EQ(Clicks("Button"), 1) << "a group that does not block lets it through";

    panelGroup->SetBlocksRaycasts(true);
    // Blocking is switched back on first, so that alpha is the only thing that could let this tap
    // through.
    panelGroup->SetAlpha(0.f);
    Tap({50, 50});
    EXPECT_EQ(Clicks("Button"), 1) << "an invisible panel still blocks";

    auto* innerGroup = Get("Group")->GetComponent<sf::CanvasGroup>();
    innerGroup->SetInteractable(false);
    // Group starts at x 500 and Inner at its corner, so this is the point 50, 50 within Inner.
    Tap({550, 50});
    EXPECT_EQ(Clicks("Group/Inner"), 0) << "a group that is not interactable makes its controls ignore presses";
    innerGroup->SetInteractable(true);
    Tap({550, 50});
    EXPECT_EQ(Clicks("Group/Inner"), 1);
}

TEST_F(GuiRouting, AClickNeedsDownAndUpOnTheSameButton) {
    _ui = Place(CanvasNode(json::array({ButtonBox("A", {0, 0}, {100, 100}), ButtonBox("B", {200, 0}, {100, 100})})));
    int ups = 0;
    // A null owner ties the handler to no object, so it stays in use, unlike one whose owner has
    // been destroyed.
    sf::PointerHandlers::Of(*Get("A")).AddPointerUp(nullptr, [&](const sf::PointerEvent&) { ++ups; });

    MouseAt({50, 50});
    MouseButton(true);
    // The pointer is already over B when the release is handled, so press and release fall on
    // different buttons.
    MouseAt({250, 50});
    MouseButton(false);
    EXPECT_EQ(Clicks("A"), 0);
    EXPECT_EQ(Clicks("B"), 0) << "B never saw the press";
    EXPECT_EQ(ups, 1) << "the release still reaches the element that was pressed";

    MouseAt({50, 50});
    MouseButton(true);
    MouseAt({250, 50});
    // This frame lets the interface see the pointer over B with the button held; without it the
    // two moves would fall into one frame and the pointer would never seem to leave A.
    Frames(1);
    MouseAt({60, 60});
    MouseButton(false);
    EXPECT_EQ(Clicks("A"), 1) << "leaving and coming back before the release still clicks";

    Get("A")->GetComponent<sf::Button>()->SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(Clicks("A"), 1) << "a button that is not usable does not click";

    // Down and up within one frame is a click too.
    Get("A")->GetComponent<sf::Button>()->SetInteractable(true);
    MouseAt({50, 50});
    // Both changes are queued before a single frame, so the system has to handle each of them and
    // not just the final state, which is "up".
    sf::Input::QueueMouseButton(0, true);
    sf::Input::QueueMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(Clicks("A"), 2);
}

TEST_F(GuiRouting, TwoFingersHoldTwoElementsAtOnce) {
    // The stick covers x 100 to 400 and y 700 to 1000, so its centre is at 250, 850. Y grows
    // downwards, so the later move to 750 is a push up.
    _ui = Place(CanvasNode(json::array({Box("Fire", {1600, 700}, {200, 200}),
                                        Box("Stick", {100, 700}, {300, 300}, json::array({json{{"type", "Joystick"}}}))})));
    auto* stick = Get("Stick")->GetComponent<sf::Joystick>();
    int downs = 0, ups = 0;
    sf::PointerHandlers::Of(*Get("Fire")).AddPointerDown(nullptr, [&](const sf::PointerEvent&) { ++downs; });
    sf::PointerHandlers::Of(*Get("Fire")).AddPointerUp(nullptr, [&](const sf::PointerEvent&) { ++ups; });

    Touch(1, {250, 850}, sf::TouchPhase::Began);      // stick centre
    Touch(2, {1700, 800}, sf::TouchPhase::Began);     // fire
    Touch(1, {250, 750}, sf::TouchPhase::Moved);      // stick pushed up by its full range
    EXPECT_EQ(downs, 1) << "the first finger drives the mouse pointer but is routed once";
    EXPECT_TRUE(stick->Dragged());
    EXPECT_NEAR(stick->Vertical(), 1.f, 1e-5f);
    // Presses are kept per finger: finger 2 holds Fire while finger 1 stays on the stick.
    EXPECT_EQ(sf::GuiSystem::Get()->PressedBy(2), Get("Fire"));

    Touch(2, {1700, 800}, sf::TouchPhase::Ended);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(stick->Dragged()) << "lifting one finger leaves the other holding";
    EXPECT_NEAR(stick->Vertical(), 1.f, 1e-5f);

    Touch(1, {250, 750}, sf::TouchPhase::Ended);
    EXPECT_FALSE(stick->Dragged());
    // Letting go puts the stick back to exactly zero, not just near it.
    EXPECT_EQ(stick->Vertical(), 0.f);
}

TEST_F(GuiRouting, AReleaseReachesAPressedElementThatWasHiddenMeanwhile) {
    // The fire button hides while held (the weapon is gone): its release must still stop firing.
    _ui = Place(CanvasNode(json::array({ButtonBox("Fire", {0, 0}, {100, 100})})));
    bool firing = false;
    auto& h = sf::PointerHandlers::Of(*Get("Fire"));
    h.AddPointerDown(nullptr, [&](const sf::PointerEvent&) { firing = true; });
    h.AddPointerUp(nullptr, [&](const sf::PointerEvent&) { firing = false; });
    Touch(1, {50, 50}, sf::TouchPhase::Began);
    ASSERT_TRUE(firing);
    // Hidden for a whole frame while the finger stays down. The press must survive that, as the
    // release comes only after the button is shown again.
    Get("Fire")->SetActive(false);
    Frames(1);
    Get("Fire")->SetActive(true);
    Touch(1, {50, 50}, sf::TouchPhase::Ended);
    EXPECT_FALSE(firing);
    EXPECT_EQ(Clicks("Fire"), 1) << "shown again under the finger, it clicks";

    Touch(1, {50, 50}, sf::TouchPhase::Began);
    // This time the button is still hidden when the release arrives: the up handler runs, but no
    // click follows.
    Get("Fire")->SetActive(false);
    Touch(1, {50, 50}, sf::TouchPhase::Ended);
    EXPECT_FALSE(firing);
    EXPECT_EQ(Clicks("Fire"), 1) << "a hidden button does not click";
}

TEST_F(GuiRouting, HandlersOfADestroyedOwnerAreSkipped) {
    _ui = Place(CanvasNode(json::array({Box("Fire", {0, 0}, {100, 100})})));
    auto* owner = sf::SceneManager::CreateGameObject("Owner");
    int calls = 0;
    // The owner is a separate object, so it can be destroyed while Fire and its handler list live
    // on.
    sf::PointerHandlers::Of(*Get("Fire")).AddPointerDown(owner, [&](const sf::PointerEvent&) { ++calls; });
    Touch(1, {50, 50}, sf::TouchPhase::Began);
    Touch(1, {50, 50}, sf::TouchPhase::Ended);
    sf::SceneManager::Destroy(owner);
    // The destroy is carried out by this frame; the touch after it must leave the count at 1.
    Frames(1);
    Touch(1, {50, 50}, sf::TouchPhase::Began);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

class GuiFocus : public GuiRouting {
protected:
    // Press and release go into separate frames, so each call is one full push, and the same
    // button can be pushed again straight after.
    void Push(const std::string& button) {
        sf::Input::QueueButton(button, true);
        Frames(1);
        sf::Input::QueueButton(button, false);
        Frames(1);
    }
    // Gives a name even when nothing has the focus, so that a failed comparison prints something
    // readable.
    std::string Focused() const {
        sf::GameObject* f = sf::GuiSystem::Get()->Focus();
        return f ? f->Name() : "none";
    }
};

TEST_F(GuiFocus, ThePadWalksTheFocusOverUsableButtonsAndPressesTheFocusedOne) {
    // On a screen of 1920 by 1080 the middle is 960, 540. The button Middle has its centre at 950,
    // 550, which makes it the nearest one.
    _ui = Place(CanvasNode(json::array({
        ButtonBox("Covered", {100, 100}, {100, 100}), Box("Panel", {0, 0}, {400, 400}),  // the panel hides it
        ButtonBox("Top", {900, 100}, {100, 100}), ButtonBox("Middle", {900, 500}, {100, 100}),
        ButtonBox("Bottom", {900, 900}, {100, 100}), ButtonBox("Right", {1500, 500}, {100, 100})})));
    Frames(1);
    EXPECT_EQ(Focused(), "none") << "no focus until the pad asks for one";
    Push("UiDown");
    EXPECT_EQ(Focused(), "Middle") << "the first push lands nearest the middle of the screen";

    struct Step {
        const char* push;
        const char* lands;
    } steps[] = {{"UiDown", "Bottom"}, {"UiDown", "Bottom"}, {"UiUp", "Middle"}, {"UiUp", "Top"},
                 {"UiRight", "Right"}, {"UiLeft", "Middle"}, {"UiLeft", "Middle"}};  // never the covered one
    for (const Step& s : steps) {
        Push(s.push);
        EXPECT_EQ(Focused(), s.lands) << "after " << s.push;
    }

    // Fire2 presses the focused control; the steps above ended on Middle.
    Push("Fire2");
    EXPECT_EQ(Clicks("Middle"), 1);
    EXPECT_EQ(Clicks("Top") + Clicks("Bottom") + Clicks("Right") + Clicks("Covered"), 0);

    Get("Middle")->GetComponent<sf::Button>()->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(Focused(), "none") << "a control that stops being usable loses the focus";
    // With no focus there is nothing to press, so the count stays at 1.
    Push("Fire2");
    EXPECT_EQ(Clicks("Middle"), 1);

    Push("UiUp");
    EXPECT_NE(Focused(), "none") << "a fresh focus on what is left";
    EXPECT_NE(Focused(), "Middle");
    // The tap lands on Top and also counts as its click, so dropping the focus does not use up the
    // press.
    Tap({950, 150});
    EXPECT_EQ(Focused(), "none") << "a pointer press drops the focus";
    EXPECT_EQ(Clicks("Top"), 1);
}

// A panel is up when something that catches pointers covers the whole screen: what tells play
// from pause panels, dialogs and menus.
TEST_F(GuiRouting, APanelIsUpWhenAnElementThatCatchesPointersCoversTheScreen) {
    // Makes a full-screen box with one thing changed. "active" is set on the node and
    // "_raycastTarget" on its Image; with another key the value is itself a component to add, and
    // the key is not used.
    auto backdrop = [](const char* key, json value) {
        json b = Box("Backdrop", {0, 0}, {1920, 1080});
        if (std::string(key) == "active") b["active"] = value;
        else if (std::string(key) == "_raycastTarget") b["components"][1][key] = value;  // the Image
        else b["components"].push_back(value);
        return b;
    };
    // Anchored to the canvas's corners, as most backdrops are: as large as the canvas plus the size.
    auto stretched = [](glm::vec2 grow) {
        // With anchors at both corners the size is added to that of the canvas: -100 gives a width
        // of 1820 and, as the box is pinned by its left edge, leaves the last 100 on the right
        // uncovered.
        json b = Box("Backdrop", {0, 0}, grow);
        b["components"][0]["_anchorMax"] = {1, 1};
        return b;
    };
    struct Case {
        const char* what;
        json node;
        bool modal;
    } cases[] = {
        {"a full-screen backdrop", Box("Backdrop", {0, 0}, {1920, 1080}), true},
        {"a backdrop stretched over its canvas", stretched({0, 0}), true},
        {"a stretched panel short of the edges", stretched({-100, 0}), false},
        {"a backdrop larger than the screen", Box("Backdrop", {-10, -10}, {1940, 1100}), true},
        {"a window in the middle", Box("Window", {400, 200}, {1120, 680}), false},
        {"a full-screen image that lets pointers through", backdrop("_raycastTarget", false), false},
        {"a backdrop under a group that lets pointers through",
         backdrop("group", json::parse(R"({"type": "CanvasGroup", "_blocksRaycasts": false})")), false},
        {"an inactive backdrop", backdrop("active", false), false},
    };
    for (const Case& c : cases) {
        const json& node = c.node;
        sf::GameObject* ui = Place(CanvasNode(json::array({node})));
        Frames(1);
        EXPECT_EQ(sf::GuiSystem::ModalShown(), c.modal) << c.what;
        // The panel has to be gone before the next case, or it would still count as covering the
        // screen there. The frame that follows carries out the destroy.
        sf::SceneManager::Destroy(ui);
        Frames(1);
    }
}

// The game puts a panel up and takes it down in many ways, and the answer must follow each of
// them at once, not only the frame after: a panel object or its parent switched on and off, its
// image or its canvas disabled, pointers let through by its image or by a group above it, the
// panel laid out smaller or moved off the screen with its parent, and the panel destroyed.
TEST_F(GuiRouting, APanelIsSeenUpAndDownWhicheverWayItIsShownAndHidden) {
    json panelImage = Box("Frame", {0, 0}, {1920, 1080}, json::array({json::parse(R"({"type": "CanvasGroup"})")}),
                          json::array({Box("Backdrop", {0, 0}, {1920, 1080})}));
    // Leaves Backdrop as the one full-screen element that catches pointers, so that each case
    // below switches the answer by itself.
    panelImage["components"][1]["_raycastTarget"] = false;  // the frame's own image is only looks
    _ui = Place(CanvasNode(json::array({panelImage, Box("Fire", {1700, 900}, {200, 160})})));
    sf::GameObject* frame = Get("Frame");
    sf::GameObject* backdrop = Get("Frame/Backdrop");
    auto* image = backdrop->GetComponent<sf::Image>();
    auto* group = frame->GetComponent<sf::CanvasGroup>();
    auto* canvas = _ui->GetComponent<sf::Canvas>();
    auto* backdropRect = backdrop->GetComponent<sf::RectTransform>();
    auto* frameRect = frame->GetComponent<sf::RectTransform>();
    // show(false) takes the panel down in one way and show(true) undoes exactly that. Each case
    // must end with the panel up, since the next one starts from there.
    struct Case {
        const char* what;
        std::function<void(bool)> show;
    } cases[] = {
        {"the panel switched on and off", [&](bool on) { backdrop->SetActive(on); }},
        {"its parent switched on and off", [&](bool on) { frame->SetActive(on); }},
        {"its image disabled", [&](bool on) { image->SetEnabled(on); }},
        {"its image letting pointers through", [&](bool on) { image->SetRaycastTarget(on); }},
        {"a group above it letting pointers through", [&](bool on) { group->SetBlocksRaycasts(on); }},
        {"the canvas disabled", [&](bool on) { canvas->SetEnabled(on); }},
        {"the panel laid out smaller", [&](bool on) { backdropRect->SetSizeDelta(on ? glm::vec2(1920, 1080) : glm::vec2(1200, 700)); }},
        {"its parent moved half off the screen",
         [&](bool on) { frameRect->SetAnchoredPosition(on ? glm::vec2(0, 0) : glm::vec2(960, 0)); }},
    };
    ASSERT_TRUE(sf::GuiSystem::ModalShown());
    for (const Case& c : cases) {
        c.show(false);
        // Asked before a frame runs, so an answer kept from the last frame would fail here. The
        // second check, a frame later, makes sure that the frame does not bring the old answer
        // back.
        EXPECT_FALSE(sf::GuiSystem::ModalShown()) << c.what << ": hidden";
        Frames(1);
        EXPECT_FALSE(sf::GuiSystem::ModalShown()) << c.what << ": hidden, a frame on";
        c.show(true);
        EXPECT_TRUE(sf::GuiSystem::ModalShown()) << c.what << ": shown again";
        Frames(1);
        EXPECT_TRUE(sf::GuiSystem::ModalShown()) << c.what << ": shown again, a frame on";
    }
    // Destroyed, it is gone once the frame's destroys are done; a panel placed anew is seen at once.
    sf::SceneManager::Destroy(_ui);
    Frames(1);
    EXPECT_FALSE(sf::GuiSystem::ModalShown()) << "destroyed";
    _ui = Place(CanvasNode(json::array({Box("Backdrop", {0, 0}, {1920, 1080})})));
    // No frame runs between Place and this check, so the new panel must be laid out and found on
    // demand.
    EXPECT_TRUE(sf::GuiSystem::ModalShown()) << "placed anew";
}

}  // namespace

namespace {

class KeyFocus : public GuiFocus {
protected:
    // Shift goes down before the key and comes up after it, so it is held for the whole press. The
    // key's press and release fall into separate frames.
    void Key(const std::string& key, bool shift = false) {
        if (shift) sf::Input::QueueKey("Left Shift", true);
        sf::Input::QueueKey(key, true);
        Frames(1);
        sf::Input::QueueKey(key, false);
        if (shift) sf::Input::QueueKey("Left Shift", false);
        Frames(1);
    }
};

TEST_F(KeyFocus, TheKeyboardWalksTheFocusOnlyWhereTheInterfaceAsksForIt) {
    // Two rows: A B / C D.
    _ui = Place(CanvasNode(json::array({ButtonBox("A", {880, 460}, {100, 100}), ButtonBox("B", {1080, 460}, {100, 100}),
                                        ButtonBox("C", {880, 660}, {100, 100}), ButtonBox("D", {1080, 660}, {100, 100})})));
    Key("Down");
    Key("Return");
    EXPECT_EQ(Focused(), "none") << "without a KeyNavigation the arrows are the game's";
    EXPECT_EQ(Clicks("A") + Clicks("B") + Clicks("C") + Clicks("D"), 0);

    // The KeyNavigation stands on an object of its own outside the canvas; its presence in the
    // scene is enough to turn the keys on for these buttons.
    auto* scope = Place(json::parse(R"({"name": "Menu", "components": [{"type": "KeyNavigation"}]})"));
    struct Step {
        const char* key;
        bool shift;
        const char* lands;
    } steps[] = {{"Up", false, "A"},    // the first key lands nearest the middle
                 {"Right", false, "B"}, {"Down", false, "D"}, {"Left", false, "C"},
                 {"Tab", false, "D"},   // reading order: A B C D
                 {"Tab", false, "A"},   // and round again
                 {"Tab", true, "D"}};   // Shift+Tab goes back
    // Each step starts from where the one before it landed, so the order of the table matters.
    for (const Step& s : steps) {
        Key(s.key, s.shift);
        EXPECT_EQ(Focused(), s.lands) << "after " << (s.shift ? "Shift+" : "") << s.key;
    }
    Key("Space");
    Key("Return");
    EXPECT_EQ(Clicks("D"), 2) << "Space and Return press the focused control, once each";
    EXPECT_EQ(Clicks("A") + Clicks("B") + Clicks("C"), 0);

    sf::SceneManager::Destroy(scope);
    Frames(1);
    // From D an Up would go to B if the keys still moved the focus. The focus itself is kept, it
    // just no longer follows the arrows.
    Key("Up");
    EXPECT_EQ(Focused(), "D") << "the arrows are the game's again";
}

}  // namespace
