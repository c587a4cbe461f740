#include "platform/render/Renderer.h"

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderProgram.h"
#include "platform/scene/SceneManager.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>

namespace sf {
namespace {

// Every colour term is worked out per vertex and the fragment shader only mixes in the fog: on a
// software rasteriser the cost of a frame is the cost per pixel.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec2 uFogLine;
uniform int uUnlit;
// Faces are flat, so a face's colour is the same at its three corners and need not be
// interpolated; only the fog varies across a face.
flat out vec4 vColor;
out float vFog;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vec3 c = iColor.rgb;
    if (uUnlit == 0) {
        // Faces are flat, so lighting a face's vertices lights the whole face exactly. Normals
        // go through the cofactor matrix (the inverse transpose up to scale), which keeps them
        // square to their faces under uneven scales and shears: a squashed rock, a wedge.
        mat3 m = mat3(iModel);
        vec3 n = normalize(cross(m[1], m[2]) * aNormal.x + cross(m[2], m[0]) * aNormal.y + cross(m[0], m[1]) * aNormal.z);
        float d = max(dot(n, -uSunDir), 0.0);
        // A little light from below keeps shadowed sides readable.
        float back = max(dot(n, uSunDir), 0.0) * 0.15;
        c *= uAmbient + uSunColor * d + vec3(back);
    }
    vColor = vec4(c, iColor.a);
    gl_Position = uViewProj * w;
    // Fog follows the view depth, which interpolates exactly across the ground's huge triangles
    // (clip w is the view depth); only the clamp is left to each pixel.
    vFog = uFogLine.x * gl_Position.w + uFogLine.y;
}
)";

const char* kFragment = R"(#version 330 core
flat in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 frag;
void main() {
    frag = vec4(mix(uFogColor, vColor.rgb, clamp(vFog, 0.0, 1.0)), vColor.a);
}
)";

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; }
)";

// The view ray through a pixel is affine in screen position, so it is found at the corners of one
// screen-covering triangle and interpolated; each pixel only normalises it.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 frag;
void main() {
    float t = clamp(normalize(vRay).y * 1.6, 0.0, 1.0);
    frag = vec4(mix(uHorizon, uTop, sqrt(t)), 1.0);
}
)";

// Things whose bounding sphere covers less than this radius in pixels are not drawn.
constexpr float kSmallestPixels = 0.5f;
// Round shapes up to this radius in pixels are drawn as boxes of their bounds.
constexpr float kBoxStandInPixels = 2.f;

// Batches of unlit instances carry this in their key.
constexpr int kUnlitKey = 100000;

void PushInstance(std::vector<float>& out, const glm::mat4& m, const Color& c) {
    const float* f = glm::value_ptr(m);
    out.insert(out.end(), f, f + 16);
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

int Key(Shape s, int segments, bool unlit = false) { return int(s) * 64 + segments + (unlit ? kUnlitKey : 0); }

// An opaque instance waiting for the near-to-far ordering.
struct OpaqueItem {
    float order;  // far side of the bounding sphere from the eye, in m
    int key;
    glm::mat4 model;
    Color color;
};

std::vector<float>& BatchFor(Renderer::Batches& batches, int key) {
    for (auto& [k, data] : batches)
        if (k == key) return data;
    return batches.emplace_back(key, std::vector<float>{}).second;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    for (auto& [k, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
    }
    if (_instanceVbo) glDeleteBuffers(1, &_instanceVbo);
    if (_skyVao) glDeleteVertexArrays(1, &_skyVao);
    if (_program) glDeleteProgram(_program);
    if (_lineProgram) glDeleteProgram(_lineProgram);
    if (_lineVao) glDeleteVertexArrays(1, &_lineVao);
    if (_lineVbo) glDeleteBuffers(1, &_lineVbo);
    if (_skyProgram) glDeleteProgram(_skyProgram);
}

bool Renderer::Init(std::string& error) {
    _program = ShaderProgram::Link(kVertex, kFragment, error);
    if (!_program) return false;
    _skyProgram = ShaderProgram::Link(kSkyVertex, kSkyFragment, error);
    if (!_skyProgram) return false;
    _lineProgram = ShaderProgram::Link(kLineVertex, kLineFragment, error);
    if (!_lineProgram) return false;
    // Looked up once: asking the driver is a round trip when it runs on a thread of its own.
    _loc.viewProj = glGetUniformLocation(_program, "uViewProj");
    _loc.sunDir = glGetUniformLocation(_program, "uSunDir");
    _loc.sunColor = glGetUniformLocation(_program, "uSunColor");
    _loc.ambient = glGetUniformLocation(_program, "uAmbient");
    _loc.fogColor = glGetUniformLocation(_program, "uFogColor");
    _loc.fogLine = glGetUniformLocation(_program, "uFogLine");
    _loc.unlit = glGetUniformLocation(_program, "uUnlit");
    _loc.skyInvViewProj = glGetUniformLocation(_skyProgram, "uInvViewProj");
    _loc.skyTop = glGetUniformLocation(_skyProgram, "uTop");
    _loc.skyHorizon = glGetUniformLocation(_skyProgram, "uHorizon");
    _loc.lineViewProj = glGetUniformLocation(_lineProgram, "uViewProj");
    glGenVertexArrays(1, &_lineVao);
    glGenBuffers(1, &_lineVbo);
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), (void*)(3 * sizeof(float)));
    glBindVertexArray(0);
    glGenVertexArrays(1, &_skyVao);
    glGenBuffers(1, &_instanceVbo);
    return true;
}

