#pragma once
// TextAtlas: the glyphs of the game's labels, rasterised one by one at the exact pixel size they
// are shown at and packed into one two-channel image: the glyph's coverage, and the coverage of
// its drop shadow (the same shape moved down and to the right). A label is then one quad per
// glyph that samples the image texel for pixel — crisp at every size, no filtering, and no second
// pass for the shadow, which on a software rasteriser halves what text costs.
//
// It knows nothing of GL: whoever draws uploads Pixels() (rows [dirty.y0, dirty.y1) changed since
// the last TakeDirty()) into an RG8 texture of Width() x Height(). Quads carry texel coordinates,
// so the image may grow without invalidating them; when it is full at its largest it is cleared
// and Generation() moves on, which tells holders of laid-out quads to lay them out again.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sf {

class TextAtlas {
public:
    /// One glyph's quad: pixels relative to the pen's line top, and texel coordinates.
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };
    struct DirtyRows {
        int y0 = 0, y1 = 0;
    };

    TextAtlas();
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    /// Reads the regular and bold faces; false with the reason when the regular one is missing
    /// (bold then falls back to regular).
    bool Load(std::string& error);
    bool Loaded() const { return !_faces[0].data.empty(); }
    /// The DejaVu file of the face, or an empty string when it is not installed.
    static std::string FontFile(bool bold);

    /// Appends the quads of one line of UTF-8 text at `pixels` high whose top-left is (x, y),
    /// and returns its advance width. Pen positions are whole pixels, so nearest sampling
    /// reproduces the rasterised glyph exactly.
    float LayoutLine(std::string_view utf8, int pixels, bool bold, float x, float y, std::vector<Quad>& out);
    /// The width LayoutLine would return, without rasterising anything.
    float LineWidth(std::string_view utf8, int pixels, bool bold);
    /// How far the shadow falls down and right of the glyph at this size, in pixels.
    static int ShadowOffset(int pixels);

    /// Drops every glyph when more than three quarters of the largest image is in use; call
    /// between frames, when no quads laid out this frame are waiting to be drawn.
    void Trim();

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Width() x Height() texels of two bytes: glyph coverage, shadow coverage.
    const uint8_t* Pixels() const { return _pixels.data(); }
    /// The rows changed since the last call (empty when none), and forgets them.
    DirtyRows TakeDirty();
    /// Moves on whenever the image is cleared and laid-out quads point at nothing.
    uint32_t Generation() const { return _generation; }

    static constexpr int kMaxHeight = 2048;

private:
    struct Face {
        std::vector<unsigned char> data;
        void* info = nullptr;  // stbtt_fontinfo
    };
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;  // the cell in the image, shadow included
        int left = 0, top = 0;           // the cell's corner from the pen on the line's top
        float advance = 0.f;
    };
    const Face& FaceFor(bool bold) const;
    const Glyph& GlyphFor(bool bold, int pixels, uint32_t codepoint);
    bool Place(int w, int h, int& x, int& y);
    void Clear();

    Face _faces[2];
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::vector<uint8_t> _pixels;
    std::vector<unsigned char> _scratch;
    int _width = 1024, _height = 512;
    // Shelf packing: glyphs fill rows left to right; a row is as tall as the first glyph in it.
    int _shelfX = 0, _shelfY = 0, _shelfH = 0;
    DirtyRows _dirty;
    uint32_t _generation = 1;
};

}  // namespace sf
