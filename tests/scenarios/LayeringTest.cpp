// The engine layer never includes game code, and the game never names an engine library's own
// types: both are checked over the source tree, so a slip fails the build's tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

// Walks the folder recursively and searches each .h and .cpp file one line at a time, so a pattern
// can't match across a line break. A hit reads "path:line: text", with lines counted from 1. Hits
// come in directory order, which is unspecified, and a folder that doesn't exist throws.
std::vector<std::string> Offending(const fs::path& folder, const std::regex& forbidden) {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        auto ext = e.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (std::regex_search(line, forbidden)) out.push_back(e.path().string() + ":" + std::to_string(n) + ": " + line);
    }
    return out;
}

TEST(Layering, TheEngineLayerIncludesNoGameCode) {
    const fs::path src = fs::path(STICKFRONT_SOURCE_ASSETS).parent_path() / "src";
    // The folder name must directly follow the opening quote: "core/X.h" is a hit,
    // "platform/core/X.h" is not.
    auto hits = Offending(src / "platform", std::regex(R"(#include\s*"(core|flow|player|npc|world|ui|services)/)"));
    EXPECT_TRUE(hits.empty()) << hits.size() << " includes, first: " << (hits.empty() ? "" : hits[0]);
}

TEST(Layering, TheGameReachesItsEngineOnlyThroughThePlatformHeaders) {
    const fs::path src = fs::path(STICKFRONT_SOURCE_ASSETS).parent_path() / "src";
    // These are prefixes, so Detour also catches DetourNavMesh.h; both quoted and angle-bracket
    // includes count.
    std::regex engineLibs(R"(#include\s*[<"](SDL2?/|btBullet|bullet/|Bullet|Recast|Detour|DetourCrowd|epoxy/|imgui|sqlite3))");
    for (const char* folder : {"core", "flow", "player", "npc", "world", "ui", "services"}) {
        // Without this check, the directory iterator would throw on an absent folder.
        if (!fs::exists(src / folder)) continue;
        auto hits = Offending(src / folder, engineLibs);
        EXPECT_TRUE(hits.empty()) << folder << ": " << (hits.empty() ? "" : hits[0]);
    }
}

}  // namespace
