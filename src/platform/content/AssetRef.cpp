#include "platform/content/AssetRef.h"

#include "platform/content/Assets.h"
#include "platform/content/Resources.h"

#include <filesystem>
#include <unordered_map>

namespace sf {
namespace fs = std::filesystem;

namespace {
std::string Resolve(const std::string& folder, const std::string& name, std::string& why) {
    // Template paths and asset names follow the same rules (no "..", no absolute paths).
    if (!Resources::IsValidPath(name, why)) {
        if (why.find("inside") != std::string::npos) why = "the name must stay inside assets/" + folder + "/";
        return {};
    }
    std::error_code ec;
    fs::path root = fs::weakly_canonical(Assets::Path(folder), ec);
    fs::path file = fs::weakly_canonical(root / (name + ".json"), ec);
    auto rel = file.lexically_relative(root);
    if (rel.empty() || rel.native().rfind("..", 0) == 0) {
        why = "the name must stay inside assets/" + folder + "/";
        return {};
    }
    return file.string();
}
}  // namespace

std::string AssetFileOf(const std::string& folder, const std::string& name, std::string& why) {
    // Remembered by assets root, folder and name: assets are looked up each time an object
    // that names them is created, and resolving a name is system calls.
    struct Resolved {
        std::string file, why;
    };
    static std::unordered_map<std::string, Resolved> resolved;
    const std::string key = Assets::Root() + '\n' + folder + '\n' + name;
    auto it = resolved.find(key);
    if (it == resolved.end()) {
        Resolved r;
        r.file = Resolve(folder, name, r.why);
        it = resolved.emplace(key, std::move(r)).first;
    }
    if (it->second.file.empty()) why = it->second.why;
    return it->second.file;
}

void CheckKeys(const json& j, const std::string& file, const std::string& ptr, std::initializer_list<const char*> keys) {
    for (auto& [k, v] : j.items()) {
        bool known = k == "comment";
        std::string list;
        for (const char* key : keys) {
            known = known || k == key;
            list += (list.empty() ? "" : ", ") + std::string(key);
        }
        if (!known) JsonFile::Fail(file, ptr + "/" + k, "unknown key \"" + k + "\" (expected " + list + ")");
    }
}

bool AssetFileExists(const std::string& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

}  // namespace sf
