#pragma once
// GuiDrawer: draws the retained UI (images, labels, bars as their fill images) through ImGui's
// background draw list, back to front as the screen canvases order them, in screen pixels. A
// label is drawn from the glyph atlas at its own size scaled from the 1920 x 1080 reference, in
// whole pixels, with a shadow baked beside each glyph so that it reads over any part of the
// scene. Its glyph quads are kept from frame to frame and laid out again only when its text,
// size, alignment or box changes (colour and fading are applied as it is drawn).

#include "platform/gui/Rect.h"
#include "platform/gui/TextAtlas.h"
#include "platform/gui/Text.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct ImDrawList;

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
    struct Label {
        std::string text;
        int pixels = 0;
        TextAlignment alignment = TextAlignment::UpperLeft;
        glm::vec2 size{0.f};
        uint32_t generation = 0;
        uint64_t seen = 0;
        std::vector<TextAtlas::Quad> quads;  // relative to the label's box
    };
    void Draw();
    void DrawLabel(ImDrawList* dl, const Text& t, const Rect& r, float alpha, float scale);
    ImGuiLayer& _layer;
    int _drawer = 0;
    int _items = 0;
    uint64_t _frame = 0;
    std::unordered_map<const Text*, Label> _labels;
};

}  // namespace sf
