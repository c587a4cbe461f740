#pragma once
// Assets: where content lives. Looked up once: STICKFRONT_ASSETS, then assets next to the
// executable (installed: ../share/stickfront/assets), then the source tree the game was built from.

#include <string>

namespace sf {

class Assets {
public:
    static const std::string& Root();
    static void SetRoot(const std::string& root);
    /// Root()/relative.
    static std::string Path(const std::string& relative);
    /// The executable's own path (argv[0] resolved), used to find installed assets.
    static void SetExecutablePath(const std::string& exe);
};

}  // namespace sf
