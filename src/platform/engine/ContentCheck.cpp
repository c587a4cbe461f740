/*
 * Reads the assets in widening passes and gathers the errors into one list. First every JSON file
 * is parsed, then clips, controllers, sounds and materials are checked one by one, and last an
 * engine is created to build the templates and load the listed scenes. Errors arrive as
 * exceptions, as reasons returned by checks and as error lines in the log, and all go through one
 * reporter. A file that fails to parse is left out of the later passes that go by name. No other
 * Engine may exist during a run.
 */
#include "platform/engine/ContentCheck.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/JsonFile.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneIndex.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputBindings.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace sf {
namespace fs = std::filesystem;
namespace {

// The JSON files under root/folder, by asset name ("Stickman/Run"), in a stable order.
std::vector<std::string> Names(const fs::path& root, const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path dir = root / folder;
    // A missing folder gives an empty list, not an error, so an assets root without sounds, for
    // example, passes.
    if (!fs::is_directory(dir, ec)) return names;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(fs::relative(e.path(), dir).replace_extension().generic_string());
    // Directory iteration has no specified order; sorting keeps the order of reports the same
    // between runs.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

ContentCheck::Result ContentCheck::Run(const std::function<void()>& prepare) {
    Result result;
    std::set<std::string> seen;
    auto report = [&](const std::string& error) {
        // The same text can arrive twice, once through the log and once through an exception; only
        // its first appearance is kept.
        if (seen.insert(error).second) result.errors.push_back(error);
    };
    // Loaders that carry on past a bad value say so in the log; those lines are errors too.
    int listener = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) report(line);
    });
    const fs::path root = Assets::Root();

    // Every JSON file parses; one that does not is not read again below.
    std::set<std::string> unreadable;
    // An empty folder lists the whole root, so these names carry their folder, as in
    // "templates/Game/Stickman".
    for (const std::string& name : Names(root, "")) {
        ++result.files;
        const std::string file = (root / (name + ".json")).string();
        try {
            JsonFile::Load(file);
        } catch (const ContentError& e) {
            report(e.what());
            unreadable.insert(name);
        }
    }
    auto readable = [&](const std::string& folder, const std::string& name) {
        // Rebuilds the root-relative name used in unreadable: "templates" and "Game/Stickman" give
        // "templates/Game/Stickman".
        return !unreadable.count(folder.empty() ? name : folder + "/" + name);
    };

    struct Table {
        const char* folder;
        bool (*check)(const std::string&, std::string&);
    };
    for (const Table& t : {Table{"anim", &AnimationClip::Check}, Table{"anim/controllers", &AnimatorController::Check},
                           Table{"sounds", &AudioClip::Check}, Table{"materials", &Material::Check}}) {
        for (const std::string& name : Names(root, t.folder)) {
            // Controllers live inside the clips' folder but are read by their own table.
            if (std::string(t.folder) == "anim" && name.rfind("controllers/", 0) == 0) continue;
            std::string why;
            if (readable(t.folder, name) && !t.check(name, why)) report(why);
        }
    }

    // Drops templates and the index left from earlier use, so that the checks below read the files
    // as they are now.
    Resources::ClearCache();
    SceneIndex::Clear();
    {
        // The inner block ends the engine's life before the caches are cleared and while the
        // listener is still on, so errors logged during its teardown are collected too.
        Engine engine;  // reads the layers
        InputBindings::Load("");
        if (prepare) prepare();
        for (const std::string& path : Names(root, "templates")) {
            if (!readable("templates", path)) continue;
            try {
                ContentLoader::BuildTemplate(path);
            } catch (const std::exception& e) {
                report(e.what());
            }
        }
        std::vector<std::string> scenes;
        try {
            SceneIndex::Load();
            // If the index cannot be read, the list stays empty and the loop below does nothing;
            // the error is already reported.
            scenes = SceneIndex::Scenes();
        } catch (const std::exception& e) {
            report(e.what());
        }
        for (const std::string& scene : scenes) {
            if (!fs::exists(root / "scenes" / (scene + ".json"))) {
                report(Assets::Path("scenes/index.json") + ": the listed scene \"" + scene + "\" has no file scenes/" + scene +
                       ".json");
                continue;
            }
            if (!readable("scenes", scene)) continue;
            // Caught per scene, so one that fails does not keep the following ones from being
            // loaded.
            try {
                SceneManager::LoadSceneNow(scene);
            } catch (const std::exception& e) {
                report(e.what());
            }
        }
    }
    Resources::ClearCache();
    SceneIndex::Clear();
    // The listener refers to locals of this call and must be gone before they are.
    Log::RemoveListener(listener);
    return result;
}

}  // namespace sf
