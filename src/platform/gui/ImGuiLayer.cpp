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
// Pixel sizes loaded at start, enough for the HUD at 720p to 4K once scaled.
const float kSizes[] = {14, 18, 24, 32, 44, 60, 80};
std::vector<std::pair<float, ImFont*>> g_regular, g_bold;

const char* FontFile(bool bold) {
    static const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/"};
    for (const char* d : dirs) {
        std::string f = std::string(d) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        if (std::filesystem::exists(f)) {
            static std::string keep[2];
            keep[bold] = f;
            return keep[bold].c_str();
        }
    }
    return nullptr;
}
}  // namespace

ImGuiLayer* ImGuiLayer::Current() { return g_current; }

ImGuiLayer::ImGuiLayer() = default;

ImGuiLayer::~ImGuiLayer() {
    if (!_ready) return;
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
    for (bool bold : {false, true}) {
        const char* file = FontFile(bold);
        if (!file) continue;
        for (float s : kSizes) {
            ImFont* f = io.Fonts->AddFontFromFileTTF(file, s);
            if (f) (bold ? g_bold : g_regular).push_back({s, f});
        }
    }
    if (g_regular.empty()) {
        Log::Warning("UI: DejaVu fonts not found; using ImGui's built-in font");
        g_regular.push_back({13.f, io.Fonts->AddFontDefault()});
    }
    _renderer = std::make_unique<ImGuiRenderer>();
    std::string why;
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
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    auto drawers = _drawers;
    for (auto& [id, d] : drawers) d(width, height);
    ImGui::Render();
    _renderer->Render(ImGui::GetDrawData());
}

int ImGuiLayer::AddDrawer(std::function<void(int, int)> drawer) {
    int id = _nextId++;
    _drawers.emplace(id, std::move(drawer));
    return id;
}

void ImGuiLayer::RemoveDrawer(int id) { _drawers.erase(id); }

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
