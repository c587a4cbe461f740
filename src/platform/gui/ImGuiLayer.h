#pragma once
// ImGuiLayer: Dear ImGui on the game window — its context, the SDL2 backend, the renderer of its
// draw lists (ImGuiRenderer) and the DejaVu fonts at the sizes the UI asks for. The retained UI and the development windows
// both draw through it, once a frame, after the scene.

#include <functional>
#include <map>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;
struct ImFont;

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

    /// The DejaVu font closest to the size in pixels (at least one size is always loaded).
    static ImFont* Font(float pixels, bool bold = false);
    static ImGuiLayer* Current();

private:
    bool _ready = false;
    std::unique_ptr<ImGuiRenderer> _renderer;
    std::map<int, std::function<void(int, int)>> _drawers;
    int _nextId = 1;
};

}  // namespace sf
