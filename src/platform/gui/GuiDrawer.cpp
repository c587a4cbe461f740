/*
 * Walks the screen elements once per frame and draws their images and labels with the opacity and
 * clip rectangle the GUI system worked out. Draw advances a frame counter, drops labels left
 * undrawn in the previous frame, then visits the elements; DrawLabel stamps a label's entry with
 * that counter and reuses or rebuilds its quads. The focused control's rectangle is noted during
 * the walk and framed afterwards on the foreground list, above the rest. Turning ui_draw off skips
 * the walk but not the clean-up.
 */
#include "platform/gui/GuiDrawer.h"

#include "platform/console/ConsoleVariable.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/Image.h"
#include "platform/gui/ImGuiLayer.h"
#include "platform/gui/ImGuiRenderer.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"
#include "platform/gui/TextAtlas.h"
#include "platform/scene/GameObject.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace sf {
namespace {
bool g_drawUi = true;

ImU32 ToColor(const Color& c, float alpha) {
    // Rounds to the nearest step after clamping: 0.5 becomes int(127.5 + 0.5) = 128.
    auto ch = [](float v) { return int(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha));
}

void DrawImage(ImDrawList* dl, const Image& img, const Rect& r, float alpha) {
    ImU32 col = ToColor(img.GetColor(), alpha);
    // An opacity that rounds to 0 of 255 would add vertices that show nothing.
    if ((col >> IM_COL32_A_SHIFT) == 0) return;
    ImVec2 a(r.min.x, r.min.y), b(r.Max().x, r.Max().y);
    switch (img.Shape()) {
        case ImageShape::Rectangle: dl->AddRectFilled(a, b, col); break;
        case ImageShape::RoundedRectangle:
                        // The corner radius is a quarter of the shorter side, capped at 18: a side
                        // of 40 gives 10, one of 100 gives 18.
                        ImGuiRenderer::AddRoundedBox(dl, a, b, std::min(std::min(r.size.x, r.size.y) * 0.25f, 18.f), col);
            break;
        case ImageShape::Circle: {
            glm::vec2 c = r.Center();
            // A square box with a corner radius of half its side is a circle. The shorter side
            // decides, so a 100 x 60 rectangle gets radius 30 about its centre.
            float radius = std::min(r.size.x, r.size.y) * 0.5f;
                        ImGuiRenderer::AddRoundedBox(dl, {c.x - radius, c.y - radius}, {c.x + radius, c.y + radius}, radius, col);
            break;
        }
        // The point at the middle of one side, the base along the opposite side.
        case ImageShape::TriangleUp: dl->AddTriangleFilled({(a.x + b.x) * 0.5f, a.y}, {b.x, b.y}, {a.x, b.y}, col); break;
        case ImageShape::TriangleDown: dl->AddTriangleFilled({a.x, a.y}, {b.x, a.y}, {(a.x + b.x) * 0.5f, b.y}, col); break;
        case ImageShape::TriangleLeft: dl->AddTriangleFilled({a.x, (a.y + b.y) * 0.5f}, {b.x, a.y}, {b.x, b.y}, col); break;
        case ImageShape::TriangleRight: dl->AddTriangleFilled({a.x, a.y}, {b.x, (a.y + b.y) * 0.5f}, {a.x, b.y}, col); break;
    }
}

}  // namespace

void GuiDrawer::DrawLabel(ImDrawList* dl, const Text& t, const Rect& r, float alpha, float scale) {
    if (t.GetText().empty()) return;
    const ImU32 col = ToColor(t.GetColor(), alpha);
    if ((col >> IM_COL32_A_SHIFT) == 0) return;
    TextAtlas* atlas = _layer.Text();
    if (!atlas) return;
    // Whole pixels, so that every glyph is drawn exactly as rasterised; bold from 30 up.
    const int px = std::max(6, int(std::lround(float(t.FontSize()) * scale)));
    const bool bold = px >= 30;
    const glm::vec2 size = glm::round(r.size);
    // A label met for the first time gets an empty entry here; its empty text differs from the
    // non-empty text being drawn, which forces the layout below.
    Label& label = _labels[&t];
    label.seen = _frame;
    if (label.generation != atlas->Generation() || label.text != t.GetText() || label.pixels != px ||
        label.alignment != t.Alignment() || label.size != size) {
        label.generation = atlas->Generation();
        label.text = t.GetText();
        label.pixels = px;
        label.alignment = t.Alignment();
        label.size = size;
        label.quads.clear();
        // Lines are aligned one by one, as a label's alignment asks.
        const float lineH = float(px) * 1.15f;
        size_t lines = 1 + size_t(std::count(label.text.begin(), label.text.end(), '\n'));
        // A trailing newline adds no line of its own: "a\n" counts as one. Taking back() relies on
        // the early return for empty text.
        if (label.text.back() == '\n') --lines;
        const float totalH = lineH * float(lines);
        const int a = int(t.Alignment());
        // The alignment's numeric value is read as a cell of a 3 x 3 grid, so the enum's order
        // matters: 5 gives column 2, row 1, which is right-aligned and vertically centred.
        const int col3 = a % 3, row3 = a / 3;
        // Two lines at 20 pixels are 23 high each, 46 together; centred in a box 100 high they
        // start at 27.
        float y = row3 == 0 ? 0.f : row3 == 1 ? (size.y - totalH) * 0.5f : size.y - totalH;
        std::string_view rest = label.text;
        for (size_t i = 0; i < lines; ++i) {
            const size_t nl = rest.find('\n');
            const std::string_view line = rest.substr(0, nl);
            rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
            const float w = atlas->LineWidth(line, px, bold);
            const float x = col3 == 0 ? 0.f : col3 == 1 ? (size.x - w) * 0.5f : size.x - w;
            atlas->LayoutLine(line, px, bold, x, y, label.quads);
            y += lineH;
        }
    }
    // The quads are relative to the box's corner, so a label that only moves changes this offset
    // and needs no new layout.
    _layer.AddText(dl, label.quads, {std::round(r.min.x), std::round(r.min.y)}, col);
}

