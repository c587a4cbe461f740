/*
 * Draws ImGui's lists with four small programs, choosing one for each run of triangles. Init comes
 * first, with a GL context and an ImGui context current: it links the programs, uploads the font
 * atlas and records the vertex layout. Render then uploads changed label glyphs, gives every
 * program the projection and goes through the commands in order. AddRoundedBox works earlier,
 * while a list is being built: it only writes vertices, which Render later recognises by their uv.
 */
#include "platform/gui/ImGuiRenderer.h"

#include "platform/gui/TextAtlas.h"
#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sf {
namespace {

// Shared by all four programs, so its outputs have to match the fragment shaders' inputs in name
// and in noperspective. The attribute locations are the ones Init sets up for ImDrawVert.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
// The projection is orthographic, so nothing needs perspective-correct interpolation, which
// costs the software rasteriser a division per pixel.
noperspective out vec2 vUv;
noperspective out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";
// The font atlas samples as (1, 1, 1, coverage) because of the swizzle set in Init, so only the
// vertex colour's alpha is scaled.
const char* kTextured = R"(#version 330 core
noperspective in vec2 vUv;
noperspective in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";
// Gives what kTextured would at the white texel, without the texture read.
const char* kSolid = R"(#version 330 core
noperspective in vec2 vUv;
noperspective in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// A glyph quad's uv are texel coordinates in the atlas, which is drawn one texel to a pixel: the
// texel is fetched, never filtered. Red is the glyph's coverage, green its shadow's; the text
// goes over its shadow (black at 150/255 of the label's alpha) in the one blend.
const char* kText = R"(#version 330 core
noperspective in vec2 vUv;
noperspective in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    vec2 c = texelFetch(uTexture, ivec2(vUv), 0).rg;
    float text = vColor.a * c.r;
    float shadow = vColor.a * 0.588 * c.g * (1.0 - text);
    float a = text + shadow;
    oColor = vec4(vColor.rgb * (text / max(a, 1e-6)), a);
}
)";

// Rounded-box vertices carry their distance-field coordinates (in corner radii) in uv, shifted by
// this much: far outside the atlas's 0..1 for any box up to 4,000 radii wide, and still fine
// enough in float for a sharp edge.
constexpr float kBoxUv = 4096.f;
// In these units the corner's radius is 1, so d is 0 on the outline and negative inside. fwidth
// gives a pixel's size in radii, 0.1 for a radius of 10 pixels. Coverage is 0.5 on the outline, 1
// from half a pixel inside (0.5 + 0.05 / 0.1) and 0 from half a pixel outside.
const char* kBox = R"(#version 330 core
noperspective in vec2 vUv;
noperspective in vec4 vColor;
out vec4 oColor;
void main() {
    vec2 q = vUv - 4096.0;  // kBoxUv
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 1.0;
    float pixel = max(fwidth(q.x), fwidth(q.y));
    oColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d / pixel, 0.0, 1.0));
}
)";

// A new texture, bound, clamped at its edges, filtered so.
GLuint NewTexture(GLint filter) {
    // Stays bound on return; Init relies on that for the swizzle and the upload.
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps: without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

void ImGuiRenderer::AddRoundedBox(ImDrawList* list, const ImVec2& min, const ImVec2& max, float rounding, uint32_t color) {
    // Besides skipping what cannot be seen, this keeps both halves above zero, and so r, which the
    // uv are divided by.
    if (max.x <= min.x || max.y <= min.y || (color >> IM_COL32_A_SHIFT) == 0) return;
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const ImVec2 half((max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f);
    // A 100 by 40 box with rounding 30 gets r = 20, half its shorter side.
    const float r = std::min(std::max(rounding, 1.f), std::min(half.x, half.y));
    // Room for the outer half of the smoothed edge, which the quads would otherwise cut off.
    const float margin = 1.f;
    list->PrimReserve(24, 16);
    // Read after PrimReserve, which may begin a new vertex offset when 16-bit indices run out and
    // set this index back to 0.
    const auto base = ImDrawIdx(list->_VtxCurrentIdx);
    int v = 0;
    for (int sy : {-1, 1})
        for (int sx : {-1, 1}) {
            const ImDrawIdx q = ImDrawIdx(base + v);
            for (int k = 0; k < 4; ++k) {
                const float fx = (k & 1) ? 1.f : 0.f, fy = (k & 2) ? 1.f : 0.f;  // 0 at the centre, 1 outside
                const ImVec2 pos(c.x + float(sx) * fx * (half.x + margin), c.y + float(sy) * fy * (half.y + margin));
                // For a 100 by 40 box with r = 10, x runs from (0 - 40) / 10 = -4 at the centre to
                // (51 - 40) / 10 = 1.1 at the margin, passing 1 on the box's side. The signs are
                // left out, so the four quarters mirror each other.
                const ImVec2 uv(kBoxUv + (fx * (half.x + margin) - (half.x - r)) / r, kBoxUv + (fy * (half.y + margin) - (half.y - r)) / r);
                list->_VtxWritePtr[0] = ImDrawVert{pos, uv, color};
                ++list->_VtxWritePtr;
                ++v;
            }
            // Two triangles sharing the diagonal from the centre to the outer corner. Mirrored
            // quarters wind the opposite way, which works because Render turns culling off.
            const ImDrawIdx idx[6] = {q, ImDrawIdx(q + 1), ImDrawIdx(q + 3), q, ImDrawIdx(q + 3), ImDrawIdx(q + 2)};
            for (ImDrawIdx i : idx) *list->_IdxWritePtr++ = i;
        }
    // PrimReserve leaves this to the writer; without it the next shape's indices would point at
    // these vertices.
    list->_VtxCurrentIdx += 16;
}

// Needs the GL context still current. Names that are 0 are skipped, so a renderer whose Init
// stopped half way can be destroyed too.
ImGuiRenderer::~ImGuiRenderer() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_fontTexture) glDeleteTextures(1, &_fontTexture);
    if (_textured) glDeleteProgram(_textured);
    if (_solid) glDeleteProgram(_solid);
    if (_box) glDeleteProgram(_box);
    if (_text) glDeleteProgram(_text);
    if (_textTexture) glDeleteTextures(1, &_textTexture);
}

