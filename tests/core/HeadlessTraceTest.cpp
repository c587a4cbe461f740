/*
 * Performs one complete game run through Runner::Run and then judges it by its exit status and by
 * the JSON lines it wrote to the trace file. A hook resets the model and installs its console at
 * the start of the run, so the exec commands can reach the model. The first state line is compared
 * with the last to show when those commands took effect.
 */
#include "CoreFixture.h"

#include "core/GameModel.h"
#include "core/GameModelConsole.h"
#include "platform/content/Assets.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneIndex.h"
#include "platform/engine/Runner.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A headless run wired as the executable wires the game: its trace snapshots carry the model,
// and --exec reaches the model through the console.
TEST(GameModelHeadless, TraceSnapshotsCarryTheModelAndExecSetsIt) {
    sftest::TempStore temp;  // only for its fresh directory; the run opens its own store there
    sf::SettingsStore::SetInstance(nullptr);
    sf::Assets::SetRoot(STICKFRONT_TEST_DATA "/assets");

    sf::RunConfig cfg;
    cfg.scene = "Empty";
    cfg.frames = 30;
    cfg.seed = 4;
    cfg.quietLog = true;
    cfg.dataDir = (temp.Dir() / "run").string();
    cfg.trace = (temp.Dir() / "trace.jsonl").string();
    // One string holds three commands split by semicolons. The unknown name must be refused in the
    // log without failing the run, since status 0 is still expected.
    cfg.exec = {"set Coins 4; set ActiveWeapon Uzi; set Nope 1"};
    sf::Runner::Hooks hooks;
    hooks.beforeFirstScene = [] {
        GameModel::ResetStaticState();
        GameModelConsole::Install();
    };
    int status = sf::Runner::Run(cfg, hooks);
    // Global state is put back before the first ASSERT, because a failing ASSERT leaves the test
    // at once and would skip any cleanup after it.
    GameModelConsole::Uninstall();
    sf::Assets::SetRoot("");
    sf::Resources::ClearCache();
    sf::SceneIndex::Clear();
    GameModel::ResetStaticState();
    ASSERT_EQ(status, 0);

    std::vector<nlohmann::json> states;
    bool refused = false;
    std::ifstream in(cfg.trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["type"] == "state") states.push_back(j);
        if (j["type"] == "log" && j["line"].get<std::string>().find("no game model value named 'Nope'") != std::string::npos)
            refused = true;
    }
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states.front()["model"]["Coins"], 0) << "the snapshot at the scene load comes before --exec";
    EXPECT_EQ(states.back()["model"]["Coins"], 4);
    EXPECT_EQ(states.back()["model"]["ActiveWeapon"], "Uzi");
    // No command touches Level, so it still shows its starting value.
    EXPECT_EQ(states.back()["model"]["Level"], 1);
    EXPECT_TRUE(refused);
}

}  // namespace
