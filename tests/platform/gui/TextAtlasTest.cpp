// The glyph atlas on its own: lines laid out from the installed DejaVu faces, glyph cells that
// never overlap however many sizes are asked for, and a full image cleared rather than overrun.

#include "platform/gui/TextAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!atlas.Load(error)) GTEST_SKIP() << error;
    }
    sf::TextAtlas atlas;
};

TEST_F(TextAtlasTest, LinesAreLaidOutInWholePixelsAndMatchTheirMeasuredWidth) {
    struct Case {
        std::string text;
        size_t glyphs;  // quads: spaces have none
    } cases[] = {
        {"SCORE 12", 7},
        {"Kill 0/2 Velociraptors", 20},
        {"caf\xC3\xA9 \xE2\x80\x94 ok", 7},   // two- and three-byte characters
        {"cut \xE2\x80", 4},                  // a character cut short reads as one replacement glyph
        {"\xFF\xFE", 2},                       // bytes that start nothing
    };
    for (const auto& c : cases) {
        for (int px : {9, 18, 27, 54}) {
            std::vector<sf::TextAtlas::Quad> quads;
            const float width = atlas.LayoutLine(c.text, px, px >= 30, 10.25f, 4.5f, quads);
            EXPECT_FLOAT_EQ(width, atlas.LineWidth(c.text, px, px >= 30)) << c.text << " at " << px;
            ASSERT_EQ(quads.size(), c.glyphs) << c.text << " at " << px;
            float lastX = -1e9f;
            for (const auto& q : quads) {
                // Whole pixels and as many texels as pixels: nearest sampling copies the glyph.
                EXPECT_EQ(q.x0, float(int(q.x0))) << c.text;
                EXPECT_EQ(q.y0, float(int(q.y0))) << c.text;
                EXPECT_EQ(q.x1 - q.x0, q.u1 - q.u0) << c.text;
                EXPECT_EQ(q.y1 - q.y0, q.v1 - q.v0) << c.text;
                EXPECT_GE(q.x0, lastX) << "glyphs run left to right in " << c.text;
                lastX = q.x0;
                EXPECT_LE(q.u1, float(atlas.Width()));
                EXPECT_LE(q.v1, float(atlas.Height()));
            }
            // The line sits inside its height (plus the shadow) below the top it was given.
            EXPECT_GE(quads.front().y0, 4.f) << c.text;
            EXPECT_LE(quads.back().y1, 5.f + float(px) * 1.15f + float(sf::TextAtlas::ShadowOffset(px)) + 1.f) << c.text;
        }
    }
    // A larger size is a wider line; bold is wider than regular.
    EXPECT_GT(atlas.LineWidth("HEALTH", 30, false), atlas.LineWidth("HEALTH", 20, false) * 1.4f);
    EXPECT_GT(atlas.LineWidth("HEALTH", 30, true), atlas.LineWidth("HEALTH", 30, false));
}

TEST_F(TextAtlasTest, GlyphCellsNeverOverlapAndCarryGlyphAndShadow) {
    std::vector<sf::TextAtlas::Quad> all;
    for (int px = 8; px <= 40; px += 4) atlas.LayoutLine("Wg#8", px, false, 0, 0, all);
    ASSERT_EQ(all.size(), 9u * 4u);
    const uint8_t* pixels = atlas.Pixels();
    const int w = atlas.Width();
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& a = all[i];
        for (size_t j = i + 1; j < all.size(); ++j) {
            const auto& b = all[j];
            const bool apart = a.u1 <= b.u0 || b.u1 <= a.u0 || a.v1 <= b.v0 || b.v1 <= a.v0;
            EXPECT_TRUE(apart) << "cells " << i << " and " << j << " overlap";
        }
        // Both channels hold something, and the shadow reaches one offset further right and down.
        int glyph = 0, shadowLastCol = 0;
        for (int y = int(a.v0); y < int(a.v1); ++y)
            for (int x = int(a.u0); x < int(a.u1); ++x) {
                glyph += pixels[(size_t(y) * size_t(w) + size_t(x)) * 2];
                if (x == int(a.u1) - 1) shadowLastCol += pixels[(size_t(y) * size_t(w) + size_t(x)) * 2 + 1];
            }
        EXPECT_GT(glyph, 0) << "cell " << i;
        EXPECT_GT(shadowLastCol, 0) << "cell " << i << ": the shadow fills the cell's last column";
    }
}

TEST_F(TextAtlasTest, AFullImageIsClearedAndLaysOutAgain) {
    const uint32_t first = atlas.Generation();
    std::vector<sf::TextAtlas::Quad> quads;
    // Every size up to the largest, until the image can grow no more.
    int px = 20;
    while (atlas.Generation() == first && px < 400) {
        quads.clear();
        atlas.LayoutLine("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", px++, true, 0, 0, quads);
    }
    EXPECT_NE(atlas.Generation(), first) << "the image filled up";
    EXPECT_EQ(atlas.Height(), sf::TextAtlas::kMaxHeight);
    // After the clear a line lays out into the image again, whole and within bounds.
    quads.clear();
    atlas.LayoutLine("Survived", 24, false, 0, 0, quads);
    ASSERT_EQ(quads.size(), 8u);
    for (const auto& q : quads) EXPECT_LE(q.v1, float(atlas.Height()));
    const auto dirty = atlas.TakeDirty();
    EXPECT_LT(dirty.y0, dirty.y1) << "the cleared image is uploaded again";
    EXPECT_EQ(atlas.TakeDirty().y1, 0) << "and only once";
}

}  // namespace
