/*
 * Compares its own level with the highest unlocked one, once at Start, and sets itself up as
 * locked, current or open. An open button hands its press to the menu, which does the loading.
 */
#include "ui/LevelButton.h"

#include "core/GameModel.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/log/Log.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "ui/MainMenuController.h"

SF_REGISTER_COMPONENT(LevelButton);

void LevelButton::Reflect(sf::Reflector& r) {
    r.Field("_levelIndex", _levelIndex);
    r.Method("OnPress", &LevelButton::OnPress);
}

void LevelButton::Start() {
    const int unlocked = GameModel::LevelUnlocked();
    auto* image = GetComponent<sf::Image>();
    auto* button = GetComponent<sf::Button>();
    if (unlocked < _levelIndex) {
        // Only the button control is destroyed; the object, its image and its labels stay to be
        // greyed.
        if (button) sf::SceneManager::Destroy(button);
        if (image) image->SetColor(LOCKED);
        // The number fades with its button, so a locked level reads as out of reach.
        std::vector<sf::Text*> labels;
        gameObject()->GetComponentsInChildren(labels, true);
        for (auto* label : labels) {
            sf::Color c = label->GetColor();
            c.a *= 0.5f;
            label->SetColor(c);
        }
        return;
    }
    // With 5 unlocked, button 5 turns green, 4 keeps its colour and 6 has already returned as
    // locked.
    if (unlocked == _levelIndex && image) image->SetColor(CURRENT);
    // Reached by unlocked levels only, so a locked one never gets a click handler.
    if (button) button->OnClick.Add(this, &LevelButton::OnPress);
}

void LevelButton::OnPress() {
    MainMenuController* menu = MainMenuController::Instance.Get();
    if (!menu) {
        // Only a broken scene gets here: say so rather than leave a dead button.
        sf::Log::Errorf("LevelButton {}: no main menu in the scene", _levelIndex);
        return;
    }
    menu->OnButtonLoadLevel(_levelIndex);
}
