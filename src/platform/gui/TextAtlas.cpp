/*
 * Rasterises glyphs on demand with stb_truetype and packs them into a two-channel image.
 * LayoutLine decodes UTF-8, asks GlyphFor for each cell and appends quads; on a cache miss
 * GlyphFor draws the glyph where Place finds room. Load must succeed first, as both line functions
 * return 0 until then. When no room is left, Clear empties image and cache together and raises the
 * generation, since quads laid out earlier then point at nothing.
 */
#include "platform/gui/TextAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace sf {
namespace {

// Both line functions clamp to this, which also keeps the size well inside the bits GlyphFor gives
// it in its key.
constexpr int kLargestPixels = 400;

stbtt_fontinfo* Info(void* p) { return static_cast<stbtt_fontinfo*>(p); }

// One code point from UTF-8; a byte that starts nothing, or a character cut short, reads as one
// U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    // Needs i below s.size(), and moves it by at least one byte, so a loop over any input ends.
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    const int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits: for C3 A9 that is 3, and 3 << 6 | 0x29 gives E9.
    uint32_t cp = b & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call starts on it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// The face's glyph for a code point, or its question mark for one it does not have.
int GlyphIndex(const stbtt_fontinfo* info, uint32_t cp) {
    int g = stbtt_FindGlyphIndex(info, int(cp));
    return g != 0 ? g : stbtt_FindGlyphIndex(info, '?');
}

}  // namespace

TextAtlas::TextAtlas() {
    _pixels.assign(size_t(_width) * size_t(_height) * 2, 0);
    _dirty = {0, _height};
}

TextAtlas::~TextAtlas() {
    for (auto& f : _faces) delete Info(f.info);
}

std::string TextAtlas::FontFile(bool bold) {
    const std::string f = std::string("/usr/share/fonts/truetype/dejavu/") + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    return std::filesystem::exists(f) ? f : std::string();
}

bool TextAtlas::Load(std::string& error) {
    for (int bold = 0; bold < 2; ++bold) {
        Face& face = _faces[bold];
        const std::string file = FontFile(bold != 0);
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto* info = new stbtt_fontinfo{};
        if (file.empty() || data.empty() || !stbtt_InitFont(info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
            delete info;
            if (bold == 0) {
                error = file.empty() ? "the DejaVu Sans font is not installed" : "cannot read the font " + file;
                return false;
            }
            continue;  // bold falls back to regular
        }
        // A face is filled only after its font parses; Loaded relies on this, as it tests the
        // regular face's data.
        face.data = std::move(data);
        // stbtt keeps a pointer into the data; the vector's buffer did not move with it.
        stbtt_InitFont(info, face.data.data(), stbtt_GetFontOffsetForIndex(face.data.data(), 0));
        face.info = info;
    }
    return true;
}

const TextAtlas::Face& TextAtlas::FaceFor(bool bold) const { return bold && _faces[1].info ? _faces[1] : _faces[0]; }

// 14 pixels give 0.84, rounded to 1, and 40 give 2.4, rounded to 2; the minimum of 1 keeps a
// shadow at tiny sizes.
int TextAtlas::ShadowOffset(int pixels) { return std::max(1, int(std::lround(float(pixels) * 0.06f))); }

// Reserves a cell on the current shelf, or on a new one below when the row is full. The outputs
// are set only on success, but a failed call may already have moved the shelf and grown the image.
bool TextAtlas::Place(int w, int h, int& x, int& y) {
    if (w > _width || h > kMaxHeight) return false;
    if (_shelfX + w > _width) {
        _shelfY += _shelfH;
        _shelfX = 0;
        _shelfH = 0;
    }
    while (_shelfY + h > _height) {
        if (_height * 2 > kMaxHeight) return false;
        // Rows are whole, so a taller image keeps every texel where it was.
        _height *= 2;
        _pixels.resize(size_t(_width) * size_t(_height) * 2, 0);
        _dirty = {0, _height};
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w;
    // A taller cell raises the whole row, so the next shelf starts below every cell in this one.
    _shelfH = std::max(_shelfH, h);
    return true;
}

void TextAtlas::Clear() {
    _glyphs.clear();
    std::fill(_pixels.begin(), _pixels.end(), 0);
    _shelfX = _shelfY = _shelfH = 0;
    _dirty = {0, _height};
    ++_generation;
}

void TextAtlas::Trim() {
    // A smaller image can still grow, so only one at full height is cleared, once its current
    // shelf starts below row 1536 of 2048.
    if (_height * 2 > kMaxHeight && _shelfY > _height * 3 / 4) Clear();
}

TextAtlas::DirtyRows TextAtlas::TakeDirty() {
    DirtyRows d = _dirty;
    _dirty = {};
    return d;
}

// The reference holds until the next Clear: an unordered_map keeps its elements in place when it
// rehashes.
const TextAtlas::Glyph& TextAtlas::GlyphFor(bool bold, int pixels, uint32_t codepoint) {
    const Face& face = FaceFor(bold);
    const bool boldFace = &face == &_faces[1];
    // Bit 63 is the face, the 31 bits below it the size, the low 32 the code point. The face
    // actually used is keyed, so bold text without a bold font shares the regular glyphs.
    const uint64_t key = (uint64_t(boldFace) << 63) | (uint64_t(pixels) << 32) | codepoint;
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;

    const stbtt_fontinfo* info = Info(face.info);
    const float scale = stbtt_ScaleForPixelHeight(info, float(pixels));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    const int g = GlyphIndex(info, codepoint);
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info, g, &advance, &lsb);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, g, scale, scale, &x0, &y0, &x1, &y1);

    Glyph glyph;
    glyph.advance = float(advance) * scale;
    const int w = x1 - x0, h = y1 - y0;
    // A glyph with no pixels, such as a space, is cached with its advance alone and takes no room.
    if (w > 0 && h > 0) {
        const int off = ShadowOffset(pixels);
        const int cw = w + off, ch = h + off;
        int px = 0, py = 0;
        // One empty texel between cells keeps neighbours apart.
        if (!Place(cw + 1, ch + 1, px, py)) {
            Clear();
            // Cached without a cell, so the line still advances past it and a repeat finds the
            // entry instead of clearing the image again.
            if (!Place(cw + 1, ch + 1, px, py)) return _glyphs[key] = glyph;  // larger than the whole image
        }
        _scratch.assign(size_t(w) * size_t(h), 0);
        stbtt_MakeGlyphBitmap(info, _scratch.data(), w, h, w, scale, scale, g);
        for (int cy = 0; cy < ch; ++cy) {
            uint8_t* row = &_pixels[(size_t(py + cy) * size_t(_width) + size_t(px)) * 2];
            for (int cx = 0; cx < cw; ++cx) {
                // Both channels come from one bitmap. A 10 by 12 glyph with a shadow of 1 fills an
                // 11 by 13 cell, whose last column and row can hold only shadow.
                const bool inGlyph = cx < w && cy < h;
                const bool inShadow = cx >= off && cy >= off;
                row[cx * 2] = inGlyph ? _scratch[size_t(cy) * size_t(w) + size_t(cx)] : 0;
                row[cx * 2 + 1] = inShadow ? _scratch[size_t(cy - off) * size_t(w) + size_t(cx - off)] : 0;
            }
        }
        // An empty range is replaced, not merged: its y0 of 0 would mark all rows from the top as
        // changed.
        _dirty.y0 = _dirty.y1 > _dirty.y0 ? std::min(_dirty.y0, py) : py;
        _dirty.y1 = std::max(_dirty.y1, py + ch);
        glyph.x = px;
        glyph.y = py;
        glyph.w = cw;
        glyph.h = ch;
        glyph.left = x0;
        // y0 counts from the baseline and is negative above it; a scaled ascent of 13 and a y0 of
        // -10 put the cell 3 below the line's top.
        glyph.top = int(std::lround(float(ascent) * scale)) + y0;
    }
    return _glyphs[key] = glyph;
}

