#include "TestEngine.h"

#include "platform/anim/Animation.h"
#include "platform/content/ContentLoader.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Stands in for a UI opacity group or a renderer switch: fields a clip drives by reflection.
class FadeProbe : public sf::Component {
    SF_COMPONENT(FadeProbe)
public:
    void Reflect(sf::Reflector& r) override {
        r.Field("_alpha", _alpha);
        r.Field("_visible", _visible);
        r.Field("_label", _label);
    }
    float _alpha = 0.5f;
    bool _visible = false;
    std::string _label;
};
SF_REGISTER_COMPONENT(FadeProbe);

class AnimationTest : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sf::AnimationClip::ClearCache();
    }
    sf::Animation* Make(std::initializer_list<const char*> clips) {
        go = sf::SceneManager::CreateGameObject("Actor");
        auto* body = sf::SceneManager::CreateGameObject("Body", &go->transform());
        sf::SceneManager::CreateGameObject("Arm", &body->transform());
        auto* a = go->AddComponent<sf::Animation>();
        for (const char* c : clips) EXPECT_TRUE(a->AddClip(c));
        return a;
    }
    float X() const { return go->transform().LocalPosition().x; }
    sf::GameObject* go = nullptr;
};

TEST_F(AnimationTest, WrapModesSampleThePoseAtTheTimeReached) {
    struct Case {
        sf::WrapMode wrap;
        float elapsed, x;
        bool playing;
    } cases[] = {
        {sf::WrapMode::Once, 0.25f, 2.5f, true},
        {sf::WrapMode::Once, 1.5f, 10.f, false},  // ends on its last pose
        {sf::WrapMode::Loop, 1.25f, 2.5f, true},
        {sf::WrapMode::Hold, 1.5f, 10.f, true},
        {sf::WrapMode::PingPong, 1.25f, 7.5f, true},
        {sf::WrapMode::PingPong, 2.25f, 2.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sf::EnumToString(c.wrap) + " after " + std::to_string(c.elapsed));
        auto* a = Make({"Test/Slide"});
        a->GetState("Slide")->SetWrap(c.wrap);
        ASSERT_TRUE(a->Play("Slide"));
        engine->Step(c.elapsed);
        EXPECT_NEAR(X(), c.x, 1e-4f);
        EXPECT_EQ(a->IsPlaying("Slide"), c.playing);
        sf::SceneManager::Destroy(go);
        Frames(1, 0.f);
    }
}

TEST_F(AnimationTest, PlayingAClipStopsAndRewindsTheOthersButNotItself) {
    auto* a = Make({"Test/Slide", "Test/Wave"});
    a->Play("Slide");
    Frames(15);
    EXPECT_NEAR(a->GetState("Slide")->Time(), 0.25f, 1e-4f);

    a->Play("Wave");
    EXPECT_FALSE(a->IsPlaying("Slide"));
    EXPECT_EQ(a->GetState("Slide")->Time(), 0.f);
    Frames(15);
    a->Play("Wave");  // already playing: keeps its time
    EXPECT_NEAR(a->GetState("Wave")->Time(), 0.25f, 1e-4f);
    EXPECT_TRUE(a->IsPlaying());

    a->Stop();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->GetState("Wave")->Time(), 0.f);
}

TEST_F(AnimationTest, AnEndedClipReadsTimeZeroAndCanBePlayedAgain) {
    auto* a = Make({"Test/Slide"});
    a->Play("Slide");
    Frames(59);
    EXPECT_TRUE(a->IsPlaying("Slide"));
    EXPECT_GT(a->GetState("Slide")->Time(), 0.9f);
    Frames(2);
    EXPECT_FALSE(a->IsPlaying("Slide"));
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->GetState("Slide")->Time(), 0.f);

    a->Play("Slide");
    Frames(6);
    EXPECT_NEAR(X(), 1.f, 1e-3f);
}

TEST_F(AnimationTest, SpeedScalesPlaybackAndTimeScaleZeroFreezesIt) {
    auto* a = Make({"Test/Slide"});
    auto* s = a->GetState("Slide");
    s->SetSpeed(2.f);  // set before playing, kept by Play
    a->Play("Slide");
    Frames(15);
    EXPECT_NEAR(s->Time(), 0.5f, 1e-4f);
    EXPECT_NEAR(X(), 5.f, 1e-3f);

    sf::Time::SetTimeScale(0.f);
    Frames(30);
    EXPECT_NEAR(s->Time(), 0.5f, 1e-4f);
    sf::Time::SetTimeScale(1.f);

    s->SetSpeed(-1.f);  // backwards to the start ends a once clip
    Frames(29);
    EXPECT_NEAR(X(), 0.1667f, 1e-3f);
    Frames(2);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(X(), 0.f);
}

