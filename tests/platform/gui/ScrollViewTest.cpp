#include "GuiFixture.h"

#include "platform/gui/Button.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/ScrollView.h"
#include "platform/reflect/Reflector.h"

namespace {

using sf::json;

class ScrollViewDrag : public sftest::GuiTest {};

TEST_F(ScrollViewDrag, DragsMoveTheContentWithinItsRangeAndButtonsInsideStillClick) {
    // A 400-unit-high list of 1000 units with a level button at its top.
    json item = Box("Level1", {0, 0}, {400, 100}, json::array({json{{"type", "Button"}}}));
    json content = Box("Content", {0, 0}, {400, 1000}, json::array(), json::array({item}));
    content["components"].erase(1);  // the list itself shows nothing
    json list = Box("List", {100, 100}, {400, 400}, json::parse(R"([{"type": "ScrollView", "_content": {"ref": "List/Content"}}])"),
                    json::array({content}));
    auto* ui = Place(CanvasNode(json::array({list})));
    auto* view = ui->transform().Find("List")->gameObject()->GetComponent<sf::ScrollView>();
    EXPECT_EQ(view->MaxOffset(), glm::vec2(0, 600));

    Touch(1, {300, 450}, sf::TouchPhase::Began);
    Touch(1, {320, 150}, sf::TouchPhase::Moved);  // up by 300: the list shows 300 units further down
    EXPECT_EQ(view->ContentOffset(), glm::vec2(0, 300)) << "only the vertical axis scrolls";
    Touch(1, {320, -900}, sf::TouchPhase::Moved);
    EXPECT_EQ(view->ContentOffset(), glm::vec2(0, 600)) << "the end of the list stops it";
    Touch(1, {320, -900}, sf::TouchPhase::Ended);

    view->SetContentOffset({0, 0});
    static int clicks;
    clicks = 0;
    auto* button = ui->transform().Find("List/Content/Level1")->gameObject()->GetComponent<sf::Button>();
    button->OnClick.Add(+[] { ++clicks; });
    Touch(2, {150, 150}, sf::TouchPhase::Began);
    Touch(2, {150, 140}, sf::TouchPhase::Moved);
    EXPECT_EQ(view->ContentOffset(), glm::vec2(0, 10)) << "a drag that starts on a button scrolls the list";
    Touch(2, {150, 140}, sf::TouchPhase::Ended);
    EXPECT_EQ(clicks, 1) << "and the button, still under the finger, clicks";
}

}  // namespace

namespace {

// Counts the clicks its button's binding delivers.
class ListItem : public sf::Component {
    SF_COMPONENT(ListItem)
public:
    int clicks = 0;
    void Reflect(sf::Reflector& r) override { r.Method("Hit", &ListItem::Hit); }
    void Hit() { ++clicks; }
};
SF_REGISTER_COMPONENT(ListItem);

TEST_F(ScrollViewDrag, WhatLiesOutsideTheViewIsNotHitButThePadStillReachesIt) {
    // A view 200 high over a list of three 150-high buttons: the third starts below the view.
    json items = json::array();
    for (int i = 0; i < 3; ++i) {
        std::string name = "Item" + std::to_string(i + 1);
        json button = json::parse(R"({"type": "Button", "_onClick": [{"target": {"ref": ""}, "method": "ListItem.Hit"}]})");
        button["_onClick"][0]["target"]["ref"] = "List/Content/" + name;
        items.push_back(Box(name, {0, 150.f * i}, {400, 140}, json::array({json{{"type", "ListItem"}}, button})));
    }
    json content = Box("Content", {0, 0}, {400, 450}, json::array(), items);
    content["components"].erase(1);
    json list = Box("List", {700, 400}, {400, 200}, json::parse(R"([{"type": "ScrollView", "_content": {"ref": "List/Content"}}])"),
                    json::array({content}));
    auto* ui = Place(CanvasNode(json::array({list})));
    auto* view = ui->transform().Find("List")->gameObject()->GetComponent<sf::ScrollView>();
    auto clicks = [&](int i) { return ui->transform().Find("List/Content/Item" + std::to_string(i))->gameObject()->GetComponent<ListItem>()->clicks; };
    Frames(1);

    // Item 3 spans 700..840 in y, below the view's bottom at 600: a tap there reaches nothing.
    EXPECT_EQ(sf::GuiSystem::Raycast({800, 720}), nullptr) << "clipped content is not hit";
    Touch(1, {800, 720}, sf::TouchPhase::Began);
    Touch(1, {800, 720}, sf::TouchPhase::Ended);
    EXPECT_EQ(clicks(3), 0);

    // The pad walks down the list; reaching item 3 scrolls it into the view, and A presses it.
    auto push = [&](const char* button) {
        sf::Input::QueueButton(button, true);
        Frames(1);
        sf::Input::QueueButton(button, false);
        Frames(1);
    };
    push("UiDown");
    push("UiDown");
    push("UiDown");
    ASSERT_NE(sf::GuiSystem::Get()->Focus(), nullptr);
    EXPECT_EQ(sf::GuiSystem::Get()->Focus()->Name(), "Item3");
    EXPECT_EQ(view->ContentOffset(), glm::vec2(0, 240)) << "just far enough to show all of it";
    push("Fire2");
    EXPECT_EQ(clicks(3), 1);
    EXPECT_EQ(clicks(1) + clicks(2), 0);
}

}  // namespace
