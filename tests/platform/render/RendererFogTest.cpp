// The renderer on a real GL context: fog and sky colours read back from the framebuffer. Runs on
// the display there is, or on an Xvfb of its own when there is none.

#include "PrivateDisplay.h"
#include "TestEngine.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include "platform/scene/SceneManager.h"

#include <epoxy/gl.h>

#include <string>

namespace {

class RendererFog : public sftest::EngineTest {
protected:
    static void SetUpTestSuite() { sftest::PrivateDisplay::Start(); }
    static void TearDownTestSuite() { sftest::PrivateDisplay::Stop(); }

    void SetUp() override {
        EngineTest::SetUp();
        std::string err;
        if (!sftest::PrivateDisplay::OpenWindow(_window, kW, kH, err) || !_renderer.Init(err))
            GTEST_SKIP() << "no GL 3.3 window: " << err;
        auto* cam = sf::SceneManager::CreateGameObject("Cam")->AddComponent<sf::Camera>();
        cam->gameObject()->SetTag("MainCamera");
    }
    void TearDown() override {
        sf::RenderSettings::Apply(nullptr);
        EngineTest::TearDown();
    }

    // An unlit box straight ahead at depth z, sized to cover the same share of the view at any z.
    void Box(float x, float z, sf::Color c) {
        auto* r = sf::SceneManager::CreateGameObject("Box")->AddComponent<sf::MeshRenderer>();
        r->_shape = sf::Shape::Box;
        r->_unlit = true;
        r->_color = c;
        r->transform().SetPosition({x * z, 0.f, z});
        r->transform().SetLocalScale(glm::vec3(0.12f * z));
    }
    // The colour at a point of the drawn frame, top-left origin, 0..1 per channel.
    glm::vec3 At(int x, int y) {
        _renderer.Render(_window.Width(), _window.Height());
        unsigned char p[4] = {};
        glReadPixels(x, _window.Height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return glm::vec3(p[0], p[1], p[2]) / 255.f;
    }
    // Where the centre of a box made by Box(x, ...) lands across the frame.
    int ScreenX(float x) const {
        float halfWidth = std::tan(glm::radians(30.f)) * float(kW) / float(kH);
        return int(float(kW) * 0.5f * (1.f + x / halfWidth));
    }

    static constexpr int kW = 320, kH = 180;
    sf::Window _window;
    sf::Renderer _renderer;
};

void ExpectColour(const glm::vec3& got, const glm::vec3& want, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 0.04f) << what << " channel " << i;
}

TEST_F(RendererFog, LinearFogFollowsViewDepthFromStartToEnd) {
    sf::RenderSettings::Fog = {true, 10.f, 50.f, {0.f, 0.f, 1.f, 1.f}};
    const glm::vec3 red(1, 0, 0), fog(0, 0, 1);
    Box(-0.5f, 5.f, {1, 0, 0, 1});
    Box(0.f, 30.f + 0.06f * 30.f, {1, 0, 0, 1});  // its near face at depth 30, halfway through
    Box(0.5f, 80.f, {1, 0, 0, 1});
    ExpectColour(At(ScreenX(-0.5f), kH / 2), red, "before the start the colour is untouched");
    ExpectColour(At(ScreenX(0.f), kH / 2), (red + fog) * 0.5f, "halfway the colour is half fog");
    ExpectColour(At(ScreenX(0.5f), kH / 2), fog, "past the end only fog is left");
    ExpectColour(At(kW / 2, 4), fog, "under fog the sky is the fog's colour");
}

TEST_F(RendererFog, OnlyWhatFogOrSizeHidesIsLeftOut) {
    sf::RenderSettings::Fog = {true, 10.f, 50.f, {0.f, 0.f, 1.f, 1.f}};
    // Near the frame's edge at depth 45: 60 m away, further than the fog's end, yet its view
    // depth is short of it, so it still shows through the fog.
    Box(0.9f, 45.f, {1, 0, 0, 1});
    glm::vec3 edge = At(ScreenX(0.9f), kH / 2);
    EXPECT_GT(edge.x, 0.1f) << "a thing inside the fog's depth is drawn, however far away";
    EXPECT_EQ(_renderer.LastStats().culled, 0);

    // Straight ahead past the fog's end: it would be all fog, so it is not drawn.
    Box(0.f, 60.f, {1, 0, 0, 1});
    At(kW / 2, kH / 2);
    EXPECT_EQ(_renderer.LastStats().culled, 1);

    // Smaller than a pixel: left out. A ball a few pixels wide: still drawn in its colour.
    auto* speck = sf::SceneManager::CreateGameObject("Speck")->AddComponent<sf::MeshRenderer>();
    speck->_shape = sf::Shape::Sphere;
    speck->_unlit = true;
    speck->_color = {0, 1, 0, 1};
    speck->transform().SetPosition({0.f, 0.5f, 30.f});
    speck->transform().SetLocalScale(glm::vec3(0.02f));
    auto* ball = sf::SceneManager::CreateGameObject("Ball")->AddComponent<sf::MeshRenderer>();
    ball->_shape = sf::Shape::Sphere;
    ball->_unlit = true;
    ball->_color = {0, 1, 0, 1};
    ball->transform().SetPosition({-2.f, 0.f, 8.f});
    ball->transform().SetLocalScale(glm::vec3(0.15f));
    glm::vec3 centre = At(ScreenX(-2.f / 8.f), kH / 2);
    EXPECT_EQ(_renderer.LastStats().culled, 2) << "the speck joins the far box";
    ExpectColour(centre, {0, 1, 0}, "a small ball keeps its colour");
}

TEST_F(RendererFog, WithoutFogFarThingsKeepTheirColourUnderAGradedSky) {
    sf::RenderSettings::Fog.enabled = false;
    sf::RenderSettings::SkyTop = {0.f, 0.f, 1.f, 1.f};
    sf::RenderSettings::SkyHorizon = {1.f, 1.f, 1.f, 1.f};
    Box(0.5f, 80.f, {1, 0, 0, 1});
    ExpectColour(At(ScreenX(0.5f), kH / 2), {1, 0, 0}, "no fog, no fade");
    glm::vec3 high = At(kW / 2, 2), low = At(kW / 2, kH / 2 + 2);
    EXPECT_LT(high.x, low.x - 0.2f) << "the sky turns from the horizon's white towards the top's blue";
}

}  // namespace
