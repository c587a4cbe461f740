#include "platform/gui/GuiFixture.h"

#include "platform/gui/PointerHandlers.h"

namespace {

// A finger and the mouse at once (a touch screen with a mouse beside it, or the built-in player
// holding a control while a person clicks): each is a pointer of its own.
class MouseAndFingers : public sftest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        sf::json handlers = sf::json::parse(R"([{"type": "PointerHandlers"}])");
        ui = Place(CanvasNode(sf::json::array({Box("Stick", {0, 600}, {400, 400}, handlers),
                                               Box("Pause", {1700, 40}, {150, 150}, handlers)})));
        Frames(1);
        for (const char* name : {"Stick", "Pause"}) {
            auto* h = ui->transform().Find(name)->gameObject()->GetComponent<sf::PointerHandlers>();
            h->AddPointerDown(ui, [this, name](const sf::PointerEvent& e) { downs.push_back({name, e.pointerId}); });
            h->AddPointerUp(ui, [this, name](const sf::PointerEvent& e) { ups.push_back({name, e.pointerId}); });
        }
    }
    sf::GameObject* ui = nullptr;
    std::vector<std::pair<std::string, int>> downs, ups;
};

TEST_F(MouseAndFingers, AMouseClickCountsWhileAFingerHoldsTheScreen) {
    Touch(7, {200, 800}, sf::TouchPhase::Began);  // this finger drives the pointer too
    ASSERT_TRUE(sf::Input::PointerFromTouch());
    sf::Input::QueuePointerMove({1775, 115});
    sf::Input::QueueMouseButton(0, true);
    Frames(1);
    sf::Input::QueueMouseButton(0, false);
    Frames(1);
    using P = std::pair<std::string, int>;
    EXPECT_EQ(downs, (std::vector<P>{{"Stick", 7}, {"Pause", sf::PointerEvent::Mouse}}));
    EXPECT_EQ(ups, (std::vector<P>{{"Pause", sf::PointerEvent::Mouse}})) << "the finger still holds the stick";
    Touch(7, {200, 800}, sf::TouchPhase::Ended);
    EXPECT_EQ(ups.back(), (P{"Stick", 7}));
}

}  // namespace
