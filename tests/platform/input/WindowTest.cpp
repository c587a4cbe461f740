#include "platform/gui/GuiFixture.h"

#include "platform/gui/PointerHandlers.h"
#include "platform/render/Window.h"

namespace {

using sf::Window;

TEST(Window, FingersLandInWindowPointsWhateverTheDrawablesPixels) {
    struct Case {
        glm::vec2 fraction;
        int pointsW, pointsH;
        glm::vec2 want;
    } cases[] = {
        {{0.75f, 0.5f}, 960, 540, {720, 270}},
        {{0.f, 1.f}, 1280, 720, {0, 720}},
        {{1.02f, -0.01f}, 960, 540, {960, 0}},  // sliding off the edge stays on the screen
    };
    for (auto& c : cases) {
        glm::vec2 at = Window::FingerToScreen(c.fraction, c.pointsW, c.pointsH);
        EXPECT_FLOAT_EQ(at.x, c.want.x) << c.fraction.x;
        EXPECT_FLOAT_EQ(at.y, c.want.y) << c.fraction.y;
    }
}

// A high-DPI window: 960 x 540 points on a 1920 x 1080 drawable. The interface is laid out in
// points, so a finger or the mouse over a control's place on the glass presses it.
class HighDpiPointer : public sftest::GuiTest {};

TEST_F(HighDpiPointer, APointerOverAControlPressesIt) {
    sf::Input::SetScreenSize(960, 540);
    // In the 1920 x 1080 reference: 1400..1600 x 500..600, on the glass 73%..83% x 46%..56%.
    sf::json handlers = sf::json::parse(R"([{"type": "PointerHandlers"}])");
    auto* ui = Place(CanvasNode(sf::json::array({Box("Fire", {1400, 500}, {200, 100}, handlers)})));
    Frames(1);
    auto* fire = ui->transform().Find("Fire")->gameObject()->GetComponent<sf::PointerHandlers>();
    int pressedBy = 0;  // the pointer that pressed it last
    fire->AddPointerDown(ui, [&](const sf::PointerEvent& e) { pressedBy = e.pointerId; });

    glm::vec2 centreOnGlass(1500.f / 1920.f, 550.f / 1080.f);
    Touch(3, Window::FingerToScreen(centreOnGlass, 960, 540), sf::TouchPhase::Began);
    EXPECT_EQ(pressedBy, 3) << "a finger over the control";
    Touch(3, Window::FingerToScreen(centreOnGlass, 960, 540), sf::TouchPhase::Ended);

    sf::Input::QueuePointerMove(centreOnGlass * glm::vec2(960, 540));  // SDL's mouse is in points
    sf::Input::QueueMouseButton(0, true);
    Frames(1);
    EXPECT_EQ(pressedBy, sf::PointerEvent::Mouse) << "the mouse over the control";
}

}  // namespace
