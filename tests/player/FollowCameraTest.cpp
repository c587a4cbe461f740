#include "PlayerFixture.h"

#include "core/GameModel.h"
#include "player/FollowCamera.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"

#include <functional>

namespace {

// The shipped player on a floor at the origin, facing +Z: its camera rides 4.6 m behind and
// 2.7 m up, looking down at the head.
class FollowCameraTest : public sftest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        UseShippedAssets();
        sf::Input::Reset();
        sf::InputBindings::Load("");  // the shipped keys: S walks backwards
        Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
        GameModel::StartGame();
        player = sf::SceneManager::Instantiate("Game/Stickman", {0, 0, 0});
        ASSERT_NE(player, nullptr);
        cameraObject = player->transform().Find("Camera")->gameObject();
        follow = cameraObject->GetComponent<FollowCamera>();
        ASSERT_NE(follow, nullptr);
        nominal = cameraObject->transform().LocalPosition();
        Frames(2);
    }
    void TearDown() override {
        sf::Input::Reset();
        PlayerTest::TearDown();
    }

public:  // the cases' set-ups put up their geometry through these
    sf::GameObject* Box(const std::string& name, glm::vec3 centre, glm::vec3 size, int layer = 0) {
        auto* go = sf::SceneManager::CreateGameObject(name);
        go->transform().SetPosition(centre);
        go->SetLayer(layer);
        go->AddComponent<sf::BoxCollider>()->SetSize(size);
        made.push_back(go);
        return go;
    }
    /// Takes away what the case put up (the floor stays).
    void ClearAway() {
        for (auto& go : made)
            if (go && go->Name() != "Floor") sf::SceneManager::Destroy(go.Get());
        made.clear();
        Frames(1);
    }
    glm::vec3 CameraAt() const { return cameraObject->transform().Position(); }
    glm::vec3 Head() const { return player->transform().Position() + glm::vec3(0, 1.55f, 0); }
    // What the screen shows of the head: in the view, with no level geometry between.
    void ExpectSeesTheHead() const {
        auto* camera = cameraObject->GetComponent<sf::Camera>();
        const glm::vec3 head = Head();
        EXPECT_TRUE(camera->ViewFrustum(sf::RenderSettings::Aspect()).Contains(head));
        const glm::vec3 to = head - CameraAt();
        sf::RaycastHit hit;
        const uint32_t level = sf::Physics::DefaultRaycastLayers & ~(1u << 8);
        EXPECT_FALSE(sf::Physics::Raycast(CameraAt(), to, glm::length(to), hit, level))
            << "the view of the head is blocked by " << hit.gameObject()->Name();
    }

    sf::GameObject* player = nullptr;
    sf::GameObject* cameraObject = nullptr;
    FollowCamera* follow = nullptr;
    glm::vec3 nominal{0.f};
    std::vector<sf::Ref<sf::GameObject>> made;
};

