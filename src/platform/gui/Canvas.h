#pragma once
// Canvas: the root of a screen user interface. Its children are laid out in canvas units, which
// are pixels of a reference screen (1920 x 1080 by default) scaled to the real screen:
//
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
//
// With the default match of 1 the scale follows the height alone (a 1280 x 720 screen shows the
// 1920 x 1080 layout at 2/3, and a wider screen shows more canvas units across); 0 follows the
// width; values between blend the two in log space, so 0.5 on a screen twice as wide and equally
// high scales by sqrt(2). With _expand on, the scale is the smaller of the two ratios instead, so
// the whole reference rectangle always fits on the screen and the spare room goes to the longer
// side (menus whose every part must stay in view, whatever the window's shape). Canvases draw in order of _sortingOrder (higher on top), then of
// creation; a canvas nested in another is laid out as an ordinary child. A screen canvas always
// covers the whole screen: a RectTransform on its own object is ignored.

#include "platform/scene/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace sf {

class Canvas : public Component {
    SF_COMPONENT(Canvas)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The enabled canvases on active objects that no other canvas contains, back to front
    /// (by sorting order, then by creation).
    static std::vector<Canvas*> ScreenCanvases();

    /// Screen pixels per canvas unit, > 0.
    float ScaleFactor() const;
    /// The screen in canvas units.
    glm::vec2 Size() const;
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    bool Expand() const { return _expand; }
    void SetExpand(bool on) { _expand = on; }

private:
    glm::vec2 _referenceResolution{1920.f, 1080.f};
    float _matchWidthOrHeight = 1.f;  ///< 0 width, 1 height
    bool _expand = false;
    int _sortingOrder = 0;
};

}  // namespace sf
