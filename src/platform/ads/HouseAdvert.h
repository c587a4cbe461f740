#pragma once
// HouseAdvert: the behaviour of a house advert card (the content is the card's template). The
// close button stays unusable, dimmed and counting down for the first seconds; then a click on
// it, Escape or Return, or a pad's Start, A or B (Fire2 and Fire3) closes the card. The card runs on unscaled time:
// the game behind it is held. Headless, the card closes itself a while after it could be closed.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sf {

class Button;
class CanvasGroup;
class Text;

class HouseAdvert : public Component {
    SF_COMPONENT(HouseAdvert)
public:
    static constexpr const char* CLOSE_CAPTION = "CLOSE  \xC3\x97";  // "CLOSE  ×"

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    /// closeAfter: seconds until it can be closed; unattendedClose: seconds after that until it
    /// closes itself (negative: never).
    void Configure(float closeAfter, float unattendedClose);
    bool CanClose() const { return _shownFor >= _closeAfter; }
    /// Closes the card once it can be closed; before that it does nothing.
    void Close();

    Ref<Button> _closeButton;
    /// Counts down, then reads CLOSE_CAPTION.
    Ref<Text> _closeLabel;
    /// Dims the close button while it cannot be used.
    Ref<CanvasGroup> _closeGroup;

private:
    void ShowCloseState();
    float _shownFor = 0.f;
    float _closeAfter = 3.f;
    float _unattendedClose = -1.f;
    bool _closing = false;
};

}  // namespace sf
