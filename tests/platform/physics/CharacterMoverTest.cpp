#include "PhysicsScene.h"
#include "TestEngine.h"

#include "platform/physics/CharacterMover.h"
#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <string>

namespace {

using sftest::MakeBox;

// A floor whose top is y = 0 and a mover standing on it (capsule 2 m tall, centre 1 m up).
class CharacterMoverTest : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
        auto* go = sf::SceneManager::CreateGameObject("Player");
        go->transform().SetPosition({0, 0.05f, 0});
        mover = go->AddComponent<sf::CharacterMover>();
        mover->SetCenter({0, 1, 0});
    }
    glm::vec3 Pos() const { return mover->transform().Position(); }
    sf::CharacterMover* mover = nullptr;
};

TEST_F(CharacterMoverTest, FallsOntoTheFloorAndReportsGrounded) {
    EXPECT_FALSE(mover->IsGrounded());
    mover->Move({0, -1, 0});
    EXPECT_TRUE(mover->IsGrounded());
    EXPECT_NEAR(Pos().y, 0.f, 0.05f);
    EXPECT_TRUE(mover->Flags() & sf::CollisionBelow);
    // The small push that keeps a character down leaves it grounded, in place.
    for (int i = 0; i < 10; ++i) mover->Move({0, -0.3f / 60, 0});
    EXPECT_TRUE(mover->IsGrounded());
    EXPECT_NEAR(Pos().y, 0.f, 0.05f);
    // Off the edge of the floor it falls and is not grounded.
    mover->transform().SetPosition({30, 0.f, 0});
    mover->Move({0, -0.1f, 0});
    EXPECT_FALSE(mover->IsGrounded());
    EXPECT_NEAR(Pos().y, -0.1f, 1e-3f);
}

TEST_F(CharacterMoverTest, StopsAtAWallAndSlidesAlongIt) {
    MakeBox("Wall", {0, 1.5f, 5}, {20, 3, 1});  // its near face at z = 4.5
    mover->Move({0, -1, 0});
    mover->Move({0, 0, 10});
    EXPECT_NEAR(Pos().z, 4.5f - mover->Radius(), 0.05f);
    EXPECT_TRUE(mover->Flags() & sf::CollisionSides);
    // Pushed diagonally into the wall, it keeps the part along the wall.
    const glm::vec3 before = Pos();
    mover->Move({2, 0, 2});
    EXPECT_NEAR(Pos().x - before.x, 2.f, 0.05f);
    EXPECT_NEAR(Pos().z, before.z, 0.05f);
    EXPECT_NEAR(Pos().y, 0.f, 0.05f);
}

TEST_F(CharacterMoverTest, ClimbsALowStepButNotAHighOne) {
    MakeBox("Step", {0, 0.1f, 4}, {4, 0.2f, 2});     // 0.2 m high, below the 0.3 m step offset
    MakeBox("Ledge", {10, 0.3f, 4}, {4, 0.6f, 2});   // 0.6 m high
    mover->Move({0, -1, 0});
    for (int i = 0; i < 40; ++i) mover->Move({0, -0.01f, 0.1f});
    EXPECT_GT(Pos().z, 3.5f);
    EXPECT_NEAR(Pos().y, 0.2f, 0.05f);
    EXPECT_TRUE(mover->IsGrounded());

    mover->transform().SetPosition({10, 0, 0});
    mover->Move({0, -1, 0});
    for (int i = 0; i < 40; ++i) mover->Move({0, -0.01f, 0.1f});
    EXPECT_NEAR(Pos().z, 3.f - mover->Radius(), 0.05f);
    EXPECT_NEAR(Pos().y, 0.f, 0.05f);
}

// A ramp rising along +z from z = 2, as a mesh; angle in degrees.
void MakeRamp(float x, float degrees) {
    auto* go = sf::SceneManager::CreateGameObject("Ramp");
    const float len = 6, h = len * std::tan(glm::radians(degrees));
    go->AddComponent<sf::MeshCollider>()->SetMesh(
        {{x - 2, 0, 2}, {x + 2, 0, 2}, {x + 2, h, 2 + len}, {x - 2, h, 2 + len}}, {0, 3, 2, 0, 2, 1});
}

TEST_F(CharacterMoverTest, WalksUpAWalkableSlopeButNotASteepOne) {
    MakeRamp(0, 25);
    MakeRamp(10, 60);
    mover->Move({0, -1, 0});
    for (int i = 0; i < 70; ++i) mover->Move({0, -0.05f, 0.1f});
    EXPECT_GT(Pos().z, 6.f);
    EXPECT_NEAR(Pos().y, (Pos().z - 2) * std::tan(glm::radians(25.f)), 0.1f);
    EXPECT_TRUE(mover->IsGrounded());

    mover->transform().SetPosition({10, 0, 0});
    mover->Move({0, -1, 0});
    for (int i = 0; i < 50; ++i) mover->Move({0, -0.05f, 0.1f});
    EXPECT_LT(Pos().y, 0.35f);
    EXPECT_LT(Pos().z, 2.5f);
}

