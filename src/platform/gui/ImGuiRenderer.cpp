#include "platform/gui/ImGuiRenderer.h"

#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>
#include <vector>

namespace sf {
namespace {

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
const char* kTextured = R"(#version 330 core
noperspective in vec2 vUv;
noperspective in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";
const char* kSolid = R"(#version 330 core
noperspective in vec2 vUv;
noperspective in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

}  // namespace

ImGuiRenderer::~ImGuiRenderer() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_fontTexture) glDeleteTextures(1, &_fontTexture);
    if (_textured) glDeleteProgram(_textured);
    if (_solid) glDeleteProgram(_solid);
}

bool ImGuiRenderer::Init(std::string& error) {
    _textured = ShaderProgram::Link(kVertex, kTextured, error);
    _solid = _textured ? ShaderProgram::Link(kVertex, kSolid, error) : 0;
    if (!_solid) return false;
    _texturedProj = glGetUniformLocation(_textured, "uProj");
    _solidProj = glGetUniformLocation(_solid, "uProj");
    glUseProgram(_textured);
    glUniform1i(glGetUniformLocation(_textured, "uTexture"), 0);
    glUseProgram(0);

    // The atlas as coverage only: a quarter of the memory of RGBA, read as white with alpha.
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &_fontTexture);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(ImTextureID(intptr_t(_fontTexture)));
    io.BackendRendererName = "stickfront-gl3";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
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

void ImGuiRenderer::Render(const ImDrawData* data) {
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
    const float proj[16] = {2.f / (r - l), 0, 0, 0, 0, 2.f / (t - b), 0, 0, 0, 0, -1.f, 0,
                            (r + l) / (l - r), (t + b) / (b - t), 0, 1.f};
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
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size) * sizeof(ImDrawVert), list->VtxBuffer.Data,
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            ImVec2 lo((cmd.ClipRect.x - clipOff.x) * clipScale.x, (cmd.ClipRect.y - clipOff.y) * clipScale.y);
            ImVec2 hi((cmd.ClipRect.z - clipOff.x) * clipScale.x, (cmd.ClipRect.w - clipOff.y) * clipScale.y);
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            glScissor(int(lo.x), int(fbH - hi.y), int(hi.x - lo.x), int(hi.y - lo.y));
            const bool atlas = cmd.GetTexID() == ImTextureID(intptr_t(_fontTexture));
            glBindTexture(GL_TEXTURE_2D, GLuint(intptr_t(cmd.GetTexID())));
            // Runs of triangles of one kind, in order: flat ones skip the texture.
            const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
            const ImDrawVert* vtx = list->VtxBuffer.Data + cmd.VtxOffset;
            auto flat = [&](unsigned i) {
                for (int k = 0; k < 3; ++k) {
                    const ImVec2& uv = vtx[idx[i + k]].uv;
                    if (uv.x != white.x || uv.y != white.y) return false;
                }
                return true;
            };
            unsigned start = 0;
            while (start < cmd.ElemCount) {
                const bool solid = atlas && flat(start);
                unsigned end = start + 3;
                while (end < cmd.ElemCount && (atlas && flat(end)) == solid) end += 3;
                const unsigned program = solid ? _solid : _textured;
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
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace sf
