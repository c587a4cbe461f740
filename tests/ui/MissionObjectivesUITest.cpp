/*
 * Checks how the mission panel turns GameModel's objectives and counters into text, coloured discs
 * and a foldable box. The first test calls the static text function without a HUD; the others
 * place the arena HUD and read its labels. They share GameModel's static state: a test fills
 * MissionObjectives and ObjectivesCounters, then raises one of the model's events, and the panel
 * redraws itself from that state. Objective and counter belong together by index, and index 0 is
 * written on Line1.
 */
#include "HudFixture.h"

#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Material.h"
#include "ui/MissionObjectivesUI.h"

#include <limits>

namespace {

using sftest::HudTest;

TEST(MissionObjectivesUIText, LinesByObjectiveKind) {
    // This test has no fixture, so it resets the static state itself, here and again at the end,
    // to keep its counters out of other tests.
    GameModel::ResetStaticState();
    MissionObjectivesRegistry::Init();
    struct Case {
        MissionObjective objective;
        int counter;
        const char* line;
    } cases[] = {
        {MissionObjective(DinosaurTypes::Trex, 4), 1, "Kill 1/4 T-Rexs"},
        {MissionObjective(DinosaurTypes::SpinoGuns, 8), 0, "Kill 0/8 Guns Spinos"},
        {MissionObjective(10), 3, "Kill 3/10 Stickmen"},
        {MissionObjective(LootItemTypes::Coin, 5), 7, "Collect 7/5 Coins"},  // not capped
        {MissionObjective(LootItemTypes::Food, 6), 0, "Eat 0/6 Food"},
    };
    for (auto& c : cases) {
        // The counter goes in slot 1 with 0 in slot 0, so reading the wrong slot shows: the first
        // case would give "Kill 0/4" instead of "Kill 1/4".
        GameModel::ObjectivesCounters = {0, c.counter};
        EXPECT_EQ(MissionObjectivesUI::GetObjectivesText(c.objective, 1), c.line);
    }
    MissionObjective unknown(3);
    // A type that matches no known kind must give an empty line.
    unknown.ObjectiveType = static_cast<ObjectiveTypes>(9);
    EXPECT_EQ(MissionObjectivesUI::GetObjectivesText(unknown, 0), "");
    // With no counters at all, index 1 lies past the end of the list and has to read as 0.
    GameModel::ObjectivesCounters.clear();  // before any match: nothing done yet
    EXPECT_EQ(MissionObjectivesUI::GetObjectivesText(MissionObjective(10), 1), "Kill 0/10 Stickmen");
    GameModel::ResetStaticState();
}

TEST_F(HudTest, MissionPanelWritesItsLinesAfterTheStartAndOnEveryDeed) {
    // Mission numbers are stored from 0 and shown from 1, so 6 appears as "Mission 7".
    GameModel::SetMissionNumber(6);
    GameModel::MissionObjectives = {MissionObjective(DinosaurTypes::Velociraptor, 7), MissionObjective(LootItemTypes::Coin, 12)};
    GameModel::ObjectivesCounters = {2, 5};
    PlaceHud();
    EXPECT_EQ(TextOf("UIGame/MissionPanel/Full/Line1"), "") << "the first texts wait 0.1 s for the match to start";
    // PlaceHud has already run one frame; these six carry the panel past its wait.
    Frames(6);
    EXPECT_EQ(TextOf("UIGame/MissionPanel/Full/Title"), "Mission 7");
    EXPECT_EQ(TextOf("UIGame/MissionPanel/Full/Line1"), "Kill 2/7 Velociraptors");
    EXPECT_EQ(TextOf("UIGame/MissionPanel/Full/Line2"), "Collect 5/12 Coins");

    struct Deed {
        void (*raise)();
        const char* name;
    } deeds[] = {{&GameModel::OnCollectCoinsInvoke, "coins"},
                 {&GameModel::OnCollectFoodInvoke, "food"},
                 {&GameModel::OnKillEnemyInvoke, "a zombie kill (only OnKillEnemy)"},
                 {&GameModel::OnKillStickmanInvoke, "a stickman kill"}};
    int n = 2;
    for (auto& d : deeds) {
        // The count changes before each event, from 3 for coins to 6 for the stickman kill, so a
        // panel that misses an event still shows the old number. No frame runs before the check:
        // the text has to be written during the event call itself.
        GameModel::ObjectivesCounters[0] = ++n;
        d.raise();
        EXPECT_EQ(TextOf("UIGame/MissionPanel/Full/Line1"), "Kill " + std::to_string(n) + "/7 Velociraptors") << d.name;
    }

    // A one-objective mission clears the line a two-objective mission left.
    GameModel::SetMissionNumber(7);
    GameModel::MissionObjectives = {MissionObjective(10)};
    // Two counters remain although there is one objective, so Line2 has to be cleared by the
    // number of objectives, not of counters.
    GameModel::ObjectivesCounters = {0, 0};
    GameModel::OnCollectFoodInvoke();
    EXPECT_EQ(TextOf("UIGame/MissionPanel/Full/Title"), "Mission 8");
    EXPECT_EQ(TextOf("UIGame/MissionPanel/Full/Line1"), "Kill 0/10 Stickmen");
    EXPECT_EQ(TextOf("UIGame/MissionPanel/Full/Line2"), "");

    // The last mission number a store can hold is still shown as the next one, not a negative.
    GameModel::SetMissionNumber(std::numeric_limits<int>::max());
    GameModel::OnCollectFoodInvoke();
    // 2147483647 + 1 does not fit in an int, so the shown number has to be added up in a wider
    // type.
    EXPECT_EQ(TextOf("UIGame/MissionPanel/Full/Title"), "Mission 2147483648");
}

TEST_F(HudTest, AKillObjectiveIsLedByADiscInItsKindsColour) {
    auto rectOf = [this](const char* path) { return Find(path)->GetComponent<sf::RectTransform>(); };
    // The coin comes first and the dinosaur second, so one line without a disc and one with it are
    // seen together.
    GameModel::MissionObjectives = {MissionObjective(LootItemTypes::Coin, 12), MissionObjective(DinosaurTypes::Velociraptor, 7)};
    GameModel::ObjectivesCounters = {0, 0};
    PlaceHud();
    // Read while the texts are still waiting to be written, so this is where the line stands
    // without a disc. The check after the mission change compares with it.
    const float textX = rectOf("UIGame/MissionPanel/Full/Line2")->AnchoredPosition().x;
    Frames(6);

    ASSERT_TRUE(Shown("UIGame/MissionPanel/Full/Kind2"));
    EXPECT_FALSE(Shown("UIGame/MissionPanel/Full/Kind1")) << "a coin objective has no kind";
    auto* disc = Find("UIGame/MissionPanel/Full/Kind2")->GetComponent<sf::Image>();
    EXPECT_EQ(disc->GetColor(), sf::Material::Load("Kinds/Velociraptor")->color) << "the colour Velociraptors wear";
    auto* discRect = rectOf("UIGame/MissionPanel/Full/Kind2");
    // The disc's x plus its width is taken as its right edge, and the text may start there or
    // further right.
    EXPECT_GE(rectOf("UIGame/MissionPanel/Full/Line2")->AnchoredPosition().x, discRect->AnchoredPosition().x + discRect->SizeDelta().x)
        << "the text starts after the disc";

    // The next mission's kind gets its own colour; a line without a kind gets its place back.
    GameModel::MissionObjectives = {MissionObjective(DinosaurTypes::TrexVeryLarge, 3), MissionObjective(10)};
    // The dinosaur has moved from the second line to the first, so one event has to show one disc,
    // hide the other and move the second line's text back.
    GameModel::OnKillEnemyInvoke();
    EXPECT_TRUE(Shown("UIGame/MissionPanel/Full/Kind1"));
    EXPECT_EQ(Find("UIGame/MissionPanel/Full/Kind1")->GetComponent<sf::Image>()->GetColor(),
              sf::Material::Load("Kinds/TrexVeryLarge")->color);
    EXPECT_NE(Find("UIGame/MissionPanel/Full/Kind1")->GetComponent<sf::Image>()->GetColor(), disc->GetColor());
    EXPECT_FALSE(Shown("UIGame/MissionPanel/Full/Kind2"));
    EXPECT_EQ(rectOf("UIGame/MissionPanel/Full/Line2")->AnchoredPosition().x, textX);
    // Now the second line has no objective at all, and the first has one without a kind.
    GameModel::MissionObjectives = {MissionObjective(10)};
    GameModel::OnKillEnemyInvoke();
    EXPECT_FALSE(Shown("UIGame/MissionPanel/Full/Kind1"));
    EXPECT_FALSE(Shown("UIGame/MissionPanel/Full/Kind2"));
}

TEST_F(HudTest, MissionPanelFoldsToItsButtonAndOpensAgain) {
    PlaceHud();
    EXPECT_TRUE(Shown("UIGame/MissionPanel/Full"));
    EXPECT_FALSE(Shown("UIGame/MissionPanel/Open"));
    // Clicks the button component directly, with no pointer or frame involved, so the panel has to
    // fold within the call. Exactly one of Full and Open is shown after each click.
    ASSERT_TRUE(Find("UIGame/MissionPanel/Full/Close")->GetComponent<sf::Button>()->Click());
    EXPECT_FALSE(Shown("UIGame/MissionPanel/Full"));
    EXPECT_TRUE(Shown("UIGame/MissionPanel/Open"));
    ASSERT_TRUE(Find("UIGame/MissionPanel/Open")->GetComponent<sf::Button>()->Click());
    EXPECT_TRUE(Shown("UIGame/MissionPanel/Full"));
    EXPECT_FALSE(Shown("UIGame/MissionPanel/Open"));
}

}  // namespace
