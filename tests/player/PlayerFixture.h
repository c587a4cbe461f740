#pragma once
// Fixtures for the stickman's dressing: a fresh engine and game state, and a small weapon view
// built in code — groups named like the shipped ones, each weapon model with its own firing
// effect (flash object, shell emitter, looping sound).

#include "core/CoreFixture.h"

#include "player/ObjectGroupController.h"
#include "player/StickmanWeaponsView.h"
#include "player/WeaponFiring.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Assets.h"
#include "platform/content/Resources.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/SceneManager.h"

#include <map>
#include <string>
#include <vector>

namespace sftest {

class PlayerTest : public CoreEngineTest {
protected:
    /// Reads the game's own assets instead of the test data (shipped templates and sounds).
    void UseShippedAssets() {
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        sf::Resources::ClearCache();
    }

    /// A group on an object of that name, holding one child object.
    ObjectGroup* MakeGroup(sf::GameObject* parent, const std::string& name) {
        auto* go = sf::SceneManager::CreateGameObject(name, &parent->transform());
        auto* group = go->AddComponent<ObjectGroup>();
        group->_objects.push_back(sf::SceneManager::CreateGameObject(name + "Model", &go->transform()));
        return group;
    }
    ObjectGroupController* MakeController(sf::GameObject* parent, const std::string& name,
                                          const std::vector<std::string>& groups) {
        auto* go = sf::SceneManager::CreateGameObject(name, &parent->transform());
        auto* controller = go->AddComponent<ObjectGroupController>();
        for (auto& g : groups) controller->_objects.push_back(MakeGroup(go, g));
        return controller;
    }
    static bool Shown(ObjectGroup* g) { return g->IsGroupEnabled() && g->_objects[0]->ActiveSelf(); }

    /// A weapon model's firing effect; its looping sound is sound (empty: no audio source).
    WeaponFiring* MakeFiring(sf::GameObject* parent, WeaponTypes weapon, const std::string& sound = "Test/Beep") {
        auto* go = sf::SceneManager::CreateGameObject(sf::EnumToString(weapon) + "Fire", &parent->transform());
        if (!sound.empty()) {
            auto* audio = go->AddComponent<sf::AudioSource>();
            audio->_playOnAwake = false;
            audio->_loop = true;
            EXPECT_TRUE(audio->SetClip(sound));
        }
        auto* firing = go->AddComponent<WeaponFiring>();
        firing->WeaponType = weapon;
        firing->_firingEffect = sf::SceneManager::CreateGameObject("Flash", &go->transform());
        firing->_shells = sf::SceneManager::CreateGameObject("Shells", &go->transform())->AddComponent<sf::ParticleEmitter>();
        return firing;
    }

    /// A view with every arm pose and weapon group and an effect for each weapon in `effects`.
    StickmanWeaponsView* MakeView(std::vector<WeaponTypes> effects = {}, bool isPlayer = false) {
        root = sf::SceneManager::CreateGameObject("Stickman");
        view = root->AddComponent<StickmanWeaponsView>();
        view->_armsGroup = MakeController(root, "Arms", {"ArmsNoWeapon", "ArmsRifle", "ArmsMachineGun", "ArmsPistol"});
        std::vector<std::string> weapons;
        for (int w = 0; w <= int(WeaponTypes::M16); ++w) weapons.push_back(sf::EnumToString(WeaponTypes(w)));
        view->_weaponsGroup = MakeController(root, "Weapons", weapons);
        for (WeaponTypes w : effects) {
            WeaponFiring* f = MakeFiring(root, w);
            view->_weaponsFiringEffects.push_back(f);
            firing[w] = f;
        }
        if (isPlayer) {
            // Content sets fields before activation; do the same so OnEnable sees the flag.
            root->SetActive(false);
            view->_isPlayer = true;
            root->SetActive(true);
        }
        return view;
    }
    /// Names of the enabled groups of a controller.
    static std::vector<std::string> EnabledGroups(ObjectGroupController* c) {
        std::vector<std::string> out;
        for (auto& g : c->_objects)
            if (g && Shown(g.Get())) out.push_back(g->Name());
        return out;
    }

    sf::GameObject* root = nullptr;
    StickmanWeaponsView* view = nullptr;
    std::map<WeaponTypes, WeaponFiring*> firing;
};

}  // namespace sftest
