#pragma once
// ImGuiLayer: Dear ImGui on the game window — its context, the SDL2 backend, the renderer of its
// draw lists (ImGuiRenderer), ImGui's own DejaVu fonts for the development windows, and the
// glyph atlas (TextAtlas) that the game's labels are drawn from at their exact pixel size. The
// retained UI and the development windows both draw through it, once a frame, after the scene.

#include "platform/gui/TextAtlas.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
union SDL_Event;
struct ImFont;
struct ImDrawList;
struct ImVec2;

namespace sf {

class ImGuiRenderer;

class ImGuiLayer {
public:
    ImGuiLayer();
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    /// False with the reason when the backends cannot start.
    bool Init(SDL_Window* window, void* glContext, std::string& error);
    /// Gives an event to ImGui; true when ImGui wants it for itself (a focused text box).
    bool ProcessEvent(const SDL_Event& e);
    /// Builds and draws one frame: every drawer is called between ImGui's NewFrame and Render.
    void Frame(int width, int height);

    /// A drawer adds ImGui calls each frame (UI, development windows). Returns an id.
    int AddDrawer(std::function<void(int width, int height)> drawer);
    void RemoveDrawer(int id);

    /// The DejaVu font closest to the size in pixels for ImGui's own widgets (at least one size
    /// is always loaded; the game's labels use Text()).
    static ImFont* Font(float pixels, bool bold = false);

    /// The glyphs of the game's labels; null before Init or without fonts.
    TextAtlas* Text() { return _ready && _text.Loaded() ? &_text : nullptr; }
    /// Adds quads laid out on Text() to a draw list, moved by `origin`, in ImGui's packed colour.
    void AddText(ImDrawList* list, const std::vector<TextAtlas::Quad>& quads, const ImVec2& origin, uint32_t color) const;
    /// One line of text with its shadow, its top-left at `at` (window pixels).
    void AddText(ImDrawList* list, std::string_view utf8, int pixels, bool bold, const ImVec2& at, uint32_t color);
    static ImGuiLayer* Current();

private:
    bool _ready = false;
    TextAtlas _text;
    std::vector<TextAtlas::Quad> _scratch;
    std::unique_ptr<ImGuiRenderer> _renderer;
    std::map<int, std::function<void(int, int)>> _drawers;
    int _nextId = 1;
};

}  // namespace sf
