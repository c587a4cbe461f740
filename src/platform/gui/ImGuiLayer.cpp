/*
 * Runs Dear ImGui for one SDL window and draws text from the glyph atlas through the same draw
 * lists. Init creates the context, fonts and backends, and until it succeeds ProcessEvent and
 * Frame do nothing. Each Frame then runs the registered drawers between NewFrame and Render, and
 * the renderer gets the draw data together with the text atlas. The current layer and the font
 * lists are file-wide, so they describe one live layer at a time.
 */
#include "platform/gui/ImGuiLayer.h"

#include "platform/gui/ImGuiRenderer.h"
#include "platform/log/Log.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_sdl.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace sf {
namespace {
ImGuiLayer* g_current = nullptr;
// ImGui's own sizes: the development windows and their default. The game's labels are
// rasterised at whatever size they need by the TextAtlas, so nothing larger is built at start.
const float kSizes[] = {14, 18};
// Each entry pairs a pixel size with its font. The fonts belong to the ImGui context's atlas, so
// these pointers die with the context.
std::vector<std::pair<float, ImFont*>> g_regular, g_bold;
}  // namespace

ImGuiLayer* ImGuiLayer::Current() { return g_current; }

ImGuiLayer::ImGuiLayer() = default;

ImGuiLayer::~ImGuiLayer() {
    // Without a successful Init there is no backend or context to shut down here.
    if (!_ready) return;
    // The renderer and the SDL backend go first, while the context they work with still exists.
    _renderer.reset();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    g_regular.clear();
    g_bold.clear();
    if (g_current == this) g_current = nullptr;
}

bool ImGuiLayer::Init(SDL_Window* window, void* glContext, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's files
    ImGui::StyleColorsDark();
    g_regular.clear();
    g_bold.clear();
    if (const std::string file = TextAtlas::FontFile(false); !file.empty())
        for (float s : kSizes)
            if (ImFont* f = io.Fonts->AddFontFromFileTTF(file.c_str(), s)) g_regular.push_back({s, f});
    std::string why;
    // A failed load only costs the labels; start-up goes on.
    if (!_text.Load(why)) Log::Warningf("UI: {}; labels are not drawn", why);
    if (g_regular.empty()) {
        Log::Warning("UI: DejaVu fonts not found; using ImGui's built-in font");
        g_regular.push_back({13.f, io.Fonts->AddFontDefault()});
    }
    _renderer = std::make_unique<ImGuiRenderer>();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !_renderer->Init(why)) {
        error = "the ImGui backends did not start" + (why.empty() ? std::string() : ": " + why);
        _renderer.reset();
        ImGui::DestroyContext();
        return false;
    }
    _ready = true;
    g_current = this;
    return true;
}

// ImGui sees every event, but only key, text, button and wheel events can be reported as taken.
// Mouse motion always returns false.
bool ImGuiLayer::ProcessEvent(const SDL_Event& e) {
    if (!_ready) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    ImGuiIO& io = ImGui::GetIO();
    bool keyboard = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
    return (keyboard && io.WantCaptureKeyboard) || (mouse && io.WantCaptureMouse);
}

void ImGuiLayer::Frame(int width, int height) {
    if (!_ready) return;
    // Quads laid out last frame have been drawn, so the atlas may make room now.
    _text.Trim();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Iterating over a copy lets a drawer add or remove drawers while it runs. One removed
    // mid-frame may still be called in this frame, and one added starts with the next.
    auto drawers = _drawers;
    for (auto& [id, d] : drawers) d(width, height);
    ImGui::Render();
    _renderer->Render(ImGui::GetDrawData(), &_text);
}

int ImGuiLayer::AddDrawer(std::function<void(int, int)> drawer) {
    int id = _nextId++;
    _drawers.emplace(id, std::move(drawer));
    return id;
}

void ImGuiLayer::RemoveDrawer(int id) { _drawers.erase(id); }

void ImGuiLayer::AddText(ImDrawList* list, const std::vector<TextAtlas::Quad>& quads, const ImVec2& origin, uint32_t color) const {
    if (quads.empty() || !_renderer || (color >> IM_COL32_A_SHIFT) == 0) return;
    list->PushTextureID(ImTextureID(intptr_t(_renderer->TextTexture())));
    const int n = int(quads.size());
    // Each quad is two triangles: 6 indices and 4 vertices, so 10 quads reserve 60 and 40. The
    // reservation must match the PrimRectUV calls below.
    list->PrimReserve(n * 6, n * 4);
    for (const TextAtlas::Quad& q : quads) {
        const ImVec2 a(origin.x + q.x0, origin.y + q.y0), b(origin.x + q.x1, origin.y + q.y1);
        list->PrimRectUV(a, b, {q.u0, q.v0}, {q.u1, q.v1}, color);
    }
    list->PopTextureID();
}

void ImGuiLayer::AddText(ImDrawList* list, std::string_view utf8, int pixels, bool bold, const ImVec2& at, uint32_t color) {
    if (!Text()) return;
    _scratch.clear();
    _text.LayoutLine(utf8, pixels, bold, 0.f, 0.f, _scratch);
    // The origin is rounded to whole pixels, so 10.4 becomes 10.
    AddText(list, _scratch, {std::round(at.x), std::round(at.y)}, color);
}

// Picks the loaded size nearest to the request. With 14 and 18 loaded, 17 gives 18, while 16 is a
// tie and keeps the earlier entry, 14.
ImFont* ImGuiLayer::Font(float pixels, bool bold) {
    auto& list = (bold && !g_bold.empty()) ? g_bold : g_regular;
    if (list.empty()) return nullptr;
    ImFont* best = list.front().second;
    float bestDiff = 1e9f;
    for (auto& [s, f] : list) {
        float d = std::abs(s - pixels);
        if (d < bestDiff) { bestDiff = d; best = f; }
    }
    return best;
}

}  // namespace sf
