#pragma once
// CanvasGroup: an opacity group over an object's user-interface subtree. Its alpha multiplies
// the opacity of everything below it; with _interactable off the controls below ignore pointers
// (they still catch them, so nothing beneath reacts); with _blocksRaycasts off the elements below
// are transparent to pointers, which then reach whatever lies beneath. Nested groups combine:
// alphas multiply, and either switch off anywhere above wins. A disabled group has no effect.

#include "platform/scene/Component.h"

namespace sf {

class CanvasGroup : public Component {
    SF_COMPONENT(CanvasGroup)
public:
    void Reflect(Reflector& r) override;

    float Alpha() const { return _alpha; }
    /// 0..1 (clamped; not a number reads as 0).
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

    /// The product of the alphas of the enabled groups on the object and above it.
    static float AlphaOf(const GameObject& go);
    /// No enabled group on the object or above it switches interaction off.
    static bool AllowsInteraction(const GameObject& go);

private:
    float _alpha = 1.f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace sf
