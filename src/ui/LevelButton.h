#pragma once
// LevelButton: one button of the menu's level list, starting its own level. Before its first
// frame it shows whether the level is open: a locked level's button loses its button control
// (it can no longer be pressed) and turns grey at half opacity; the highest unlocked level turns
// green; the levels below keep their colour.

#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Component.h"

class LevelButton : public sf::Component {
    SF_COMPONENT(LevelButton)
public:
    static constexpr sf::Color LOCKED{0.5f, 0.5f, 0.5f, 0.5f};
    static constexpr sf::Color CURRENT{0.f, 1.f, 0.f, 1.f};

    void Reflect(sf::Reflector& r) override;
    void Start() override;

    /// Starts this button's level through the menu.
    void OnPress();

    /// The level number the button starts, 1..15.
    int _levelIndex = 1;
};
