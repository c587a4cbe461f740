/*
 * Finds the content folder on first request and keeps it in g_root, where an empty string means
 * not looked up yet.
 */
#include "platform/content/Assets.h"

#include <cstdlib>
#include <filesystem>

namespace sf {
namespace fs = std::filesystem;
namespace {
std::string g_root;
std::string g_exe;

std::string Locate() {
    if (const char* env = std::getenv("STICKFRONT_ASSETS"); env && *env) return env;
    std::error_code ec;
    if (!g_exe.empty()) {
        fs::path dir = fs::weakly_canonical(fs::path(g_exe), ec).parent_path();
        // A candidate counts only if it holds scenes/index.json, so an unrelated folder named
        // assets is passed over.
        for (fs::path candidate : {dir / "assets", dir / "../share/stickfront/assets", dir / "../assets"})
            if (fs::exists(candidate / "scenes/index.json", ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return STICKFRONT_SOURCE_ASSETS;
}
}  // namespace

const std::string& Assets::Root() {
    if (g_root.empty()) g_root = Locate();
    return g_root;
}
void Assets::SetRoot(const std::string& root) { g_root = root; }
std::string Assets::Path(const std::string& relative) { return Root() + "/" + relative; }
void Assets::SetExecutablePath(const std::string& exe) {
    g_exe = exe;
    // Forces a new search on the next Root(), which also discards a root given to SetRoot earlier.
    g_root.clear();
}

}  // namespace sf
