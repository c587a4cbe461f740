#pragma once
// DevTools: the development windows of a --dev run, drawn with ImGui over the game — a console
// that runs console commands, the debug log, the object list with the selected object's
// components and fields, and a frame-time graph. Backquote or F1 shows and hides them.

#include <deque>
#include <string>
#include <vector>

namespace sf {

class ImGuiLayer;
class GameObject;

class DevTools {
public:
    explicit DevTools(ImGuiLayer& layer);
    ~DevTools();
    DevTools(const DevTools&) = delete;
    DevTools& operator=(const DevTools&) = delete;

    void Toggle() { _visible = !_visible; }
    bool Visible() const { return _visible; }
    /// Wall seconds of the last frame, for the graph.
    void AddFrameTime(float seconds);

private:
    void Draw(int width, int height);
    void DrawConsole();
    void DrawLog();
    void DrawObjects();
    void DrawTree(GameObject* go);
    void DrawFrameGraph();

    ImGuiLayer& _layer;
    int _drawer = 0;
    int _logListener = 0;
    bool _visible = false;
    std::deque<std::string> _log;
    std::vector<float> _frames;
    size_t _frameHead = 0;
    char _input[256] = {};
    std::vector<std::string> _history;
    uint64_t _selected = 0;
    bool _scrollLog = true;
};

}  // namespace sf