float TextAtlas::LayoutLine(std::string_view utf8, int pixels, bool bold, float x, float y, std::vector<Quad>& out) {
    if (!Loaded() || utf8.empty()) return 0.f;
    pixels = std::clamp(pixels, 1, kLargestPixels);
    const stbtt_fontinfo* info = Info(FaceFor(bold).info);
    const float scale = stbtt_ScaleForPixelHeight(info, float(pixels));
    const float top = std::round(y);
    // The pen keeps its fraction and only the drawn position is rounded, so rounding errors do not
    // add up along the line.
    float pen = x;
    int previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodepoint(utf8, i);
        const int g = GlyphIndex(info, cp);
        if (previous) pen += float(stbtt_GetGlyphKernAdvance(info, previous, g)) * scale;
        previous = g;
        const Glyph& glyph = GlyphFor(bold, pixels, cp);
        if (glyph.w > 0) {
            const float gx = std::round(pen) + float(glyph.left), gy = top + float(glyph.top);
            out.push_back({gx, gy, gx + float(glyph.w), gy + float(glyph.h), float(glyph.x), float(glyph.y),
                           float(glyph.x + glyph.w), float(glyph.y + glyph.h)});
        }
        pen += glyph.advance;
    }
    return pen - x;
}

// Must match LayoutLine's clamp, kerning and advances step for step, or measured and laid-out
// widths drift apart.
float TextAtlas::LineWidth(std::string_view utf8, int pixels, bool bold) {
    if (!Loaded() || utf8.empty()) return 0.f;
    pixels = std::clamp(pixels, 1, kLargestPixels);
    const stbtt_fontinfo* info = Info(FaceFor(bold).info);
    const float scale = stbtt_ScaleForPixelHeight(info, float(pixels));
    float width = 0.f;
    int previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        const int g = GlyphIndex(info, NextCodepoint(utf8, i));
        if (previous) width += float(stbtt_GetGlyphKernAdvance(info, previous, g)) * scale;
        previous = g;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(info, g, &advance, &lsb);
        width += float(advance) * scale;
    }
    return width;
}

}  // namespace sf
