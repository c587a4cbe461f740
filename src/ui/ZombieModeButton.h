#pragma once
// ZombieModeButton: the button on the team-selection screen that lets the player join the zombie
// team. The screen can be reached from a paused arena, so it puts the game clock back to normal
// speed before anything else, then reads as a ready-to-press button.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sf {
class Text;
class CanvasGroup;
}  // namespace sf

class ZombieModeButton : public sf::Component {
    SF_COMPONENT(ZombieModeButton)
public:
    static constexpr const char* CAPTION = "Play!";

    void Reflect(sf::Reflector& r) override;
    void Start() override;

    /// The button's action: join the zombie team and load the arena.
    void OnPress();

private:
    sf::Ref<sf::Text> _text;
    sf::Ref<sf::CanvasGroup> _canvasGroup;
};