bool ImGuiRenderer::Init(std::string& error) {
    // Each link is tried only when the one before gave a program, so a later link cannot overwrite
    // the first error. Programs already linked are left to the destructor.
    _textured = ShaderProgram::Link(kVertex, kTextured, error);
    _solid = _textured ? ShaderProgram::Link(kVertex, kSolid, error) : 0;
    _box = _solid ? ShaderProgram::Link(kVertex, kBox, error) : 0;
    _text = _box ? ShaderProgram::Link(kVertex, kText, error) : 0;
    if (!_text) return false;
    _textProj = glGetUniformLocation(_text, "uProj");
    glUseProgram(_text);
    // Unit 0 is the one Render makes active. The uniform goes to the program in use, hence
    // glUseProgram first.
    glUniform1i(glGetUniformLocation(_text, "uTexture"), 0);
    _texturedProj = glGetUniformLocation(_textured, "uProj");
    _solidProj = glGetUniformLocation(_solid, "uProj");
    _boxProj = glGetUniformLocation(_box, "uProj");
    glUseProgram(_textured);
    glUniform1i(glGetUniformLocation(_textured, "uTexture"), 0);
    glUseProgram(0);

    // The atlas as coverage only: a quarter of the memory of RGBA, read as white with alpha.
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    _fontTexture = NewTexture(GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Rows are packed at one byte a texel; with GL's default alignment of 4, a width not divisible
    // by 4 would be read askew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Has no storage yet: UploadText allocates it once the atlas's size differs from the initial 0
    // by 0.
    _textTexture = NewTexture(GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(ImTextureID(intptr_t(_fontTexture)));
    io.BackendRendererName = "stickfront-gl3";
    // Lets a list with 16-bit indices pass 65,536 vertices: commands then carry a VtxOffset, which
    // Render passes as the base vertex.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array remembers this binding, and each attribute pointer below captures the _vbo
    // bound at that moment.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), (void*)offsetof(ImDrawVert, pos));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), (void*)offsetof(ImDrawVert, uv));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), (void*)offsetof(ImDrawVert, col));
    glBindVertexArray(0);
    return true;
}

void ImGuiRenderer::UploadText(TextAtlas& text) {
    const TextAtlas::DirtyRows rows = text.TakeDirty();
    const bool resized = text.Width() != _textWidth || text.Height() != _textHeight;
    if (!resized && rows.y1 <= rows.y0) return;
    glBindTexture(GL_TEXTURE_2D, _textTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New storage loses the old content, so a changed size sends the whole image.
    if (resized) {
        _textWidth = text.Width();
        _textHeight = text.Height();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, _textWidth, _textHeight, 0, GL_RG, GL_UNSIGNED_BYTE, text.Pixels());
    } else {
        // Full-width rows, y1 exclusive. In an atlas 1,024 wide, rows 30 to 42 start at 30 x 1024
        // x 2 = 61,440, with two channels a texel.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.y0, _textWidth, rows.y1 - rows.y0, GL_RG, GL_UNSIGNED_BYTE,
                        text.Pixels() + size_t(rows.y0) * size_t(_textWidth) * 2);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ImGuiRenderer::Render(const ImDrawData* data, TextAtlas* text) {
    // Before the early return, so new glyphs reach the texture even in a frame that draws nothing.
    if (text) UploadText(*text);
    const int fbW = int(data->DisplaySize.x * data->FramebufferScale.x);
    const int fbH = int(data->DisplaySize.y * data->FramebufferScale.y);
    if (fbW <= 0 || fbH <= 0 || data->TotalVtxCount == 0) return;

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // One blend for all four channels: nothing reads the window's alpha, and the software
    // rasteriser blends faster when colour and alpha share a function.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbW, fbH);

    const float l = data->DisplayPos.x, r = l + data->DisplaySize.x;
    const float t = data->DisplayPos.y, b = t + data->DisplaySize.y;
    // Maps the display to -1..1 with y flipped. At 800 by 600 from the origin, x = 800 gives 800 x
    // 2 / 800 - 1 = 1 and y = 600 gives 600 x 2 / -600 + 1 = -1, the bottom.
    const float proj[16] = {2.f / (r - l), 0, 0, 0, 0, 2.f / (t - b), 0, 0, 0, 0, -1.f, 0,
                            (r + l) / (l - r), (t + b) / (b - t), 0, 1.f};
    glUseProgram(_text);
    glUniformMatrix4fv(_textProj, 1, GL_FALSE, proj);
    glUseProgram(_box);
    glUniformMatrix4fv(_boxProj, 1, GL_FALSE, proj);
    glUseProgram(_solid);
    glUniformMatrix4fv(_solidProj, 1, GL_FALSE, proj);
    glUseProgram(_textured);
    glUniformMatrix4fv(_texturedProj, 1, GL_FALSE, proj);
    unsigned current = _textured;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);  // not part of the vertex array's state

    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const ImVec2 clipOff = data->DisplayPos, clipScale = data->FramebufferScale;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Both buffers are refilled for each list, so a list's commands must all be drawn before
        // the next one loads.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size) * sizeof(ImDrawVert), list->VtxBuffer.Data,
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value, not a function that can be
                // called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            ImVec2 lo((cmd.ClipRect.x - clipOff.x) * clipScale.x, (cmd.ClipRect.y - clipOff.y) * clipScale.y);
            ImVec2 hi((cmd.ClipRect.z - clipOff.x) * clipScale.x, (cmd.ClipRect.w - clipOff.y) * clipScale.y);
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            // GL counts from the bottom: in a framebuffer 600 high, a clip from y = 100 to 150
            // starts at 600 - 150 = 450. The test above keeps negative sizes, a GL error, out.
            glScissor(int(lo.x), int(fbH - hi.y), int(hi.x - lo.x), int(hi.y - lo.y));
            const bool atlas = cmd.GetTexID() == ImTextureID(intptr_t(_fontTexture));
            glBindTexture(GL_TEXTURE_2D, GLuint(intptr_t(cmd.GetTexID())));
            // Label commands are drawn whole before kind() sees them: their uv are texel
            // coordinates, and those above 2 would pass for a rounded box.
            if (cmd.GetTexID() == ImTextureID(intptr_t(_textTexture))) {
                if (current != _text) glUseProgram(current = _text);
                glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(cmd.ElemCount),
                                         sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                         (void*)(intptr_t(cmd.IdxOffset * sizeof(ImDrawIdx))), GLint(cmd.VtxOffset));
                continue;
            }
            // Runs of triangles of one kind, in order: flat ones skip the texture.
            const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
            const ImDrawVert* vtx = list->VtxBuffer.Data + cmd.VtxOffset;
            // 0: textured, 1: flat, 2: rounded box.
            auto kind = [&](unsigned i) {
                const ImVec2& uv0 = vtx[idx[i]].uv;
                // One vertex is enough, as a box's uv all lie far above 2 and atlas uv stay within
                // 0..1.
                if (uv0.x > 2.f) return 2;
                // In any other texture the white texel's uv mean nothing special.
                if (!atlas) return 0;
                for (int k = 0; k < 3; ++k) {
                    const ImVec2& uv = vtx[idx[i + k]].uv;
                    // Exact comparison works because ImGui copies this very value into its flat
                    // vertices.
                    if (uv.x != white.x || uv.y != white.y) return 0;
                }
                return 1;
            };
            unsigned start = 0;
            while (start < cmd.ElemCount) {
                // Two flat triangles followed by two textured ones make two draws, elements 0 to 6
                // and 6 to 12.
                const int runKind = kind(start);
                unsigned end = start + 3;
                while (end < cmd.ElemCount && kind(end) == runKind) end += 3;
                const unsigned program = runKind == 2 ? _box : runKind == 1 ? _solid : _textured;
                if (program != current) glUseProgram(current = program);
                glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(end - start),
                                         sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                         (void*)(intptr_t((cmd.IdxOffset + start) * sizeof(ImDrawIdx))),
                                         GLint(cmd.VtxOffset));
                start = end;
            }
        }
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Left on, the scissor would also clip later clears and draws to the last command's rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace sf
