#pragma once
// Resources: templates by path ("Game/Stickman" is assets/templates/Game/Stickman.json).
// Paths are confined to assets/templates/: "..", absolute paths, backslashes and anything that
// resolves outside are refused. Parsed templates are cached for the run.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace sf {

class Resources {
public:
    /// True for a well-formed template path; otherwise why holds the reason.
    static bool IsValidPath(const std::string& path, std::string& why);
    /// The file of a template path, or empty (with why) when the path is refused.
    static std::string FileOf(const std::string& path, std::string* why = nullptr);
    static bool Exists(const std::string& path);
    /// The parsed template; throws ContentError when refused, missing or malformed.
    static const nlohmann::json& Load(const std::string& path);
    static void ClearCache();
    /// Grows with every ClearCache, so that what is made from the parsed templates (their
    /// prepared forms) knows to be made again.
    static uint64_t CacheGeneration();
};

}  // namespace sf
