#pragma once
// Renderer: draws the scene through the main camera with OpenGL 3.3 — a sky gradient, flat-
// shaded primitives lit by a sun and ambient light, linear fog, soft blob shadows — in a handful
// of instanced draw calls (one per shape and detail level), culled to the camera's frustum.
// Needs a current GL context (see Window).

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace sf {

class Renderer {
public:
    /// Instance data (model matrix and colour, 20 floats each) by mesh key, drawn in list order.
    using Batches = std::vector<std::pair<int, std::vector<float>>>;

    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int triangles = 0;
        int culled = 0;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Compiles shaders and builds buffers; false with the reason.
    bool Init(std::string& error);
    /// Draws one frame into the current framebuffer of width x height pixels.
    void Render(int width, int height);
    /// Reads the last frame back and writes a PNG; false (and an error line) on failure.
    bool SaveScreenshot(const std::string& path, int width, int height);
    const Stats& LastStats() const { return _stats; }

    /// Drawn after the scene (the UI and development windows).
    void SetOverlay(std::function<void(int width, int height)> overlay) { _overlay = std::move(overlay); }

private:
    struct MeshBuffer {
        unsigned vao = 0, vbo = 0;
        int vertexCount = 0;
    };
    MeshBuffer& MeshFor(int shape, int segments);
    /// Blending is set by the caller; forceUnlit draws every batch unshaded (shadows).
    void DrawBatches(const Batches& batches, bool forceUnlit = false);
    struct UniformLocations {
        int viewProj = -1, sunDir = -1, sunColor = -1, ambient = -1, fogColor = -1, fogLine = -1, unlit = -1;
        int skyInvViewProj = -1, skyTop = -1, skyHorizon = -1;
        int lineViewProj = -1;
    } _loc;
    /// Colliders, the navmesh and agent paths of development runs, over the scene.
    void DrawDebugShapes(const glm::mat4& viewProj);
    unsigned _lineProgram = 0, _lineVao = 0, _lineVbo = 0;

    unsigned _program = 0, _skyProgram = 0, _skyVao = 0, _instanceVbo = 0;
    std::map<int, MeshBuffer> _meshes;
    Stats _stats;
    std::function<void(int, int)> _overlay;
};

}  // namespace sf
