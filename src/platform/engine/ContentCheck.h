#pragma once
// ContentCheck: reads every file under the assets folder the way the game reads it, with no
// play — every JSON file parsed, every clip, animator controller, sound and material built, the
// config files applied, every template instantiated and every scene of the index loaded — and
// collects every error with its file and JSON pointer. New scenes and templates are checked
// because they are there; nothing needs to list them.

#include <functional>
#include <string>
#include <vector>

namespace sf {

class ContentCheck {
public:
    struct Result {
        int files = 0;                    // JSON files read
        std::vector<std::string> errors;  // one line each, in the order found
    };
    /// Checks the assets of Assets::Root() inside an engine of its own. prepare runs once the
    /// engine is up, before any scene loads (the game resets its state there).
    static Result Run(const std::function<void()>& prepare = {});
};

}  // namespace sf