TEST_F(AnimationTest, CurvesDriveBonesByPathAsQuaternionsScaleAndActivity) {
    auto* a = Make({"Test/Wave"});
    auto* arm = go->transform().Find("Body/Arm");
    auto* body = go->transform().Find("Body");
    a->Play("Wave");
    engine->Step(0.5f);
    glm::quat expected = sf::Transform::FromEuler({0, 45, 0});
    EXPECT_NEAR(std::abs(glm::dot(arm->LocalRotation(), expected)), 1.f, 1e-5f);
    EXPECT_NEAR(body->LocalScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(arm->gameObject()->ActiveSelf());
    engine->Step(1.25f);  // 1.75 s: past the stepped "false" key, and the rotation holds its last key
    EXPECT_FALSE(arm->gameObject()->ActiveSelf());
    EXPECT_NEAR(std::abs(glm::dot(arm->LocalRotation(), sf::Transform::FromEuler({0, 90, 0}))), 1.f, 1e-5f);
    engine->Step(0.5f);  // loops to 0.25 s: active again
    EXPECT_TRUE(arm->gameObject()->ActiveSelf());
}

TEST_F(AnimationTest, FieldCurvesWriteReflectedFloatsAndStepBools) {
    go = sf::SceneManager::CreateGameObject("Screen");
    auto* panel = sf::SceneManager::CreateGameObject("Panel", &go->transform());
    auto* probe = panel->AddComponent<FadeProbe>();
    auto* a = go->AddComponent<sf::Animation>();
    a->AddClip("Test/Fade");
    a->Play("Fade");
    engine->Step(0.5f);
    EXPECT_NEAR(probe->_alpha, 0.5f, 1e-4f);
    EXPECT_TRUE(probe->_visible);
    engine->Step(0.3f);
    EXPECT_FALSE(probe->_visible);
    engine->Step(1.f);  // hold: the last key stays
    EXPECT_NEAR(probe->_alpha, 0.f, 1e-4f);
    EXPECT_TRUE(a->IsPlaying("Fade"));
}

TEST_F(AnimationTest, PlaysItsDefaultClipAutomaticallyFromContent) {
    auto node = sf::json::parse(R"({"name": "Door", "components": [
        {"type": "Animation", "_clips": ["Test/Wave"], "_clip": "Test/Slide"}]})");
    auto* door = sf::SceneManager::Place(sf::ContentLoader::BuildNode(node, "door.json"));
    auto* a = door->GetComponent<sf::Animation>();
    EXPECT_TRUE(a->IsPlaying("Slide"));
    EXPECT_NE(a->GetState("Wave"), nullptr);
    Frames(30);
    EXPECT_NEAR(door->transform().LocalPosition().x, 5.f, 1e-3f);
}

TEST_F(AnimationTest, UnknownClipNamesAreErrorsNotSilence) {
    auto* a = Make({"Test/Slide"});
    sf::LogCapture log;
    EXPECT_FALSE(a->Play("Jump"));
    EXPECT_TRUE(log.Contains("no clip \"Jump\""));
    EXPECT_FALSE(a->AddClip("Test/Missing"));
    EXPECT_FALSE(a->AddClip("../scenes/Empty"));
    EXPECT_TRUE(log.Contains("refused"));

    // In content a missing clip stops the load at the field that names it.
    auto node = sf::json::parse(R"({"name": "A", "components": [{"type": "Animation", "_clips": ["Test/Nope"]}]})");
    try {
        sf::ContentLoader::BuildNode(node, "actor.json");
        FAIL() << "expected a content error";
    } catch (const sf::ContentError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("actor.json at /components/0/_clips"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Test/Nope"));
    }
}

TEST_F(AnimationTest, MalformedClipsNameTheFileAndPointer) {
    try {
        sf::AnimationClip::Load("Test/Broken");
        FAIL() << "expected a content error";
    } catch (const sf::ContentError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Test/Broken.json at /curves/0/keys/0/value"));
    }
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"curves": [{"property": "position", "keys": [{"time": 0, "value": [0,0,0]}]}]})", "at /: a clip needs a length"},
        {R"({"length": 1, "wrap": "bounce", "curves": []})", "at /wrap:"},
        {R"({"length": 1, "curves": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]})", "at /curves/0/property: unknown property"},
        {R"({"length": 1, "curves": [{"property": "Nobody._x", "keys": [{"time": 0, "value": 1}]}]})", "at /curves/0/property: unknown component type \"Nobody\""},
        {R"({"length": 1, "curves": [{"property": "FadeProbe._beta", "keys": [{"time": 0, "value": 1}]}]})", "at /curves/0/property: unknown field \"_beta\""},
        {R"({"length": 1, "curves": [{"property": "FadeProbe._label", "keys": [{"time": 0, "value": 1}]}]})", "at /curves/0/property: field \"_label\" of FadeProbe is a string"},
        {R"({"length": 1, "curves": [{"property": "FadeProbe._visible", "keys": [{"time": 0, "value": 1}]}]})", "at /curves/0/keys/0/value: expected true or false"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": [{"time": 0.5, "value": [1,1,1]}, {"time": 0.2, "value": [1,1,1]}]}]})", "at /curves/0/keys/1/time: keys must be in order"},
        {R"({"length": 1, "curves": [{"property": "active", "keys": []}]})", "at /curves/0/keys:"},
        {R"({"length": 1, "curves": [], "loop": true})", "at /loop: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            sf::AnimationClip::FromJson(sf::json::parse(c.json), "Test/X", "X.json");
            ADD_FAILURE() << "expected a content error";
        } catch (const sf::ContentError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(std::string("X.json ") + c.says));
        }
    }
}

