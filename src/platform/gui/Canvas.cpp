/*
 * Tracks enabled canvases and derives the scale between canvas units and screen pixels. Enabling
 * and disabling maintain one shared list of references, which ScreenCanvases filters and sorts
 * afresh on each call, so a changed sorting order needs no notification.
 */
#include "platform/gui/Canvas.h"

#include "platform/input/Input.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace sf {

SF_REGISTER_COMPONENT(Canvas);

void Canvas::Reflect(Reflector& r) {
    r.Field("_referenceResolution", _referenceResolution);
    r.Field("_matchWidthOrHeight", _matchWidthOrHeight);
    r.Field("_sortingOrder", _sortingOrder);
    r.Field("_expand", _expand);
}

namespace {
// Kept by activation so pointer routing never searches the scene for canvases.
std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> list;
    return list;
}
}  // namespace

void Canvas::OnEnable() { EnabledCanvases().emplace_back(this); }

void Canvas::OnDisable() {
    // Entries whose canvas is already gone are dropped along with this one.
    std::erase_if(EnabledCanvases(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

std::vector<Canvas*> Canvas::ScreenCanvases() {
    std::vector<Canvas*> out;
    for (auto& ref : EnabledCanvases()) {
        Canvas* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        GameObject* parent = c->gameObject()->Parent();
        // The search starts at the parent, since starting at the canvas's own object would find
        // the canvas itself.
        if (!(parent && parent->GetComponentInParent<Canvas>())) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder < b->_sortingOrder;
        return a->InstanceId() < b->InstanceId();
    });
    return out;
}

float Canvas::ScaleFactor() const {
    // A broken reference size in content must not give a zero or infinite scale.
    if (!(_referenceResolution.x > 0.f) || !(_referenceResolution.y > 0.f)) return 1.f;
    float match = std::isfinite(_matchWidthOrHeight) ? std::clamp(_matchWidthOrHeight, 0.f, 1.f) : 1.f;
    float logW = std::log2(float(Input::ScreenWidth()) / _referenceResolution.x);
    float logH = std::log2(float(Input::ScreenHeight()) / _referenceResolution.y);
    if (_expand) return std::exp2(std::min(logW, logH));
    // A 2560 x 1080 screen against 1920 x 1080 gives logW 0.415 and logH 0, so match 1 yields 1,
    // match 0 yields 1.333 and match 0.5 about 1.155.
    return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(float(Input::ScreenWidth()), float(Input::ScreenHeight())) / ScaleFactor();
}

}  // namespace sf
