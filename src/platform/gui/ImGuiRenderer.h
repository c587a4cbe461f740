#pragma once
// ImGuiRenderer: draws Dear ImGui's draw lists with OpenGL 3.3. Most of the game's interface is
// flat shapes, which ImGui textures with the one white texel of its font atlas; sampling that
// large atlas for every pixel of every panel is what a software rasteriser pays most for, so
// triangles that only ever touch the white texel are drawn with an untextured program, and only
// text goes through the (single-channel) atlas. Order within a list is kept, so blending stays
// exactly as ImGui meant.

#include <cstdint>
#include <string>

struct ImDrawData;

namespace sf {

class ImGuiRenderer {
public:
    ImGuiRenderer() = default;
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    /// Compiles the programs and uploads the current ImGui context's font atlas.
    bool Init(std::string& error);
    void Render(const ImDrawData* data);

private:
    unsigned _textured = 0, _solid = 0;
    int _texturedProj = -1, _solidProj = -1;
    unsigned _fontTexture = 0, _vao = 0, _vbo = 0, _ibo = 0;
};

}  // namespace sf
