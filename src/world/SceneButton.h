#pragma once
// SceneButton: a floor button. Anything that walks onto its trigger volume — the player, an
// NPC, a ragdoll — presses it, once: it plays "Press", tells its switch target, clicks, turns
// from red to green and removes itself, so the button stays down for the rest of the attempt.

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

class SceneButtonActivator;

class SceneButton : public sf::Component {
    SF_COMPONENT(SceneButton)
public:
    static inline const std::string PRESS_STATE = "Press";

    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void OnTriggerEnter(sf::Collider& other) override;

    sf::Ref<sf::Animator> _button;
    /// May be absent: the button still clicks and turns green.
    sf::Ref<SceneButtonActivator> _activator;
    sf::Ref<sf::AudioSource> _audio;
    sf::Ref<sf::MeshRenderer> _rendererRed;
    sf::Ref<sf::MeshRenderer> _rendererGreen;
};
