#pragma once
// ImGuiRenderer: draws Dear ImGui's draw lists with OpenGL 3.3. Most of the game's interface is
// flat shapes, which ImGui textures with the one white texel of its font atlas; sampling that
// large atlas for every pixel of every panel is what a software rasteriser pays most for, so
// triangles that only ever touch the white texel are drawn with an untextured program, and only
// text goes through the (single-channel) atlas. Order within a list is kept, so blending stays
// exactly as ImGui meant.
//
// Rounded boxes and circles do not go through ImGui's own tessellation, whose anti-aliased edge
// is a band of one-pixel-wide slivers around a fan of more slivers. AddRoundedBox writes four
// quads instead, one per quarter, whose uv carries the distance-field coordinates of the outline
// (marked by lying far outside the atlas); their pixels measure their own distance to the edge,
// which smooths it exactly at any size.
//
// Labels come as quads on the game's own glyph image (TextAtlas), which carries each glyph's
// coverage and its shadow's in two channels and is read texel for pixel: one program blends
// both in one pass.

#include <cstdint>
#include <string>

struct ImDrawData;
struct ImDrawList;
struct ImVec2;

namespace sf {

class TextAtlas;

class ImGuiRenderer {
public:
    ImGuiRenderer() = default;
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    /// Compiles the programs and uploads the current ImGui context's font atlas.
    bool Init(std::string& error);
    /// Draws the lists; glyphs new in the atlas since the last frame are uploaded first.
    void Render(const ImDrawData* data, TextAtlas* text = nullptr);
    /// The texture draw commands name for quads laid out on the TextAtlas.
    unsigned TextTexture() const { return _textTexture; }

    /// A filled box from min to max (window points) with corners rounded by the given radius (at
    /// most half the shorter side, which makes a circle of a square), in ImGui's packed colour.
    static void AddRoundedBox(ImDrawList* list, const ImVec2& min, const ImVec2& max, float rounding, uint32_t color);

private:
    void UploadText(TextAtlas& text);

    unsigned _box = 0;
    int _boxProj = -1;
    unsigned _text = 0;
    int _textProj = -1;
    unsigned _textTexture = 0;
    int _textWidth = 0, _textHeight = 0;

    unsigned _textured = 0, _solid = 0;
    int _texturedProj = -1, _solidProj = -1;
    unsigned _fontTexture = 0, _vao = 0, _vbo = 0, _ibo = 0;
};

}  // namespace sf
