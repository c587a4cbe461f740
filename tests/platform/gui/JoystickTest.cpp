/*
 * Drives an on-screen stick with simulated touches, keys and script-set axes, and checks its value
 * and what Input::GetAxis reports. SetUp places the stick for each test; queued keys and axes are
 * read only after Frames has run. The last test also sums the steps the stick hands to a mover
 * drive.
 */
#include "GuiFixture.h"

#include "platform/gui/Joystick.h"

namespace {

using sf::json;

class JoystickAxes : public sftest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A 300 x 300 stick whose centre is (250, 850), range 100 units; a body to walk.
        auto* ui = Place(CanvasNode(json::array({Box("Stick", {100, 700}, {300, 300},
                                                     json::array({json{{"type", "Joystick"}, {"_walkSpeed", 4}}}))})));
        stick = ui->transform().Find("Stick")->gameObject()->GetComponent<sf::Joystick>();
    }
    void TearDown() override {
        // The drive is static and the walking test's lambda captures locals by reference, so it
        // must not stay set once that test is over.
        sf::Joystick::SetMoverDrive(nullptr);
        GuiTest::TearDown();
    }
    sf::Joystick* stick = nullptr;
};

TEST_F(JoystickAxes, ADragInsideTheStickDeflectsItWithinTheUnitCircle) {
    struct Case {
        glm::vec2 to, want;
    } cases[] = {
        {{300, 850}, {0.5f, 0.f}},                  // right by half the range
        {{250, 800}, {0.f, 0.5f}},                  // screen up is stick up
        {{250, 1200}, {0.f, -1.f}},                 // past the range: clamped
        {{550, 550}, {0.70710678f, 0.70710678f}},   // diagonal: onto the circle
    };
    Touch(3, {250, 850}, sf::TouchPhase::Began);
    // Each value is the offset from the centre over the range of 100, with y flipped. (550, 550)
    // gives (3, 3), scaled back to length 1.
    for (auto& c : cases) {
        Touch(3, c.to, sf::TouchPhase::Moved);
        EXPECT_NEAR(stick->Horizontal(), c.want.x, 1e-4f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(stick->Vertical(), c.want.y, 1e-4f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(sf::Input::GetAxis("Vertical"), c.want.y, 1e-4f) << "Input reads the stick";
    }
    Touch(3, {550, 550}, sf::TouchPhase::Ended);
    EXPECT_EQ(stick->Value(), glm::vec2(0.f));
}

TEST_F(JoystickAxes, KeysAndDirectAxesMoveTheStickWhenNotDragged) {
    sf::Input::QueueKey("W", true);
    sf::Input::QueueKey("Left", true);
    Frames(1);
    // Unlike a drag, two keys together reach the full corner, outside the unit circle.
    EXPECT_EQ(stick->Value(), glm::vec2(-1.f, 1.f));
    sf::Input::QueueKey("D", true);  // left and right together cancel
    Frames(1);
    EXPECT_EQ(stick->Horizontal(), 0.f);

    // A drag wins over the keys while it lasts.
    Touch(1, {250, 900}, sf::TouchPhase::Began);
    // The press alone deflects the stick: 50 units below the centre gives -0.5, so the offset
    // counts from the centre, not from where the finger landed.
    EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-5f);
    Touch(1, {250, 900}, sf::TouchPhase::Ended);
    // W is still held, so letting go returns to 1 rather than 0.
    EXPECT_EQ(stick->Vertical(), 1.f);

    sf::Input::QueueKey("W", false);
    sf::Input::QueueAxis("Vertical", -0.25f);
    Frames(1);
    EXPECT_EQ(stick->Vertical(), -0.25f);
    EXPECT_EQ(sf::Input::GetAxis("Vertical"), -0.25f);
}

TEST_F(JoystickAxes, TheStickAsksTheMoverDriveToWalkItsTargetAlongItsFacing) {
    auto* body = sf::SceneManager::CreateGameObject("Body");
    body->transform().SetEulerAngles({0, 90, 0});  // facing +X
    stick->SetMoveTarget(body);
    glm::vec3 moved(0.f);
    sf::Joystick::SetMoverDrive([&](sf::GameObject& target, const glm::vec3& d) {
        EXPECT_EQ(&target, body);
        moved += d;
    });
    sf::Input::QueueAxis("Vertical", -0.5f);
    Frames(60);
    EXPECT_NEAR(moved.x, -2.f, 1e-3f) << "half back at 4 m/s for a second";
    EXPECT_NEAR(moved.z, 0.f, 1e-3f);

    stick->SetEnabled(false);
    sf::Input::QueueAxis("Vertical", 0.75f);
    Frames(1);
    EXPECT_EQ(sf::Input::GetAxis("Vertical"), 0.75f) << "a disabled stick leaves the axis to the keys and scripts";
}

}  // namespace