Renderer::MeshBuffer& Renderer::MeshFor(int shape, int segments) {
    int key = Key(Shape(shape), segments);
    auto it = _meshes.find(key);
    if (it != _meshes.end()) return it->second;
    MeshBuffer m;
    auto verts = Mesh::Build(Shape(shape), segments);
    m.vertexCount = int(verts.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float), (void*)(sizeof(float) * 4 * i));
        glVertexAttribDivisor(2 + i, 1);
    }
    glBindVertexArray(0);
    return _meshes.emplace(key, m).first->second;
}

void Renderer::DrawBatches(const Batches& batches, bool forceUnlit) {
    for (auto& [key, data] : batches) {
        if (data.empty()) continue;
        int meshKey = key % kUnlitKey;
        MeshBuffer& m = MeshFor(meshKey / 64, meshKey % 64);
        glUniform1i(_loc.unlit, key >= kUnlitKey || forceUnlit ? 1 : 0);
        int count = int(data.size() / 20);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
        glBindVertexArray(m.vao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, m.vertexCount, count);
        ++_stats.drawCalls;
        _stats.instances += count;
        _stats.triangles += count * m.vertexCount / 3;
    }
}

void Renderer::Render(int width, int height) {
    _stats = Stats{};
    glViewport(0, 0, width, height);
    Camera* cam = Camera::Main();
    float aspect = height > 0 ? float(width) / float(height) : 1.f;
    // With fog on the sky is the fog's colour all over, so clearing to it draws the sky for free.
    auto& skyTop = RenderSettings::Fog.enabled ? RenderSettings::Fog.color : RenderSettings::SkyTop;
    auto& skyHorizon = RenderSettings::Fog.enabled ? RenderSettings::Fog.color : RenderSettings::SkyHorizon;
    bool flatSky = skyTop.r == skyHorizon.r && skyTop.g == skyHorizon.g && skyTop.b == skyHorizon.b;
    glClearColor(skyHorizon.r, skyHorizon.g, skyHorizon.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) {
        glm::mat4 view = cam->View();
        glm::mat4 proj = cam->Projection(aspect);
        glm::mat4 vp = proj * view;
        Frustum frustum(vp);
        glm::vec3 camPos = cam->transform().Position();
        auto& fog = RenderSettings::Fog;
        // Linear fog as a line in view depth: 1 (clear) up to the start, 0 (all fog) from the end.
        float fogEnd = std::min(fog.end, cam->_farClip);
        float fogSpan = std::max(fogEnd - fog.start, 0.001f);
        glm::vec2 fogLine = fog.enabled ? glm::vec2(-1.f / fogSpan, fogEnd / fogSpan) : glm::vec2(0.f, 1.f);
        // Past the fog's end a thing is drawn in the fog's colour over a sky and ground of the
        // same colour, so it is not drawn at all.
        float drawDistance = fog.enabled ? fogEnd : cam->_farClip;
        // Screen pixels covered by one metre seen from one metre away.
        float pixelsPerMetre = proj[1][1] * 0.5f * float(height);

        // Gather visible primitives by shape and detail level.
        // Opaque things go near to far and big ones (the ground, walls, mountains) late, so that the
        // depth test turns away hidden pixels before they are shaded.
        std::vector<OpaqueItem> near;
        Batches opaque, transparent, shadows;
        for (MeshRenderer* r : SceneManager::FindObjectsOfType<MeshRenderer>()) {
            if (!r->_visible || !r->Enabled()) continue;
            glm::vec3 mn, mx;
            r->WorldBounds(mn, mx);
            if (!frustum.Intersects(mn, mx)) {
                ++_stats.culled;
                continue;
            }
            glm::vec3 centre = (mn + mx) * 0.5f;
            float dist = glm::distance(camPos, centre);
            float radius = glm::length(mx - mn) * 0.5f;
            // Fog and the far plane go by view depth (clip w), not by distance.
            float depth = (vp * glm::vec4(centre, 1.f)).w;
            // The size on screen picks the detail: nothing below half a pixel, a box standing in
            // for a round shape a few pixels across, fewer sides for distant characters.
            float pixels = radius * pixelsPerMetre / std::max(depth, 1e-3f);
            if (depth - radius > drawDistance || pixels < kSmallestPixels) {
                ++_stats.culled;
                continue;
            }
            Shape shape = r->_shape;
            glm::mat4 model = r->transform().LocalToWorld();
            int seg = std::clamp(r->_segments, 3, 32);
            // Fewer sides far away, but never more than drawn near: a three-sided prism (a ramp,
            // a gable) must stay one.
            if (dist > 40.f && seg > 4) seg = std::max(4, seg / 2);
            if (pixels < kBoxStandInPixels && (shape == Shape::Capsule || shape == Shape::Cylinder || shape == Shape::Sphere)) {
                glm::vec3 lo, hi;
                Mesh::Bounds(shape, lo, hi);
                model = model * glm::scale(glm::mat4(1.f), hi - lo);
                shape = Shape::Box;
            }
            if (shape == Shape::Box || shape == Shape::Plane) seg = 4;
            int key = Key(shape, seg, r->_unlit);
            if (r->_color.a < 0.999f) PushInstance(BatchFor(transparent, key), model, r->_color);
            else near.push_back({dist + radius, key, model, r->_color});
            if (r->_castShadow) {
                float size = std::max(mx.x - mn.x, mx.z - mn.z) * 1.3f;
                glm::vec3 c((mn.x + mx.x) * 0.5f, mn.y + 0.03f, (mn.z + mx.z) * 0.5f);
                glm::mat4 m = glm::translate(glm::mat4(1.f), c) * glm::scale(glm::mat4(1.f), glm::vec3(size, 1, size));
                PushInstance(BatchFor(shadows, Key(Shape::Disc, 12)), m, Color{0.f, 0.f, 0.f, 0.32f});
            }
        }

        glUseProgram(_program);
        glUniformMatrix4fv(_loc.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
        glm::vec3 sun = glm::normalize(RenderSettings::SunDirection);
        glUniform3f(_loc.sunDir, sun.x, sun.y, sun.z);
        auto& sc = RenderSettings::SunColor;
        auto& am = RenderSettings::Ambient;
        glUniform3f(_loc.sunColor, sc.r, sc.g, sc.b);
        glUniform3f(_loc.ambient, am.r, am.g, am.b);
        glUniform3f(_loc.fogColor, fog.color.r, fog.color.g, fog.color.b);
        glUniform2f(_loc.fogLine, fogLine.x, fogLine.y);
        for (ParticleEmitter* e : SceneManager::FindObjectsOfType<ParticleEmitter>()) {
            for (auto& p : e->Particles()) {
                float size = p.size;
                glm::vec3 half(size * 0.5f);
                if (!frustum.Intersects(p.position - half, p.position + half)) continue;
                float dist = glm::distance(camPos, p.position);
                float depth = (vp * glm::vec4(p.position, 1.f)).w;
                if (depth - size > drawDistance || size * 0.87f * pixelsPerMetre / std::max(depth, 1e-3f) < kSmallestPixels) continue;
                glm::mat4 m = glm::translate(glm::mat4(1.f), p.position) * glm::mat4_cast(p.rotation) *
                              glm::scale(glm::mat4(1.f), glm::vec3(size));
                int key = Key(e->_shape, 6, e->_unlit);
                if (p.color.a < 0.999f) PushInstance(BatchFor(transparent, key), m, p.color);
                else near.push_back({dist + size, key, m, p.color});
            }
        }
        std::sort(near.begin(), near.end(), [](const OpaqueItem& a, const OpaqueItem& b) { return a.order < b.order; });
        for (auto& item : near) PushInstance(BatchFor(opaque, item.key), item.model, item.color);

        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        // Every primitive is closed or meant to be seen from its front, and the world is
        // left-handed, so outward faces wind clockwise on screen: their backs never need drawing.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        DrawBatches(opaque);
        glDisable(GL_CULL_FACE);

        if (!flatSky) {
            // The sky goes after the opaque pass, at the far plane, so only uncovered pixels pay for it.
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glUseProgram(_skyProgram);
            glUniformMatrix4fv(_loc.skyInvViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(vp)));
            glUniform3f(_loc.skyTop, skyTop.r, skyTop.g, skyTop.b);
            glUniform3f(_loc.skyHorizon, skyHorizon.r, skyHorizon.g, skyHorizon.b);
            glBindVertexArray(_skyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++_stats.drawCalls;
            glDepthFunc(GL_LESS);
            glUseProgram(_program);
        }

        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.f, -1.f);
        DrawBatches(shadows, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
        DrawBatches(transparent);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        DrawDebugShapes(vp);
        glBindVertexArray(0);
    }
    if (_overlay) _overlay(width, height);
}

void Renderer::DrawDebugShapes(const glm::mat4& viewProj) {
    std::vector<float> lines, fills;
    auto vert = [](std::vector<float>& out, const glm::vec3& p, const Color& c) {
        out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
    };
    auto line = [&](const glm::vec3& a, const glm::vec3& b, const Color& c) {
        vert(lines, a, c);
        vert(lines, b, c);
    };
    for (auto& l : DebugDraw::Lines()) line(l.a, l.b, l.color);
    for (auto& b : DebugDraw::Boxes()) {
        glm::vec3 corner[8];
        for (int i = 0; i < 8; ++i)
            corner[i] = b.center + b.rotation * (b.halfExtents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
        for (int i = 0; i < 8; ++i)
            for (int bit : {1, 2, 4})
                if (!(i & bit)) line(corner[i], corner[i | bit], b.color);
    }
    for (auto& sp : DebugDraw::Spheres()) {
        const int n = 16;
        for (int axis = 0; axis < 3; ++axis)
            for (int k = 0; k < n; ++k) {
                float a0 = 6.2831853f * float(k) / n, a1 = 6.2831853f * float(k + 1) / n;
                auto at = [&](float a) {
                    glm::vec2 c(std::cos(a) * sp.radius, std::sin(a) * sp.radius);
                    return sp.center + (axis == 0 ? glm::vec3(0, c.x, c.y) : axis == 1 ? glm::vec3(c.x, 0, c.y) : glm::vec3(c.x, c.y, 0));
                };
                line(at(a0), at(a1), sp.color);
            }
    }
    for (auto& poly : DebugDraw::Polygons()) {
        size_t n = poly.points.size();
        for (size_t i = 0; i < n; ++i) line(poly.points[i], poly.points[(i + 1) % n], poly.color);
        if (poly.filled)
            for (size_t i = 1; i + 1 < n; ++i) {
                Color c = poly.color;
                c.a *= 0.35f;
                vert(fills, poly.points[0], c);
                vert(fills, poly.points[i], c);
                vert(fills, poly.points[i + 1], c);
            }
    }
    if (lines.empty() && fills.empty()) return;
    glUseProgram(_lineProgram);
    glUniformMatrix4fv(_loc.lineViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineVbo);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!fills.empty()) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(fills.size() * sizeof(float)), fills.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(fills.size() / 7));
        ++_stats.drawCalls;
    }
    if (!lines.empty()) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lines.size() * sizeof(float)), lines.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_LINES, 0, GLsizei(lines.size() / 7));
        ++_stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool Renderer::SaveScreenshot(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down.
    std::vector<unsigned char> flipped(pixels.size());
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[size_t(height - 1 - y) * row], row, &flipped[size_t(y) * row]);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), int(row))) {
        Log::Errorf("Screenshot: cannot write {}", path);
        return false;
    }
    Log::Infof("Screenshot: saved {} ({} x {})", path, width, height);
    return true;
}

}  // namespace sf
