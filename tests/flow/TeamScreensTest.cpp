/*
 * Drives the SelectTeam and TeamVictory scenes and checks what they leave in GameModel for the
 * arena that follows. A choice of team sets PlayerTeam and loads Survival a frame later, while a
 * victory updates the mission state and moves on to Survival by itself after 3 s. Both scenes show
 * one backdrop camera at a time, and the selection tests also check that GameModel::ActiveCamera
 * refers to it.
 */
#include "flow/ArenaFixture.h"

#include "core/GameModel.h"
#include "flow/BackdropCameras.h"
#include "flow/SelectTeamController.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Text.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/time/Random.h"

#include <gtest/gtest.h>

namespace {

class TeamScreens : public sftest::ShippedScenesTest {
protected:
    /// The backdrop cameras that are active now.
    std::vector<sf::GameObject*> ActiveCameras() const {
        // Relies on Find passing over inactive objects, so a camera that exists but is switched
        // off is left out.
        std::vector<sf::GameObject*> out;
        for (const char* name : {"Camera0", "Camera1", "Camera2"})
            if (sf::GameObject* go = sf::GameObject::Find(name)) out.push_back(go);
        return out;
    }
};

TEST_F(TeamScreens, EachTeamButtonSetsTheTeamAndLoadsTheArenaBehindTheCover) {
    struct Case {
        const char* button;
        int team;
    } cases[] = {{"OnButtonRed", 2}, {"OnButtonBlue", 1}, {"OnButtonZombie", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Starts from a team other than the expected one, so that the check cannot pass on a value
        // left as it was.
        GameModel::PlayerTeam = c.team == 1 ? 2 : 1;
        Open("SelectTeam");
        SelectTeamController* screen = SelectTeamController::Instance.Get();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(sf::GameObject::Find("BlackLoadingUI"), nullptr) << "the cover is down until a choice";
        auto shown = ActiveCameras();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(GameModel::ActiveCamera.Get(), shown[0]);

        // The handler is called by name, and the case stops here if the call reports failure.
        ASSERT_TRUE(screen->CallMethod(c.button));
        EXPECT_EQ(GameModel::PlayerTeam, c.team);
        EXPECT_NE(sf::GameObject::Find("BlackLoadingUI"), nullptr);
        // The cover is already up when the handler returns; the scene changes within the next
        // frame.
        Frames(1);
        EXPECT_EQ(Active(), "Survival");
    }
}

TEST_F(TeamScreens, ZombieModeButtonRestoresTheClockFromAPausedArenaAndJoinsTheZombies) {
    GameModel::PlayerTeam = 1;
    sf::Time::SetTimeScale(0.f);  // as the pause panel leaves it
    Open("SelectTeam");
    EXPECT_FLOAT_EQ(sf::Time::TimeScale(), 1.f);
    auto* caption = sf::GameObject::Find("SelectTeamUI/ButtonZombie/Label");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<sf::Text>()->GetText(), "Play!");
    EXPECT_FLOAT_EQ(sf::CanvasGroup::AlphaOf(*caption), 1.f);

    Click("SelectTeamUI/ButtonZombie");
    EXPECT_EQ(GameModel::PlayerTeam, 0);
    Frames(1);
    EXPECT_EQ(Active(), "Survival");
    EXPECT_NE(GameModel::PlayerZombie.Get(), nullptr) << "the arena starts with the zombie player";
    EXPECT_EQ(GameModel::Player.Get(), nullptr);
}

TEST_F(TeamScreens, SelectionCyclesItsCamerasAndEscapeQuits) {
    // A fixed seed makes the camera draws repeatable. The twelve rounds span 48 s, and two
    // different cameras among them are enough.
    sf::Random::Seed(7);
    Open("SelectTeam");
    std::set<sf::GameObject*> seen;
    for (int i = 0; i < 12; ++i) {
        auto shown = ActiveCameras();
        ASSERT_EQ(shown.size(), 1u) << "one camera at a time";
        EXPECT_EQ(GameModel::ActiveCamera.Get(), shown[0]);
        seen.insert(shown[0]);
        Seconds(4.f);
    }
    EXPECT_GT(seen.size(), 1u) << "the backdrop camera changes every 4 s";
    EXPECT_FALSE(sf::Device::QuitRequested());
    TapKey("Escape");
    EXPECT_TRUE(sf::Device::QuitRequested());
}

TEST_F(TeamScreens, CyclingOneCameraKeepsItAndNoCameraChangesNothing) {
    Open("SelectTeam");
    sf::GameObject* only = sf::SceneManager::CreateGameObject("OnlyCamera");
    // Starts switched off, so the first Cycle has to turn it on; the later rounds check that
    // cycling a lone camera does not switch it off.
    only->SetActive(false);
    std::vector<sf::Ref<sf::GameObject>> one{sf::Ref<sf::GameObject>(only)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BackdropCameras::Cycle(one), 0);
        EXPECT_TRUE(only->ActiveSelf());
        EXPECT_EQ(GameModel::ActiveCamera.Get(), only);
    }
    // An empty list gives -1 in place of an index and leaves ActiveCamera on the camera set
    // before.
    EXPECT_EQ(BackdropCameras::Cycle({}), -1);
    EXPECT_EQ(GameModel::ActiveCamera.Get(), only);
}

TEST_F(TeamScreens, EveryVictoryEndsTheTeamMatchAndAddsAMission) {
    GameModel::SetMissionNumber(4);
    for (int victory = 1; victory <= 2; ++victory) {
        // Both flags are set to the opposite of what is expected in each round, so the opening of
        // the victory scene must be what changes them. The mission number is not set back: it goes
        // from 4 to 5, then to 6.
        GameModel::RedBlueScoreStartSet = true;
        GameModel::NewGame = false;
        Open("TeamVictory");
        EXPECT_EQ(GameModel::MissionNumber(), 4 + victory);
        EXPECT_FALSE(GameModel::RedBlueScoreStartSet);
        EXPECT_TRUE(GameModel::NewGame);
        for (const char* label : {"TextBlueWins", "TextRedWins", "TextDraw"})
            EXPECT_EQ(sf::GameObject::Find(label), nullptr) << label << " stays hidden";
        EXPECT_EQ(ActiveCameras().size(), 1u);
        Seconds(2.9f);
        EXPECT_EQ(Active(), "TeamVictory");
        // 2.9 s and then 3.1 s enclose the moment the screen gives way to the arena.
        Seconds(0.2f);
        EXPECT_EQ(Active(), "Survival");
    }
}

}  // namespace
