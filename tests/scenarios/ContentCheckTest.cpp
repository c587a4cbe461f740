// stickfront --check-content: the shipped assets pass, and each kind of breakage in a copy of
// them is named with its file and pointer and fails the check.

#include "scenarios/RunScenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sftest::RunStickfront;

// A copy of the shipped assets to break.
std::string CopyOfAssets() {
    // The copy goes to a subfolder that fs::copy creates itself. Without an overwrite option it
    // throws on a file that already exists, so the target must not hold an earlier copy.
    std::string dir = sftest::FreshDir("assets") + "/assets";
    fs::copy(STICKFRONT_SOURCE_ASSETS, dir, fs::copy_options::recursive);
    return dir;
}

// Creates the missing parent folders first, since a stream cannot, and replaces the whole content
// of an existing file.
void Write(const std::string& file, const std::string& text) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << text;
}

// Adds a scene file and lists it in the index.
void AddScene(const std::string& assets, const std::string& name, const std::string& text) {
    // The text is written as given and not parsed here, so a case can pass in JSON that is itself
    // broken.
    Write(assets + "/scenes/" + name + ".json", text);
    nlohmann::json index;
    // The index must be read in full before the Write below, which empties the same file when it
    // opens it.
    std::ifstream(assets + "/scenes/index.json") >> index;
    index["scenes"].push_back(name);
    Write(assets + "/scenes/index.json", index.dump(1));
}

TEST(ContentCheck, TheShippedAssetsPass) {
    // No asset folder is set in the environment here, unlike in the tests that check a broken
    // copy.
    auto r = RunStickfront({"--check-content"}, false);
    EXPECT_EQ(r.status, 0) << r.output;
    // The leading comma and space matter: "10 errors" contains "0 errors", but ", 10 errors" does
    // not contain ", 0 errors".
    EXPECT_NE(r.output.find(", 0 errors"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("error:"), std::string::npos) << r.output;
}

// Each case breaks one thing and expects the message to name the place where it matters. For a
// deleted material that is the template using it, not the missing file. Pointers count from zero,
// so /components/2 is the third component.
TEST(ContentCheck, EachBrokenCopyFailsWithTheFileAndPointer) {
    struct Case {
        // Shown only when an expectation fails, to tell which case it was.
        const char* what;
        // Receives the root folder of the copy and changes files below it.
        std::function<void(const std::string&)> breakIt;
        const char* expected;
    } cases[] = {
        {"a material the player's templates use is gone",
         [](const std::string& a) { fs::remove(a + "/materials/Team/Red.json"); },
         "templates/Game/StickmanZombie.json at /components/2/_materials: expected element 2: a material that loads"},
        {"a template gives a team that does not exist",
         [](const std::string& a) { Write(a + "/templates/Broken/Team.json", R"({"components": [{"type": "EnemyBase", "Team": 99}]})"); },
         "templates/Broken/Team.json at /components/0/Team: expected a number from 0 to 2"},
        {"a weapon type that does not exist",
         [](const std::string& a) {
             // The expected message stops at the first allowed name, so adding weapon types later
             // does not break the case.
             Write(a + "/templates/Broken/Gun.json", R"({"components": [{"type": "WeaponPickup", "_weaponType": 99}]})");
         },
         "templates/Broken/Gun.json at /components/0/_weaponType: expected one of None"},
        {"a scene's fog end is a word",
         [](const std::string& a) { AddScene(a, "Foggy", R"({"objects": [], "settings": {"fog": {"end": "far"}}})"); },
         "scenes/Foggy.json at /settings/fog/end: expected a number, not the string \"far\""},
        {"a number too large for any field",
         [](const std::string& a) { AddScene(a, "Huge", R"({"objects": [{"position": [0, 1e400, 0]}]})"); },
         "scenes/Huge.json: malformed JSON: number overflow"},
        {"a sound recipe cut short",
         [](const std::string& a) { Write(a + "/sounds/Broken.json", "{\"wave\": \"sine\",\n"); },
         "sounds/Broken.json:2:"},
        {"a clip animating a field that does not exist",
         [](const std::string& a) {
             Write(a + "/anim/Broken.json", R"({"curves": [{"property": "MeshRenderer._nothing", "keys": [{"time": 0, "value": 1}]}]})");
         },
         "anim/Broken.json at /curves/0/property: unknown field \"_nothing\" of MeshRenderer"},
        {"the index lists a scene with no file",
         [](const std::string& a) { fs::remove(a + "/scenes/Gallery.json"); }, "the listed scene \"Gallery\" has no file"},
    };
    for (auto& c : cases) {
        // A new copy for each case keeps the breakages from piling up; with a shared one, a later
        // case could fail the check because of an earlier case's damage.
        std::string assets = CopyOfAssets();
        c.breakIt(assets);
        // The environment variable points the executable at the broken copy, and the shipped
        // assets stay untouched.
        auto r = RunStickfront({"--check-content"}, false, {{"STICKFRONT_ASSETS", assets}});
        // These are expectations rather than assertions, so one failing case does not hide the
        // results of the rest.
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_EQ(r.output.find(", 0 errors"), std::string::npos) << c.what;
    }
}

// Played, a scene whose player cannot be made ends at once with an error, not as an empty arena
// or an empty level.
TEST(ContentCheck, ARunWhosePlayerCannotBeCreatedFails) {
    // The same missing material is met in two ways: the arena reports the player it could not
    // create, while the level reports that it has none.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--scene", "Survival"}, "error: the player (Game/Stickman) could not be created"},
        {{"--scene", "GameLevels", "--level", "1"}, "error: the level Level1 has no player"},
    };
    // One copy serves both cases, because nothing changes it after the material is removed.
    std::string assets = CopyOfAssets();
    fs::remove(assets + "/materials/Team/Red.json");
    for (const Case& c : cases) {
        // The flags common to both cases come first and the case's own are appended. The run is
        // given 5 s, so one that carried on without a player would reach its normal end instead of
        // failing with status 1.
        std::vector<std::string> args{"--headless", "--seconds", "5", "--quiet"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunStickfront(args, true, {{"STICKFRONT_ASSETS", assets}});
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.error), std::string::npos) << r.output;
    }
}

}  // namespace
