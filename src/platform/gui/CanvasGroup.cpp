/*
 * Answers opacity and interaction queries by walking from an object up through its parents on each
 * call; nothing is cached, so a changed group counts at the next query.
 */
#include "platform/gui/CanvasGroup.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace sf {

SF_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Reflect(Reflector& r) {
    r.Field("_alpha", _alpha);
    r.Field("_interactable", _interactable);
    r.Field("_blocksRaycasts", _blocksRaycasts);
}

// std::clamp would pass a NaN through, so it is caught first; infinity also becomes 0, not 1.
void CanvasGroup::SetAlpha(float alpha) { _alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.f, 1.f) : 0.f; }

float CanvasGroup::AlphaOf(const GameObject& go) {
    // Groups of 0.5 and 0.4 give 0.2; no group leaves 1.
    float a = 1.f;
    for (const GameObject* g = &go; g; g = g->Parent())
        if (auto* group = g->GetComponent<CanvasGroup>(); group && group->Enabled()) a *= std::clamp(group->_alpha, 0.f, 1.f);
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->Parent())
        if (auto* group = g->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->_interactable) return false;
    return true;
}

}  // namespace sf
