// Rounded boxes and circles of the UI on a real GL context, read back from the framebuffer: the
// outline is where it should be, smoothed over about a pixel, for round buttons, panels and thin
// bars alike.

#include "PrivateDisplay.h"

#include "platform/gui/ImGuiLayer.h"
#include "platform/gui/ImGuiRenderer.h"


#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

class RoundedBoxDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sftest::PrivateDisplay::Start(); }
    static void TearDownTestSuite() { sftest::PrivateDisplay::Stop(); }

    void SetUp() override {
        std::string err;
        if (!sftest::PrivateDisplay::OpenWindow(_window, kW, kH, err) ||
            !_layer.Init(_window.Handle(), _window.Context(), err))
            GTEST_SKIP() << "no GL 3.3 window: " << err;
    }

    // Draws the boxes (min x, min y, max x, max y, rounding; all green) over black and reads the
    // frame back, top-left origin, green channel 0..1.
    void Draw(const std::vector<std::array<float, 5>>& boxes) {
        int id = _layer.AddDrawer([&](int, int) {
            for (auto& b : boxes)
                sf::ImGuiRenderer::AddRoundedBox(ImGui::GetBackgroundDrawList(), {b[0], b[1]}, {b[2], b[3]}, b[4],
                                                 IM_COL32(0, 255, 0, 255));
        });
        glViewport(0, 0, _window.Width(), _window.Height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        _layer.Frame(_window.Width(), _window.Height());
        _layer.RemoveDrawer(id);
        _pixels.assign(size_t(kW) * kH * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
    }
    float Green(int x, int y) const { return float(_pixels[(size_t(kH - 1 - y) * kW + size_t(x)) * 4 + 1]) / 255.f; }

    static constexpr int kW = 320, kH = 180;
    sf::Window _window;
    sf::ImGuiLayer _layer;
    std::vector<unsigned char> _pixels;
};

TEST_F(RoundedBoxDrawing, CirclesAreRoundAndSmoothAtTheirEdge) {
    // A circle of radius 40 about (80.5, 90.5): a square box rounded by half its side.
    Draw({{40.5f, 50.5f, 120.5f, 130.5f, 40.f}});
    EXPECT_GT(Green(80, 90), 0.98f) << "centre";
    EXPECT_GT(Green(80 + 37, 90), 0.98f) << "just inside the right edge";
    EXPECT_LT(Green(80 + 42, 90), 0.02f) << "just outside the right edge";
    EXPECT_LT(Green(80 - 34, 90 - 34), 0.02f) << "the box's corner is outside the circle";
    EXPECT_GT(Green(80 - 26, 90 - 26), 0.98f) << "the same diagonal inside the circle";
    // Along the diagonal the edge falls across pixels at all sorts of distances: some are part
    // covered, and coverage only falls outwards.
    int partial = 0;
    float last = 1.f;
    for (int k = 24; k <= 32; ++k) {
        float g = Green(80 + k, 90 + k);
        if (g > 0.1f && g < 0.9f) ++partial;
        EXPECT_LE(g, last + 0.02f) << "coverage falls outwards at " << k;
        last = g;
    }
    EXPECT_GE(partial, 1) << "the edge is smoothed";
}

TEST_F(RoundedBoxDrawing, RoundedPanelsAndThinBarsKeepTheirShape) {
    Draw({
        {160.f, 40.f, 300.f, 140.f, 20.f},  // a panel with 20-pixel corners
        {4.f, 160.f, 316.f, 166.f, 1.f},    // a long bar 6 pixels high with barely rounded ends
        {10.f, 10.f, 30.f, 30.f, 50.f},     // rounding beyond half the side: a circle
    });
    EXPECT_GT(Green(230, 90), 0.98f) << "panel middle";
    EXPECT_GT(Green(230, 41), 0.98f) << "straight top edge, a pixel in";
    EXPECT_LT(Green(230, 38), 0.02f) << "above the top edge";
    EXPECT_LT(Green(161, 41), 0.02f) << "the rounded-off corner";
    EXPECT_GT(Green(166, 46), 0.98f) << "inside the corner's curve";
    for (int x : {8, 160, 312}) EXPECT_GT(Green(x, 163), 0.98f) << "bar at " << x;
    EXPECT_LT(Green(160, 168), 0.02f) << "below the bar";
    EXPECT_GT(Green(20, 20), 0.98f) << "small circle centre";
    EXPECT_LT(Green(11, 11), 0.02f) << "small circle's box corner";
}

}  // namespace
