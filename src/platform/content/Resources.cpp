/*
 * Turns a template path into a JSON file under the templates folder and keeps the parsed result
 * until ClearCache. Load and Exists try the parsed cache first, then go through FileOf, which
 * checks the spelling with IsValidPath, resolves links and remembers the outcome. Load hands out
 * references into the cache, so they are valid only until the next ClearCache.
 */
#include "platform/content/Resources.h"

#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"

#include <filesystem>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace sf {
namespace fs = std::filesystem;
namespace {
// Inserting into a std::map does not move its elements, so a reference from Load survives the
// loading of further templates.
std::map<std::string, json>& Cache() {
    static std::map<std::string, json> c;
    return c;
}
// Where a path led (file, or empty and why), by assets root and path: instantiating asks
// again for every template and nested template, and resolving a path is system calls.
struct Resolved {
    std::string file, why;
};
std::unordered_map<std::string, Resolved>& ResolvedPaths() {
    static std::unordered_map<std::string, Resolved> r;
    return r;
}
// Paths known to name a template file.
std::unordered_set<std::string>& Existing() {
    static std::unordered_set<std::string> e;
    return e;
}
}  // namespace

bool Resources::IsValidPath(const std::string& path, std::string& why) {
    if (path.empty()) { why = "the path is empty"; return false; }
    if (path.front() == '/') { why = "absolute paths are not allowed"; return false; }
    for (char c : path) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '/' || c == ' ' || c == '.';
        if (!ok) { why = std::string("the character '") + (c ? std::string(1, c) : "\\0") + "' is not allowed"; return false; }
    }
    size_t start = 0;
    // With "<=" a trailing slash gets one more round: for "a/" start reaches 2, the size, and the
    // empty last part is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            why = "the path must stay inside assets/templates/";
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string Resources::FileOf(const std::string& path, std::string* why) {
    // The root is part of the key, so the same path is resolved afresh under another assets root.
    const std::string key = Assets::Root() + '\n' + path;
    auto known = ResolvedPaths().find(key);
    if (known == ResolvedPaths().end()) {
        Resolved r;
        // On refusal r.why is filled and r.file stays empty; that outcome is cached too, and the
        // empty file is what callers test.
        if (IsValidPath(path, r.why)) {
            std::error_code ec;
            fs::path root = fs::weakly_canonical(Assets::Path("templates"), ec);
            // weakly_canonical follows links in the part that exists and accepts a missing tail,
            // so a template not yet written still gets a path.
            fs::path file = fs::weakly_canonical(root / (path + ".json"), ec);
            // A link inside the folder must not lead out of it either.
            auto rel = file.lexically_relative(root);
            if (rel.empty() || rel.native().rfind("..", 0) == 0) r.why = "the path must stay inside assets/templates/";
            else r.file = file.string();
        }
        known = ResolvedPaths().emplace(key, std::move(r)).first;
    }
    if (known->second.file.empty() && why) *why = known->second.why;
    return known->second.file;
}

bool Resources::Exists(const std::string& path) {
    // A parsed template counts as existing without another look at the disk.
    if (Cache().count(path)) return true;
    std::string file = FileOf(path);
    if (file.empty()) return false;
    if (Existing().count(file)) return true;
    std::error_code ec;
    // Only found files are remembered: one may still be written later.
    if (!fs::is_regular_file(file, ec)) return false;
    Existing().insert(file);
    return true;
}

const json& Resources::Load(const std::string& path) {
    auto it = Cache().find(path);
    if (it != Cache().end()) return it->second;
    std::string why;
    std::string file = FileOf(path, &why);
    if (file.empty()) throw ContentError("template \"" + path + "\" refused: " + why);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) throw ContentError("template \"" + path + "\" not found (" + file + ")");
    json j = JsonFile::Load(file);
    if (!j.is_object()) JsonFile::Fail(file, "", "a template is one object node, not " + std::string(j.type_name()));
    // Reached only after parsing and the object check succeed, so a failed load caches nothing and
    // the next call reads the file again.
    return Cache().emplace(path, std::move(j)).first->second;
}

namespace {
uint64_t g_generation = 0;
}  // namespace

uint64_t Resources::CacheGeneration() { return g_generation; }

// Clears all three caches together, so paths are resolved and files read anew. Code that keeps
// something derived from Load can compare CacheGeneration with the number it saw earlier to learn
// that it is stale.
void Resources::ClearCache() {
    ++g_generation;
    Cache().clear();
    ResolvedPaths().clear();
    Existing().clear();
}

}  // namespace sf
