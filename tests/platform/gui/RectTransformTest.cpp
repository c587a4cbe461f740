/*
 * Checks where anchored elements land on the screen and how the canvas chooses its scale. Build
 * places one small UI whose expected rectangles can be worked out by hand, and ScreenRect reads an
 * element's final position by its path. The tests vary the screen size, the match factor, the
 * expand mode and the slider value, and compare the results with those figures.
 */
#include "GuiFixture.h"

#include "platform/gui/Canvas.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Slider.h"

#include <cmath>

namespace {

using sf::json;

class RectLayout : public sftest::GuiTest {
protected:
    // A top bar stretched across the screen with 20-unit margins, its fill over the left half,
    // and a fire button pinned 50 units in from the bottom right corner.
    sf::GameObject* Build(float match) {
        // No reference resolution is given, so the expected figures rest on the canvas's default
        // of 1920 x 1080. Y grows downwards from the top: the bar is 1920 - 40 = 1880 wide, and
        // the button's left edge is 1920 - 50 - 200 = 1670.
        json ui = json::parse(R"({
          "name": "UI",
          "components": [{"type": "Canvas"}],
          "children": [
            {"name": "Bar",
             "components": [
               {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 0], "_pivot": [0.5, 0],
                "_sizeDelta": [-40, 100], "_anchoredPosition": [0, 20]},
               {"type": "Slider", "_value": 0.5, "_fillRect": {"ref": "Bar/Fill"}}],
             "children": [
               {"name": "Fill",
                "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
                                "_pivot": [0, 0], "_sizeDelta": [0, 0]}]}]},
            {"name": "Fire",
             "components": [{"type": "RectTransform", "_anchorMin": [1, 1], "_anchorMax": [1, 1], "_pivot": [1, 1],
                             "_sizeDelta": [200, 200], "_anchoredPosition": [-50, -50]}]}]})");
        // Relies on the Canvas being the root's first component.
        ui["components"][0]["_matchWidthOrHeight"] = match;
        return Place(ui);
    }
    sf::Rect ScreenRect(sf::GameObject* root, const std::string& path) {
        sf::Rect r;
        // Find's result is dereferenced at once, so the path must name an element that exists
        // under the root.
        EXPECT_TRUE(sf::RectTransform::ScreenRectOf(*root->transform().Find(path)->gameObject(), r)) << path;
        return r;
    }
};

TEST_F(RectLayout, AnchorsAndCanvasScalingPlaceElementsOnScreen) {
    const float third = 1.f / 3.f;
    struct Case {
        int w, h;
        float match;
        sf::Rect bar, fill, fire;
    } cases[] = {
        // The reference screen: canvas units are pixels.
        {1920, 1080, 1.f, {{20, 20}, {1880, 100}}, {{20, 20}, {940, 100}}, {{1670, 830}, {200, 200}}},
        // Smaller, same shape: everything at 2/3.
        {1280, 720, 1.f, {{20 * 2 * third, 20 * 2 * third}, {1880 * 2 * third, 100 * 2 * third}},
         {{20 * 2 * third, 20 * 2 * third}, {940 * 2 * third, 100 * 2 * third}}, {{1670 * 2 * third, 830 * 2 * third}, {200 * 2 * third, 200 * 2 * third}}},
        // Wider, scaled by height: unscaled, the bar stretches and the button keeps to its corner.
        {2560, 1080, 1.f, {{20, 20}, {2520, 100}}, {{20, 20}, {1260, 100}}, {{2310, 830}, {200, 200}}},
        // Wider, scaled by width: 4/3, and the canvas is 1920 x 810 units.
        {2560, 1080, 0.f, {{20 * 4 * third, 20 * 4 * third}, {1880 * 4 * third, 100 * 4 * third}},
         {{20 * 4 * third, 20 * 4 * third}, {940 * 4 * third, 100 * 4 * third}}, {{1670 * 4 * third, 560 * 4 * third}, {200 * 4 * third, 200 * 4 * third}}},
    };
    // In the last case the scale is 2560 / 1920 = 4/3, which leaves 1080 / (4/3) = 810 units of
    // height, so the button's top is at 810 - 50 - 200 = 560 units before scaling.
    for (auto& c : cases) {
        sf::Input::SetScreenSize(c.w, c.h);
        auto* root = Build(c.match);
        std::string at = std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
        ExpectRect(ScreenRect(root, "Bar"), c.bar, "bar at " + at);
        ExpectRect(ScreenRect(root, "Bar/Fill"), c.fill, "fill at " + at);
        ExpectRect(ScreenRect(root, "Fire"), c.fire, "fire at " + at);
        // Every case builds its own canvas, so the old one is destroyed and a frame run before the
        // next is placed.
        sf::SceneManager::Destroy(root);
        Frames(1);
    }
}