// A rotation curve turns between its keys exactly as slerp would, to the bit, whichever way the
// keys lie: a few degrees or nearly half a turn apart, across the sphere's two halves (the
// same turn written the other way round), and so close that slerp mixes them linearly.
TEST(AnimationCurveTest, RotationKeysTurnExactlyAsSlerpTurnsThem) {
    const glm::quat base = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 3)));
    const struct Pair {
        const char* what;
        glm::quat a, b;
    } pairs[] = {
        {"a few degrees", base, glm::angleAxis(0.1f, glm::vec3(0, 1, 0)) * base},
        {"nearly half a turn", base, glm::angleAxis(3.1f, glm::vec3(1, 0, 0)) * base},
        {"the far side of the sphere", base, -(glm::angleAxis(1.2f, glm::vec3(0, 0, 1)) * base)},
        {"all but equal", base, glm::normalize(base + glm::quat(0.f, 1e-7f, 0.f, 0.f))},
        {"equal", base, base},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        sf::AnimationCurve c;
        c.property = sf::CurveProperty::Rotation;
        c.times = {0.f, 1.f};
        c.values = {glm::vec4(p.a.x, p.a.y, p.a.z, p.a.w), glm::vec4(p.b.x, p.b.y, p.b.z, p.b.w)};
        c.PrepareArcs();
        for (float t : {0.f, 0.1f, 0.37f, 0.5f, 0.999f}) {
            const glm::quat q = glm::slerp(p.a, glm::dot(p.a, p.b) < 0 ? -p.b : p.b, t);
            const glm::vec4 v = c.Evaluate(t);
            EXPECT_EQ(v, glm::vec4(q.x, q.y, q.z, q.w)) << "at " << t;
        }
    }
}

// A player keeps its place among a curve's keys between frames; whatever way time then moves
// (a frame on, back, a jump, onto a key, onto keys sharing a time, off either end), the value is
// the one a search from scratch gives, to the bit.
TEST(AnimationCurveTest, AKeptKeyPlaceGivesWhatAFreshSearchGives) {
    sf::AnimationCurve c;
    c.property = sf::CurveProperty::Position;
    c.times = {0.f, 0.5f, 0.5f, 1.f, 2.f};
    c.values = {glm::vec4(0), glm::vec4(1, 2, 3, 0), glm::vec4(-4, 0, 1, 0), glm::vec4(8, 8, 8, 0), glm::vec4(1, 0, 0, 0)};
    const float walk[] = {0.f, 0.016f, 0.49f, 0.5f, 0.51f, 0.75f, 1.f, 1.9f, 2.f, 3.f, 0.3f, -1.f, 1.5f, 0.5f, 0.2f, 0.21f};
    size_t cursor = 0;
    for (float t : walk) {
        const glm::vec4 kept = c.Evaluate(t, cursor), fresh = c.Evaluate(t);
        EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0) << "at " << t;
    }
}

// A looping or ping-pong clip wraps a time that only grows: the wrapped time is the one
// std::fmod gives, to the bit, for times long and short, on and off whole lengths, backwards,
// at zeros of either sign, and for lengths that are no power of two.
TEST(AnimationClipTest, WrappedTimesAreFmodsToTheBit) {
    const auto reference = [](float t, float len, sf::WrapMode mode) {
        if (mode == sf::WrapMode::Loop) {
            float w = std::fmod(t, len);
            return w < 0 ? w + len : w;
        }
        float w = std::fmod(t, 2 * len);
        if (w < 0) w += 2 * len;
        return w <= len ? w : 2 * len - w;
    };
    std::vector<float> times = {0.f, -0.f, 1e-30f, 0.3f, 1.f, 2.f, 2.9999998f, 3.f, 1e6f, 3e7f, 1e12f, -0.7f, -5.f, -1e9f};
    uint32_t seed = 7;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        times.push_back(float(seed >> 8) / 65536.f * (i % 2 ? 1.f : -0.01f));  // up to 256 s, either way
    }
    for (float len : {1.f, 0.7f, 1.0333333f, 2.5f, 1e-3f}) {
        auto clip = sf::AnimationClip::FromJson(
            sf::json{{"length", len}, {"curves", sf::json::array()}}, "Test/Len", "Len.json");
        for (sf::WrapMode mode : {sf::WrapMode::Loop, sf::WrapMode::PingPong})
            for (float t : times) {
                const float got = clip->WrapTime(t, mode), want = reference(t, clip->Length(), mode);
                ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << sf::EnumToString(mode) << " of " << t << " in " << len << ": " << got << " not " << want;
            }
    }
}

