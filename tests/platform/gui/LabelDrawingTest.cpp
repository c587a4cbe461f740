// Labels of the retained UI drawn on a real GL context and read back: a line lands where its
// alignment puts it with its shadow just below and right of it, and a label whose text, size,
// alignment, colour or box changed is drawn exactly as a drawer seeing it for the first time
// would draw it (its kept glyph quads never show a stale label).

#include "GuiFixture.h"
#include "PrivateDisplay.h"

#include "platform/gui/GuiDrawer.h"
#include "platform/gui/ImGuiLayer.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using sf::json;

class LabelDrawing : public sftest::GuiTest {
protected:
    static void SetUpTestSuite() { sftest::PrivateDisplay::Start(); }
    static void TearDownTestSuite() { sftest::PrivateDisplay::Stop(); }

    void SetUp() override {
        GuiTest::SetUp();
        std::string err;
        if (!sftest::PrivateDisplay::OpenWindow(_window, kW, kH, err) || !_layer.Init(_window.Handle(), _window.Context(), err))
            GTEST_SKIP() << "no GL 3.3 window: " << err;
        if (!_layer.Text()) GTEST_SKIP() << "no DejaVu fonts";
        sf::Input::SetScreenSize(kW, kH);
        _drawer = std::make_unique<sf::GuiDrawer>(_layer);
    }
    void TearDown() override {
        _drawer.reset();
        GuiTest::TearDown();
    }

    // One label on a canvas whose reference size is the window's, so canvas units are pixels.
    sf::Text* Label(const std::string& text, int size, const std::string& alignment, glm::vec2 topLeft, glm::vec2 box) {
        json label = {{"name", "Label"},
                      {"components",
                       {{{"type", "RectTransform"}, {"_anchorMin", {0, 0}}, {"_anchorMax", {0, 0}}, {"_pivot", {0, 0}},
                         {"_sizeDelta", {box.x, box.y}}, {"_anchoredPosition", {topLeft.x, topLeft.y}}},
                        {{"type", "Text"}, {"_text", text}, {"_fontSize", size}, {"_alignment", alignment}}}}};
        json canvas = {{"name", "UI"}, {"components", {{{"type", "Canvas"}, {"_referenceResolution", {kW, kH}}}}}, {"children", {label}}};
        if (_ui) sf::SceneManager::Destroy(_ui);
        _ui = Place(canvas);
        Frames(1);
        return _ui->transform().Find("Label")->gameObject()->GetComponent<sf::Text>();
    }

    // Draws a frame over mid grey and reads it back, top-left origin, RGB.
    std::vector<unsigned char> Draw() {
        Frames(1);
        glViewport(0, 0, kW, kH);
        glClearColor(0.5f, 0.5f, 0.5f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        _layer.Frame(kW, kH);
        std::vector<unsigned char> rgba(size_t(kW) * kH * 4), rgb;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int y = kH - 1; y >= 0; --y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c) rgb.push_back(rgba[(size_t(y) * kW + size_t(x)) * 4 + size_t(c)]);
        return rgb;
    }
    struct Box {
        int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
        void Add(int x, int y) {
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        bool Empty() const { return x1 < 0; }
    };
    // Pixels at least this much brighter (the white text) or darker (its shadow) than the grey.
    static Box Where(const std::vector<unsigned char>& rgb, bool brighter) {
        Box b;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                int v = rgb[(size_t(y) * kW + size_t(x)) * 3 + 1];
                if (brighter ? v > 200 : v < 90) b.Add(x, y);
            }
        return b;
    }

    static constexpr int kW = 320, kH = 180;
    sf::Window _window;
    sf::ImGuiLayer _layer;
    std::unique_ptr<sf::GuiDrawer> _drawer;
    sf::GameObject* _ui = nullptr;
};

TEST_F(LabelDrawing, TheLineSitsWhereItsAlignmentPutsItWithItsShadowBelowRight) {
    // A 240 x 120 box at (40, 30); the text is 24 px high, its capitals about 15, with the
    // baseline about 19 below the line's top and a line 1.15 times the size.
    struct Case {
        const char* alignment;
        bool left;    // which side is checked: the text's left edge, or its right
        int x;        // where that edge is
        bool top;     // and the top of the capitals, or their foot on the baseline
        int y;
    } cases[] = {
        {"UpperLeft", true, 42, true, 34},
        {"LowerRight", false, 278, false, 141},
    };
    for (const auto& c : cases) {
        Label("HUD", 24, c.alignment, {40, 30}, {240, 120});
        const auto rgb = Draw();
        const Box text = Where(rgb, true), shadow = Where(rgb, false);
        ASSERT_FALSE(text.Empty()) << c.alignment;
        EXPECT_NEAR(c.left ? text.x0 : text.x1, c.x, 2) << c.alignment;
        EXPECT_NEAR(c.top ? text.y0 : text.y1, c.y, 2) << c.alignment;
        ASSERT_FALSE(shadow.Empty()) << c.alignment << ": the shadow is drawn";
        EXPECT_GT(shadow.x1, text.x1) << c.alignment << ": it reaches past the text to the right";
        EXPECT_GT(shadow.y1, text.y1) << c.alignment << ": and below it";
        EXPECT_LE(shadow.x1 - text.x1, 3) << c.alignment;
        EXPECT_GE(shadow.x0, text.x0) << c.alignment << ": and nothing of it shows to the left";
    }
    // Centred: the middle of the text is the middle of the box, within a pixel or two.
    Label("HUD", 24, "MiddleCenter", {40, 30}, {240, 120});
    const Box text = Where(Draw(), true);
    EXPECT_NEAR((text.x0 + text.x1) * 0.5, 160.0, 2.5);
    EXPECT_NEAR((text.y0 + text.y1) * 0.5, 90.0, 4.0);
}

TEST_F(LabelDrawing, AChangedLabelIsDrawnAsAFreshDrawerDrawsIt) {
    struct Case {
        const char* what;
        std::function<void(sf::Text&)> change;
    } cases[] = {
        {"text", [](sf::Text& t) { t.SetText("SCORE 99"); }},
        {"size", [](sf::Text& t) { t.SetFontSize(30); }},
        {"alignment", [](sf::Text& t) { t.SetAlignment(sf::TextAlignment::LowerRight); }},
        {"colour", [](sf::Text& t) { t.SetColor({1.f, 0.2f, 0.1f, 1.f}); }},
        {"box moved", [](sf::Text& t) { t.GetComponent<sf::RectTransform>()->SetAnchoredPosition({70, 55}); }},
        {"box resized", [](sf::Text& t) { t.GetComponent<sf::RectTransform>()->SetSizeDelta({120, 60}); }},
        {"second line", [](sf::Text& t) { t.SetText("SCORE 12\nBEST 40"); }},
    };
    for (const auto& c : cases) {
        sf::Text* label = Label("SCORE 12", 20, "MiddleCenter", {40, 30}, {240, 120});
        const auto before = Draw();
        Draw();  // drawn twice: the kept layout is in use
        c.change(*label);
        const auto changed = Draw();
        EXPECT_TRUE(changed != before) << c.what << ": the change shows";
        _drawer = std::make_unique<sf::GuiDrawer>(_layer);
        EXPECT_TRUE(Draw() == changed) << c.what << ": as a fresh drawer draws it";
    }
}

}  // namespace
