#pragma once
// GuiDrawer: draws the retained UI (images, labels, bars as their fill images) through ImGui's
// background draw list, back to front as the screen canvases order them, in screen pixels, with
// DejaVu at each label's size scaled from the 1920 x 1080 reference. Labels get a soft shadow
// so they read over any part of the scene.

namespace sf {

class ImGuiLayer;

class GuiDrawer {
public:
    explicit GuiDrawer(ImGuiLayer& layer);
    ~GuiDrawer();
    GuiDrawer(const GuiDrawer&) = delete;
    GuiDrawer& operator=(const GuiDrawer&) = delete;

    /// Items drawn in the last frame (images plus labels).
    int LastItemCount() const { return _items; }

private:
    void Draw();
    ImGuiLayer& _layer;
    int _drawer = 0;
    int _items = 0;
};

}  // namespace sf