// A bone set by something else between two frames that sample a held clip at the same time
// gets the clip's pose again: only the working out is saved, never the write.
TEST_F(AnimationTest, AHeldPoseIsWrittenAgainOverAnythingElseThatMovedTheBone) {
    auto clip = sf::AnimationClip::FromJson(sf::json::parse(R"({"length": 1, "curves": [
        {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]},
        {"path": "Body/Arm", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]})"),
                                            "Test/Hold", "Hold.json");
    Make({});
    sf::ClipBinding binding;
    binding.Bind(clip, *go);
    auto& body = *go->transform().Find("Body");
    auto& arm = *go->transform().Find("Body/Arm");
    binding.Apply(1.f);
    const glm::vec3 held = body.LocalPosition();
    const glm::quat turned = arm.LocalRotation();
    EXPECT_NEAR(held.x, 4.f, 1e-6f);
    body.SetLocalPosition({0, 5, 0});
    arm.SetLocalRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 armBefore = arm.Position();
    binding.Apply(1.f);
    EXPECT_EQ(body.LocalPosition(), held);
    EXPECT_EQ(arm.LocalRotation(), turned);
    EXPECT_NE(arm.Position(), armBefore) << "the child's world pose follows its parent's new place";
}

}  // namespace

namespace {

// Curves keyed at the same times share one search for where the time falls; curves keyed at
// other times (fewer, more, or as many keys at other times) keep their own. Whatever way time
// moves, every bone and field ends exactly where its own curve, evaluated alone, puts it.
TEST_F(AnimationTest, CurvesSharingKeyTimesPoseEachBoneAsItsOwnCurveDoes) {
    auto clip = sf::AnimationClip::FromJson(sf::json::parse(R"({"length": 2, "curves": [
        {"path": "Body", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 80, 10]}, {"time": 2, "value": [30, 0, 0]}]},
        {"path": "Body/Arm", "property": "rotation", "keys": [{"time": 0, "value": [10, 0, 0]}, {"time": 0.5, "value": [10, 0, 0]}, {"time": 2, "value": [-40, 20, 0]}]},
        {"path": "Body/Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.7, "value": [1, 2, 3]}, {"time": 2, "value": [-1, 0, 5]}]},
        {"path": "Body", "property": "position", "keys": [{"time": 0.25, "value": [3, 0, 0]}, {"time": 1.5, "value": [0, 0, -2]}]},
        {"path": "Panel", "property": "FadeProbe._visible", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}, {"time": 2, "value": true}]},
        {"path": "Panel", "property": "FadeProbe._alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}, {"time": 2, "value": 0.25}]}]})"),
                                            "Test/Shared", "Shared.json");
    Make({});
    auto* probe = sf::SceneManager::CreateGameObject("Panel", &go->transform())->AddComponent<FadeProbe>();
    sf::ClipBinding binding;
    binding.Bind(clip, *go);
    sf::Transform& body = *go->transform().Find("Body");
    sf::Transform& arm = *go->transform().Find("Body/Arm");
    const auto& curves = clip->Curves();
    const auto quat = [](glm::vec4 v) { return glm::normalize(glm::quat(v.w, v.x, v.y, v.z)); };
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const float walk[] = {0.f, 0.1f, 0.26f, 0.5f, 0.6f, 0.7f, 1.2f, 1.2f, 1.9f, 2.f, 0.3f, 0.f, 1.6f, 0.45f};
    for (float t : walk) {
        SCOPED_TRACE("at " + std::to_string(t));
        binding.Apply(t);
        EXPECT_TRUE(same(body.LocalRotation(), quat(curves[0].Evaluate(t))));
        EXPECT_TRUE(same(arm.LocalRotation(), quat(curves[1].Evaluate(t))));
        EXPECT_TRUE(same(arm.LocalPosition(), glm::vec3(curves[2].Evaluate(t))));
        EXPECT_TRUE(same(body.LocalPosition(), glm::vec3(curves[3].Evaluate(t))));
        EXPECT_EQ(probe->_visible, curves[4].Evaluate(t).x > 0.5f);
        EXPECT_TRUE(same(probe->_alpha, curves[5].Evaluate(t).x));
    }
}

}  // namespace