TEST_F(RectLayout, MatchFactorBlendsWidthAndHeightInLogSpace) {
    sf::Input::SetScreenSize(3840, 1080);  // twice as wide as the reference, as high
    auto* canvas = Build(0.5f)->GetComponent<sf::Canvas>();
    // The width ratio is 2 and the height ratio 1; halfway between their logarithms is 2^0.5,
    // about 1.414, where a plain average would give 1.5.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(2.f), 1e-4f);
    canvas->SetMatchWidthOrHeight(7.f);  // out of range: treated as 1
    // With the factor held to 1 only the height ratio counts, 1080 / 1080. Used as it stands, 7
    // would give 2^-6.
    EXPECT_NEAR(canvas->ScaleFactor(), 1.f, 1e-6f);
}

TEST_F(RectLayout, AnExpandingCanvasKeepsTheWholeReferenceOnTheScreen) {
    struct Case {
        int w, h;
        float scale;  // the smaller of the two ratios to 1920 x 1080
    } cases[] = {{1920, 1080, 1.f}, {1280, 720, 2.f / 3.f}, {1024, 768, 1024.f / 1920.f}, {3840, 1080, 1.f}, {720, 1280, 0.375f}};
    for (auto& c : cases) {
        sf::Input::SetScreenSize(c.w, c.h);
        auto* root = Build(1.f);
        auto* canvas = root->GetComponent<sf::Canvas>();
        // Build's match of 1 would scale by height alone; expanding has to override it. At 1024 x
        // 768 the height ratio 0.711 would leave only 1440 units of width, while the smaller ratio
        // 0.533 gives 1920 x 1440.
        canvas->SetExpand(true);
        std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << at;
        EXPECT_GE(canvas->Size().x, 1920.f - 0.01f) << at << ": the reference's width fits";
        EXPECT_GE(canvas->Size().y, 1080.f - 0.01f) << at << ": the reference's height fits";
        sf::SceneManager::Destroy(root);
        Frames(1);
    }
}

TEST_F(RectLayout, SliderFillFollowsClampedValue) {
    auto* root = Build(1.f);
    auto* slider = root->transform().Find("Bar")->gameObject()->GetComponent<sf::Slider>();
    struct Case {
        float value, shown, fillWidth;
    } cases[] = {{0.25f, 0.25f, 470.f}, {1.7f, 1.f, 1880.f}, {-0.2f, 0.f, 0.f}, {NAN, 0.f, 0.f}};
    for (auto& c : cases) {
        // The fill is measured right after the value is set, with no frame run between, so the new
        // width must show at once: 0.25 * 1880 = 470. NaN compares false with every number and can
        // slip through an ordinary range check, yet it must read as 0.
        slider->SetValue(c.value);
        EXPECT_EQ(slider->Value(), c.shown) << c.value;
        EXPECT_NEAR(ScreenRect(root, "Bar/Fill").size.x, c.fillWidth, 0.01f) << c.value;
    }
}

TEST_F(RectLayout, ObjectsOffCanvasHaveNoScreenRect) {
    auto* loose = sf::SceneManager::CreateGameObject("Loose");
    loose->AddComponent<sf::RectTransform>();
    sf::Rect r;
    // The object does have a RectTransform; what it lacks is a Canvas above it. Callers have to
    // check the result before using the rectangle.
    EXPECT_FALSE(sf::RectTransform::ScreenRectOf(*loose, r));
}

}  // namespace
