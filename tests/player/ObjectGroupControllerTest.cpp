/*
 * Tests how a controller switches named groups of objects on and off, and how a group picks its
 * state at Start. The fixture builds each group with one child model, and EnabledGroups lists a
 * group when it is enabled and its child is active. The expected names therefore cover both the
 * flag and the visible result, in the order of the controller's list.
 */
#include "PlayerFixture.h"

#include "platform/log/Log.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class ObjectGroups : public sftest::PlayerTest {};

TEST_F(ObjectGroups, SetObjectActiveEnablesGroupsByExactName) {
    struct Case {
        bool enableOnlyOne;
        const char* name;
        std::vector<std::string> enabled;
    } cases[] = {
        {true, "B", {"B"}},
        {true, "Nothing", {}},          // an unknown name leaves every group off
        {true, "b", {}},                // names match exactly
        {true, "Twin", {"Twin", "Twin"}},  // every group of that name
        {false, "B", {"A", "B"}},       // without _enableOnlyOne the others keep their state
        {false, "Nothing", {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* holder = sf::SceneManager::CreateGameObject("Holder");
        auto* controller = MakeController(holder, "Groups", {"A", "B", "Twin", "Twin"});
        controller->_enableOnlyOne = c.enableOnlyOne;
        // A is switched on first so that each case shows what the second request does to a group
        // already on: "B" leaves {B} with _enableOnlyOne and {A, B} without.
        controller->SetObjectActive("A");
        controller->SetObjectActive(c.name);
        EXPECT_THAT(EnabledGroups(controller), ElementsAreArray(c.enabled));
        sf::SceneManager::Destroy(holder);
        Frames(1);
    }
}

TEST_F(ObjectGroups, MissingGroupsAreSkipped) {
    auto* holder = sf::SceneManager::CreateGameObject("Holder");
    auto* controller = MakeController(holder, "Groups", {"A", "B"});
    controller->_objects.push_back(nullptr);
    // The list now holds a destroyed A, a live B and a null entry; the request must get past the
    // first to reach B.
    sf::SceneManager::Destroy(controller->_objects[0]->gameObject());
    Frames(1);
    controller->SetObjectActive("B");
    EXPECT_THAT(EnabledGroups(controller), ElementsAre("B"));
}

TEST_F(ObjectGroups, DebugLogNamesTheRequestAndEachGroupFound) {
    auto* holder = sf::SceneManager::CreateGameObject("Holder");
    auto* controller = MakeController(holder, "Groups", {"Uzi", "Ak47"});
    sf::LogCapture log;
    controller->SetObjectActive("Uzi");
    EXPECT_THAT(log.Lines(), IsEmpty()) << "quiet unless _debug";
    controller->_debug = true;
    controller->SetObjectActive("Uzi");
    controller->SetObjectActive("Sniper");
    // The list is exact: an unknown name logs the request alone, and the earlier quiet call adds
    // nothing.
    EXPECT_THAT(log.Lines(), ElementsAre("SetObjectActive Uzi", "found with name =  Uzi", "SetObjectActive Sniper"));
}

TEST_F(ObjectGroups, DefaultStateAppliesAtStartUnlessAlreadyChosen) {
    auto* holder = sf::SceneManager::CreateGameObject("Holder");
    ObjectGroup* onByDefault = MakeGroup(holder, "On");
    // Set before the first frame, because Start reads the default there.
    onByDefault->_onByDefault = true;
    ObjectGroup* offByDefault = MakeGroup(holder, "Off");
    ObjectGroup* chosenEarly = MakeGroup(holder, "Chosen");
    chosenEarly->_onByDefault = true;
    // A stickman picking its weapon from its own Start may come before the groups' Start.
    chosenEarly->SetObjectGroupEnabled(false);
    Frames(1);
    EXPECT_TRUE(Shown(onByDefault));
    EXPECT_FALSE(offByDefault->IsGroupEnabled());
    EXPECT_FALSE(offByDefault->_objects[0]->ActiveSelf());
    // An explicit "off" counts as a choice too, so Start must not put the default "on" over it.
    EXPECT_FALSE(chosenEarly->IsGroupEnabled());
    EXPECT_FALSE(chosenEarly->_objects[0]->ActiveSelf());
}

}  // namespace
