#pragma once
// BloodScreen: the red overlay that flashes whenever the player loses health and fades out over
// game time (it stands still while the game is paused).

#include "platform/gui/CanvasGroup.h"
#include "platform/scene/Component.h"

class BloodScreen : public sf::Component {
    SF_COMPONENT(BloodScreen)
public:
    /// Opacity of the overlay right after a damage event; it fades by one per second.
    static constexpr float FLASH_ALPHA = 0.4f;

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    /// Attacks and starvation flash alike.
    void SetBlood(bool attack);

    sf::Ref<sf::CanvasGroup> _bloodImage;
};
