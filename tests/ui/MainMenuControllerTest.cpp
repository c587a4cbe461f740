/*
 * Opens the shipped menu and arena scenes and works them through buttons and keys, then checks
 * what the player would see: level tiles, the self-scrolling level list, the stickman's weapon,
 * scene changes and what Escape closes. The tests reach the menu through
 * MainMenuController::Instance, so a scene holding it has to be open before Menu() is used. Where
 * the unlocked level matters, it is set in GameModel before Open(), so the menu starts up with it.
 * Frames run between an action and its check wherever the result takes time to appear.
 */
#include "flow/ArenaFixture.h"

#include "platform/device/Device.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/ScrollView.h"
#include "platform/scene/Scene.h"
#include "platform/time/Random.h"
#include "player/ObjectGroup.h"
#include "ui/LevelButton.h"
#include "ui/MainMenuController.h"
#include "services/AskForReviewUI.h"

#include <map>

namespace {

class MainMenu : public sftest::ShippedScenesTest {
protected:
    MainMenuController* Menu() const { return MainMenuController::Instance.Get(); }
    static std::string Tile(int level) { return "MenuUI/Levels/List/Content/Level" + std::to_string(level); }
    // Levels count from 1 and the buttons from 0, so level 1 is _buttons[0]. Level 0 would wrap
    // round to a huge index.
    sf::GameObject* TileObject(int level) const { return Menu()->_buttons[size_t(level - 1)].Get(); }
    /// The weapon model the menu stickman shows.
    static std::string HeldWeapon() {
        // Joins the names of all enabled groups. No weapon gives "" and two at once give a joined
        // name such as "UziM16", so either mistake shows up as a key of its own in the draw
        // counts.
        std::string held;
        auto* models = sf::GameObject::Find("MenuStickman/WeaponModels");
        for (auto& child : models->Children())
            if (auto* g = child->GetComponent<ObjectGroup>(); g && g->IsGroupEnabled()) held += child->Name();
        return held;
    }
};

TEST_F(MainMenu, LockedLevelsAreGreyAndDeadTheHighestUnlockedOneIsGreen) {
    // The two ends of the range: with 1 unlocked, 14 tiles are locked and level 1 is the current
    // one; with 15 none is locked, and levels 1 to 14 must not have the current level's colour.
    for (int unlocked : {1, 15}) {
        SCOPED_TRACE("unlocked " + std::to_string(unlocked));
        GameModel::SetLevelUnlocked(unlocked);
        Open("MainMenu");
        ASSERT_NE(Menu(), nullptr);
        Menu()->OnButtonLevels();  // the tiles start when the list first shows
        Frames(2);
        ASSERT_EQ(Menu()->_buttons.size(), 15u);
        for (int level = 1; level <= 15; ++level) {
            sf::GameObject* tile = TileObject(level);
            const sf::Color colour = tile->GetComponent<sf::Image>()->GetColor();
            const bool hasButton = tile->GetComponent<sf::Button>() != nullptr;
            if (level > unlocked) {
                EXPECT_EQ(colour, LevelButton::LOCKED) << "level " << level;
                EXPECT_FALSE(hasButton) << "level " << level << " cannot be pressed";
            } else {
                EXPECT_TRUE(hasButton) << "level " << level;
                if (level == unlocked) EXPECT_EQ(colour, LevelButton::CURRENT) << "level " << level;
                else EXPECT_NE(colour, LevelButton::CURRENT) << "level " << level << " keeps the scene's colour";
            }
        }
    }
}

TEST_F(MainMenu, TheLevelListScrollsByItselfUntilTheCurrentLevelPassesTheMiddleOrForFourSeconds) {
    struct Case {
        int unlocked;
        // Whether the current level passes the middle before the four seconds run out.
        bool reachesIt;
    } cases[] = {{1, true}, {15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
        GameModel::SetLevelUnlocked(c.unlocked);
        Open("MainMenu");  // on its main panel: the list scrolls all the same
        auto* list = Menu()->_scrollRect.Get();
        // Half a second more than the four second limit, so the list has stopped in both cases.
        Seconds(4.5f);
        const float offset = list->ContentOffset().y;
        // Running out of time does not count as having scrolled there: for level 15 this stays
        // false although the list is at rest.
        EXPECT_EQ(Menu()->LevelListScrolled(), c.reachesIt);
        if (c.reachesIt) {
            EXPECT_GT(offset, 0.f) << "it moved before it stopped";
            EXPECT_LT(offset, 1.f) << "level 1 is above the middle from the start";
        } else {
            // 25 * 4 = 100 units, or less if the end of the list comes first.
            EXPECT_NEAR(offset, std::min(100.f, list->MaxOffset().y), 1.f) << "25 units a second for 4 seconds";
        }
        Seconds(1.f);
        // Compared exactly, since even one more frame of scrolling would change the offset.
        EXPECT_EQ(list->ContentOffset().y, offset) << "and then it rests";
    }
}

TEST_F(MainMenu, TheStickmanHoldsARandomWeaponButNeverTheSniperRifleOrNothing) {
    Open("MainMenu");
    Frames(2);
    ASSERT_NE(Menu(), nullptr);
    std::map<std::string, int> seen;
    const int draws = 900;
    for (int i = 0; i < draws; ++i) {
        // Seeding with the draw's index makes the 900 draws the same on every run, so the shares
        // below cannot fail by chance.
        sf::Random::Seed(uint64_t(i));
        Menu()->CallMethod("SetWeapon");
        ++seen[HeldWeapon()];
    }
    // count() leaves the map as it is, while the [] used below adds a missing weapon with 0 draws,
    // which then fails its share.
    EXPECT_EQ(seen.count("Sniper"), 0u);
    EXPECT_EQ(seen.count("None"), 0u);
    EXPECT_EQ(seen.count(""), 0u) << "always some weapon";
    for (const char* w : {"Pistol1", "Pistol2", "Shotgun", "Ak47", "Uzi", "M16"})
        EXPECT_NEAR(seen[w] / double(draws), 1.0 / 9.0, 0.04) << w;
    // Nine equal draws: six weapons take one each and the machine gun takes three, its own and
    // those of the sniper rifle and of no weapon. Of 900 draws that is about 100 for each of the
    // six and 300 for the machine gun.
    EXPECT_NEAR(seen["MachineGun"] / double(draws), 3.0 / 9.0, 0.05) << "the machine gun stands in for both";
}

TEST_F(MainMenu, TheArenasLevelButtonOpensTheMenuOnItsLevelList) {
    Open("Survival");
    TapKey("Escape");
    Click("SurvivalHUD/UIGamePause/Levels");
    ASSERT_EQ(Active(), "MainMenu");
    Frames(1);
    EXPECT_TRUE(Shown("MenuUI/Levels"));
    EXPECT_FALSE(Shown("MenuUI/Main"));
    // The flag is static and outlives the scene. Left set, it would also open the next menu on the
    // level list.
    EXPECT_FALSE(MainMenuController::LoadLevelMenuOnStart) << "the request is used up";
    Open("Menu");
    EXPECT_TRUE(Shown("MenuUI/Main")) << "the next menu opens on its main panel";
}

TEST_F(MainMenu, ButtonsLoadTheirScenesBehindTheLoadingPanel) {
    Open("MainMenu");
    Frames(1);
    Click("MenuUI/Main/Column/Levels");
    EXPECT_TRUE(Shown("MenuUI/Levels"));
    Click(Tile(2));  // locked on a fresh install
    EXPECT_TRUE(Shown("MenuUI/Levels"));
    EXPECT_FALSE(Shown("LoadingUI/Loading"));

    // Press and release are sent by hand with one frame after each, so the loading panel can be
    // checked before the next frame makes GameLevels the active scene.
    std::string error;
    ASSERT_TRUE(sf::GuiSystem::Get()->Press(Tile(1), error)) << error;
    Frames(1);
    ASSERT_TRUE(sf::GuiSystem::Get()->Release(Tile(1), error)) << error;
    Frames(1);
    EXPECT_TRUE(Shown("LoadingUI/Loading")) << "the panel is up while the level loads";
    EXPECT_EQ(GameModel::LevelIndex, 1);
    Frames(1);
    EXPECT_EQ(Active(), "GameLevels");
    Frames(2);
    bool levelAdded = false;
    // The level is loaded beside GameLevels rather than in its place, so it is looked for among
    // all open scenes.
    for (auto& scene : sf::World::Get().scenes) levelAdded = levelAdded || scene->Name() == "Level1";
    EXPECT_TRUE(levelAdded) << "level mode adds the chosen level";

    Open("MainMenu");
    Click("MenuUI/Main/Column/Arena");
    EXPECT_TRUE(Shown("LoadingUI/Loading"));
    Frames(1);
    EXPECT_EQ(Active(), "Survival");
}

TEST_F(MainMenu, EscapeQuitsOnceThePanelsOverTheMenuAreClosed) {
    Open("MainMenu");
    EscapeBackOutOfTheOptions("MenuUI/Main/Column/Options", "OptionsPanel", [] { return Shown("MenuUI/Main"); });
    sf::GameObject::Find("ReviewPrompt")->GetComponent<AskForReviewUI>()->OpenWindow();
    Frames(1);
    ASSERT_TRUE(Shown("ReviewPrompt/Window"));
    TapKey("Escape");
    EXPECT_FALSE(Shown("ReviewPrompt/Window")) << "Escape says not now to the review prompt";
    // Each Escape closes one layer only: first the prompt, then the level list, and just the last
    // one, on the bare main panel, asks to quit.
    EXPECT_FALSE(sf::Device::QuitRequested());
    Click("MenuUI/Main/Column/Levels");
    ASSERT_TRUE(Shown("MenuUI/Levels"));
    TapKey("Escape");
    EXPECT_TRUE(Shown("MenuUI/Main")) << "Escape on the level list goes back, as its BACK button does";
    EXPECT_FALSE(Shown("MenuUI/Levels"));
    EXPECT_FALSE(sf::Device::QuitRequested());
    TapKey("Escape");
    EXPECT_TRUE(sf::Device::QuitRequested());
}

}  // namespace