// The player's capsule (0.35 m round, stepping 0.35 m) at a slow and at a walking pace: steps up
// to the step offset are climbed however slowly it comes at them, higher ones and steep slopes
// are not.
TEST_F(CharacterMoverTest, ClimbsStepsUpToItsStepOffsetAtAnyPaceButNotSteepSlopes) {
    mover->SetCenter({0, 0.9f, 0});
    mover->SetRadius(0.35f);
    mover->SetHeight(1.8f);
    mover->SetStepOffset(0.35f);
    struct Case {
        float rise;     // a step this high; 0 for the slope
        float degrees;  // a slope this steep, when no step
        float speed;    // m/s at 60 moves a second
        bool climbs;
    } cases[] = {{0.1f, 0, 1, true},  {0.25f, 0, 1, true}, {0.25f, 0, 4, true}, {0.33f, 0, 1, true},
                 {0.33f, 0, 4, true}, {0.45f, 0, 4, false}, {0, 25, 1, true},    {0, 60, 1, false}, {0, 60, 4, false}};
    float x = -18;
    for (auto& c : cases) {
        if (c.rise > 0) MakeBox("Step", {x, c.rise / 2, 5}, {3, c.rise, 2});  // its front at z = 4
        else MakeRamp(x, c.degrees);                                       // rising from z = 2
        mover->transform().SetPosition({x, 0, 0});
        mover->Move({0, -1, 0});
        for (int i = 0; i < 60 * 6 && Pos().z < 4.5f; ++i) mover->Move({0, -0.05f, c.speed / 60});
        const std::string what = c.rise > 0 ? fmt::format("a {} m step at {} m/s", c.rise, c.speed)
                                            : fmt::format("a {} degree slope at {} m/s", c.degrees, c.speed);
        if (c.climbs) {
            EXPECT_GE(Pos().z, 4.5f) << what;
            EXPECT_NEAR(Pos().y, c.rise > 0 ? c.rise : 2.5f * std::tan(glm::radians(c.degrees)), 0.1f) << what;
            EXPECT_TRUE(mover->IsGrounded()) << what;
        } else {
            EXPECT_LT(Pos().z, 4.f) << what;
            EXPECT_LT(Pos().y, 0.35f) << what;
        }
        x += 4.5f;
    }
}

// A ceiling above the head or a wall in front, a few millimetres to a few centimetres away: a
// move that reaches it stops short of it by the skin and says so, one that falls short of it
// goes the whole way.
TEST_F(CharacterMoverTest, StopsAtWhatAMoveReachesHoweverNearItStarts) {
    struct Case {
        bool up;  // a ceiling and a move up; else a wall and a move along z
        float gap, move;
    } cases[] = {{true, 0.005f, 0.1f},  {true, 0.03f, 0.1f},  {true, 0.03f, 0.005f}, {true, 0.2f, 0.1f},
                 {false, 0.005f, 0.1f}, {false, 0.03f, 0.1f}, {false, 0.03f, 0.005f}, {false, 0.2f, 0.1f}};
    constexpr float skin = 0.02f;
    float x = -17;
    for (const Case& c : cases) {
        mover->transform().SetPosition({x, 0.05f, 0});
        mover->Move({0, -1, 0});
        const glm::vec3 start = Pos();
        if (c.up) MakeBox("Ceiling", {x, start.y + 2 + c.gap + 0.5f, 0}, {3, 1, 3});
        else MakeBox("Wall", {x, 1.5f, start.z + mover->Radius() + c.gap + 0.5f}, {3, 3, 1});
        const int flags = mover->Move(c.up ? glm::vec3(0, c.move, 0) : glm::vec3(0, 0, c.move));
        const bool meets = c.gap < c.move + skin;
        const float moved = c.up ? Pos().y - start.y : Pos().z - start.z;
        const std::string what = fmt::format("{} at {} m, moving {} m", c.up ? "a ceiling" : "a wall", c.gap, c.move);
        EXPECT_NEAR(moved, meets ? std::max(0.f, c.gap - skin) : c.move, 3e-3f) << what;
        EXPECT_EQ((flags & (c.up ? sf::CollisionAbove : sf::CollisionSides)) != 0, meets) << what;
        x += 4.5f;
    }
}

TEST_F(CharacterMoverTest, VelocityIsWhatTheLastMoveAchieved) {
    MakeBox("Wall", {0, 1.5f, 2}, {20, 3, 1});
    mover->Move({0, -1, 0});
    Frames(1);  // a frame sets the frame time to 1/60 s
    mover->Move({0, 0, 1.f / 60});
    EXPECT_NEAR(mover->Velocity().z, 1.f, 0.01f);
    // Blocked: what was achieved, not what was asked.
    mover->Move({0, 0, 10});
    mover->Move({0, 0, 1.f / 60});
    EXPECT_NEAR(mover->Velocity().z, 0.f, 0.01f);
}

}  // namespace