GuiDrawer::GuiDrawer(ImGuiLayer& layer) : _layer(layer) {
    ConsoleVariable::RegisterBool("ui_draw", &g_drawUi, "draws the game's user interface (0 shows the scene alone)");
    _drawer = _layer.AddDrawer([this](int, int) { Draw(); });
}

// The drawer captures this, so it must not stay registered after destruction.
GuiDrawer::~GuiDrawer() {
    _layer.RemoveDrawer(_drawer);
    ConsoleVariable::Unregister("ui_draw");
}

void GuiDrawer::Draw() {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    _items = 0;
    // Advanced before the sweep: a label drawn in frame 9 survives the sweep of frame 10, as 9 + 1
    // < 10 is false, and goes in frame 11 unless frame 10 drew it.
    ++_frame;
    // Labels that were not drawn last frame are gone or hidden: their layout goes with them.
    for (auto it = _labels.begin(); it != _labels.end();)
        it = it->second.seen + 1 < _frame ? _labels.erase(it) : std::next(it);
    if (!g_drawUi) return;
    GuiSystem* gui = GuiSystem::Get();
    const GameObject* focus = gui ? gui->Focus() : nullptr;
    Rect focusRect;
    bool focusDrawn = false;
    GuiSystem::ForEachElement([&](const GuiSystem::Element& e) {
        // Noted before the early returns below and from the unscaled rectangle, so the frame does
        // not follow a scale animation.
        if (e.object == focus) {
            focusRect = e.screenRect;
            focusDrawn = true;
        }
        if (e.alpha <= 0.f) return;
        // Scale animations (kill texts popping, pulsing panels) grow an element about its centre.
        glm::vec3 ls = e.object->transform().LossyScale();
        Rect rect = e.screenRect;
        float textScale = 1.f;
        if (std::abs(ls.x - 1.f) > 1e-3f || std::abs(ls.y - 1.f) > 1e-3f) {
            glm::vec2 c = rect.Center();
            // A 100 x 40 element centred at (200, 100) and scaled by 1.5 becomes 150 x 60 with its
            // corner at (125, 70).
            rect.size *= glm::vec2(ls.x, ls.y);
            rect.min = c - rect.size * 0.5f;
            textScale = std::max(0.f, ls.y);
        }
        if (rect.size.x <= 0.f || rect.size.y <= 0.f) return;
        // Inside a scroll view only the part within its viewport shows.
        if (e.clipped) {
            // Rectangles that merely touch the viewport's edge count as outside. Returning before
            // the push keeps it paired with the pop after the loop.
            if (rect.min.x >= e.clip.Max().x || rect.min.y >= e.clip.Max().y || rect.Max().x <= e.clip.min.x ||
                rect.Max().y <= e.clip.min.y)
                return;
            dl->PushClipRect({e.clip.min.x, e.clip.min.y}, {e.clip.Max().x, e.clip.Max().y}, true);
        }
        // Drawn in component order, so a later component of the same object lies on top.
        for (auto& c : e.object->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* img = dynamic_cast<const Image*>(c.get())) {
                DrawImage(dl, *img, rect, e.alpha);
                ++_items;
            } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
                Rect canvasRect;
                const Canvas* canvas = nullptr;
                float scale = RectTransform::CanvasRectOf(*e.object, canvasRect, &canvas) && canvas ? canvas->ScaleFactor() : 1.f;
                // Canvas and element scales multiply: size 40 on a canvas at 0.5, grown by 1.5, is
                // laid out at 30 pixels. Without a canvas the first factor is 1.
                DrawLabel(dl, *txt, rect, e.alpha, scale * textScale);
                ++_items;
            }
        }
        if (e.clipped) dl->PopClipRect();
    });
    if (focusDrawn) {
        // The pad's focus: a bright frame just outside the control, over everything.
        float pad = std::max(3.f, focusRect.size.y * 0.06f);
        ImVec2 a(focusRect.min.x - pad, focusRect.min.y - pad), b(focusRect.Max().x + pad, focusRect.Max().y + pad);
        // The same corner rule as a rounded image, widened by the gap so that the frame runs
        // parallel to the control's edge.
        float round = std::min(std::min(focusRect.size.x, focusRect.size.y) * 0.25f, 18.f) + pad;
        ImDrawList* fg = ImGui::GetForegroundDrawList();
        // The wider dark stroke goes first and shows as a rim around the bright one: with a gap of
        // 6 they are 9.6 and 5.4 thick.
        fg->AddRect(a, b, IM_COL32(0, 0, 0, 140), round, 0, pad * 1.6f);
        fg->AddRect(a, b, IM_COL32(255, 214, 64, 255), round, 0, pad * 0.9f);
        ++_items;
    }
}

}  // namespace sf
