#include "GuiFixture.h"

#include "platform/gui/Button.h"
#include "platform/gui/ScrollView.h"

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