TEST_F(FollowCameraTest, KeepsItsOffsetWhereNothingOfTheLevelIsInTheWay) {
    struct Case {
        const char* what;
        std::function<void(FollowCameraTest&)> place;
    } cases[] = {
        {"nothing", [](FollowCameraTest&) {}},
        {"a post 0.3 m thick across the line of sight",
         [](FollowCameraTest& t) { t.Box("Post", {0.1f, 2, -2.5f}, {0.3f, 4, 0.3f}); }},
        {"a beam 0.3 m deep across it", [](FollowCameraTest& t) { t.Box("Beam", {0, 2.25f, -2.5f}, {6, 0.3f, 0.3f}); }},
        {"a character as wide as a wall",
         [](FollowCameraTest& t) { t.Box("Crowd", {0, 2, -2.5f}, {6, 4, 0.3f}, 8); }},
        {"a corpse", [](FollowCameraTest& t) { t.Box("Corpse", {0, 2, -2.5f}, {6, 4, 0.3f}, 9); }},
        {"a trigger volume",
         [](FollowCameraTest& t) { t.Box("Zone", {0, 2, -2.5f}, {6, 4, 2})->GetComponent<sf::BoxCollider>()->SetTrigger(true); }},
        {"a body the physics moves",
         [](FollowCameraTest& t) {
             auto* crate = t.Box("Crate", {0, 2, -2.5f}, {6, 4, 0.3f});
             auto* body = crate->AddComponent<sf::Rigidbody>();
             body->SetKinematic(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.place(*this);
        Frames(2);
        EXPECT_NEAR(glm::distance(cameraObject->transform().LocalPosition(), nominal), 0.f, 1e-4f);
        ClearAway();
    }
}

TEST_F(FollowCameraTest, ComesInFrontOfLevelGeometryAndStillSeesThePlayer) {
    struct Case {
        const char* what;
        std::function<void(FollowCameraTest&)> place;
        float frontZ;  // the face of the geometry towards the player
    } cases[] = {
        {"a wall across the way", [](FollowCameraTest& t) { t.Box("Wall", {0, 2, -2.5f}, {6, 4, 0.3f}); }, -2.35f},
        {"a column the camera's place lies in",
         [](FollowCameraTest& t) { t.Box("Column", {0, 2, -5}, {0.3f, 6, 3}); }, -3.5f},
        {"a wall just behind the camera's place",
         [](FollowCameraTest& t) { t.Box("Wall", {0, 2, -4.8f}, {6, 4, 0.3f}); }, -4.65f},
        {"a rock face of triangles",
         [](FollowCameraTest& t) {
             auto* rock = sf::SceneManager::CreateGameObject("Rock");
             t.made.push_back(rock);
             rock->AddComponent<sf::MeshCollider>()->SetMesh({{-3, 0, -3}, {3, 0, -3}, {3, 5, -3}, {-3, 5, -3}},
                                                              {0, 1, 2, 0, 2, 3});
         },
         -3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.place(*this);
        Frames(2);
        EXPECT_GT(CameraAt().z, c.frontZ + 0.1f) << "the camera stands at z " << CameraAt().z;
        EXPECT_LT(follow->Distance(), follow->FullDistance());
        ExpectSeesTheHead();
        ClearAway();
        Frames(60);
        EXPECT_NEAR(glm::distance(cameraObject->transform().LocalPosition(), nominal), 0.f, 1e-4f);
    }
}

// Once the way is clear again the camera goes back out over a few frames, not in one jump, and
// it comes in at once when the player backs up to a wall, never lagging behind it.
TEST_F(FollowCameraTest, EasesBackOutAndNeverLagsBehindAWall) {
    auto* wall = Box("Wall", {0, 2, -2.5f}, {6, 4, 0.3f});
    Frames(2);
    const float pulled = follow->Distance();
    ASSERT_LT(pulled, 2.5f);
    sf::SceneManager::Destroy(wall);
    Frames(1);
    Frames(1);
    const float next = follow->Distance();
    EXPECT_GT(next, pulled);
    EXPECT_LT(next - pulled, 0.5f * (follow->FullDistance() - pulled));
    Frames(60);
    EXPECT_FLOAT_EQ(follow->Distance(), follow->FullDistance());

    // Walking backwards into a wall: the camera is in front of it every frame.
    Box("BackWall", {0, 2, -6.f}, {6, 4, 0.3f});
    sf::Input::QueueKey("S", true);
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        ASSERT_GT(CameraAt().z, -5.85f) << "frame " << frame;
    }
    sf::Input::QueueKey("S", false);
    Frames(1);
    ExpectSeesTheHead();
}

// Along a wall with the player turned a little towards it the line of sight enters the wall at a
// shallow angle: the camera stays out of it with room for its near plane.
TEST_F(FollowCameraTest, KeepsItsNearPlaneOutOfAWallItRunsAlong) {
    Box("Wall", {-0.55f - 0.35f, 2, 0}, {1.1f, 4, 20});  // its face 0.35 m to the player's left
    for (float turn : {0.f, 3.f, 6.f, 12.f, 30.f}) {
        SCOPED_TRACE(turn);
        player->transform().SetEulerAngles({0, turn, 0});
        Frames(2);
        EXPECT_GT(CameraAt().x, -0.35f + 0.15f) << "the camera stands " << CameraAt().x + 0.35f << " m off the wall";
        ExpectSeesTheHead();
    }
}

// The player turns in the frame's late update, after the camera last looked: turning steadily
// with the mouse towards a wall, the camera is on the player's side of the wall every frame but
// the first of the turn, which no one can foresee.
TEST_F(FollowCameraTest, KeepsUpWithASteadyTurnTowardsAWall) {
    Box("Wall", {-0.35f - 0.15f, 2, 0}, {0.3f, 4, 20});  // its face 0.35 m to the player's left
    Frames(2);
    for (int frame = 0; frame < 24; ++frame) {
        sf::Input::QueueMouseLook({50.f, 0.f});  // 5 degrees a frame, to the right
        Frames(1);
        if (frame > 0) {
            ASSERT_GT(CameraAt().x, -0.35f + 0.05f)
                << "frame " << frame << ", turned " << player->transform().EulerAngles().y << " degrees";
        }
    }
    EXPECT_GT(player->transform().EulerAngles().y, 90.f);
    ExpectSeesTheHead();
}

// Backed right up to a wall the camera stands at the back of the player's head: the player's
// model is hidden, so the screen shows what lies ahead, and shown again once it steps away.
TEST_F(FollowCameraTest, HidesThePlayerWhenItStandsAtTheBackOfItsHead) {
    std::vector<sf::MeshRenderer*> body;
    player->GetComponentsInChildren(body, true);
    ASSERT_FALSE(body.empty());
    auto shown = [&] {
        int n = 0;
        for (auto* r : body) n += r->_visible ? 1 : 0;
        return n;
    };
    const int before = shown();
    auto* wall = Box("Wall", {0, 2.5f, -0.75f}, {6, 5, 0.3f});  // its face 0.25 m behind the player's back
    Frames(3);
    EXPECT_GT(CameraAt().z, -0.6f + 0.1f);
    EXPECT_TRUE(follow->PlayerHidden());
    EXPECT_EQ(shown(), 0);

    sf::SceneManager::Destroy(wall);
    Frames(60);
    EXPECT_FALSE(follow->PlayerHidden());
    EXPECT_EQ(shown(), before);
    EXPECT_NEAR(glm::distance(cameraObject->transform().LocalPosition(), nominal), 0.f, 1e-4f);
}

// Walking back along a wall, turned a little towards it: the camera glides, it never jumps from
// one frame to the next, and it keeps off the wall.
TEST_F(FollowCameraTest, GlidesAlongAWall) {
    Box("Wall", {-0.4f - 0.5f, 2, -10}, {1, 4, 40});  // its face 0.4 m to the player's left
    player->transform().SetEulerAngles({0, 4, 0});
    Frames(60);
    sf::Input::QueueKey("S", true);
    glm::vec3 last = cameraObject->transform().LocalPosition();
    float nearest = 1e9f;
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        const glm::vec3 now = cameraObject->transform().LocalPosition();
        ASSERT_LT(glm::distance(now, last), 0.02f) << "frame " << frame;
        nearest = std::min(nearest, CameraAt().x + 0.4f);
        last = now;
    }
    sf::Input::QueueKey("S", false);
    EXPECT_LT(player->transform().Position().z, -8.f);
    EXPECT_GT(nearest, 0.15f) << "the camera came within " << nearest << " m of the wall";
}

// Turning on the spot in a ring of posts, the line of sight sweeps through one post after another:
// the camera keeps its distance throughout instead of jumping in front of each.
TEST_F(FollowCameraTest, SweepsPastPostsWithoutJumping) {
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.f * i + 10.f);
        Box("Post", {2.5f * std::sin(a), 1.5f, 2.5f * std::cos(a)}, {0.25f, 3, 0.25f});
    }
    Frames(2);
    sf::Input::QueueKey("D", true);
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        ASSERT_FLOAT_EQ(follow->Distance(), follow->FullDistance()) << "frame " << frame;
    }
    sf::Input::QueueKey("D", false);
    EXPECT_FALSE(follow->PlayerHidden());
}

// When the player dies the camera is left where it stood, and stays there.
TEST_F(FollowCameraTest, StaysWhereItWasLeftWhenThePlayerIsGone) {
    Box("Wall", {0, 2, -2.5f}, {6, 4, 0.3f});
    Frames(2);
    const glm::vec3 at = CameraAt();
    cameraObject->SetParentObject(nullptr);
    sf::SceneManager::Destroy(player);
    Frames(30);
    EXPECT_NEAR(glm::distance(CameraAt(), at), 0.f, 1e-4f);
}

}  // namespace
