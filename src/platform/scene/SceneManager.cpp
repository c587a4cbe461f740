/*
 * Queues scene loads, places object trees and records destruction requests in the World's queue.
 * LoadScene only checks the name and appends to a pending list; ProcessPendingLoads later drains
 * that list through LoadSceneNow, which builds the content, unloads old scenes, attaches the new
 * roots, activates them and then calls the listeners. Object creation keeps the same order: a tree
 * is attached to its parent or scene first and activated after, so its components start with their
 * surroundings in place.
 */
#include "platform/scene/SceneManager.h"

#include "platform/content/Assets.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/SceneIndex.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <map>

namespace sf {
namespace {
struct PendingLoad {
    std::string name;
    LoadMode mode;
};
std::vector<PendingLoad> g_pending;
std::map<int, SceneManager::LoadListener> g_listeners;
int g_nextListener = 1;
}  // namespace

bool SceneManager::SceneExists(const std::string& name) {
    try {
        return SceneIndex::Resolve(name).has_value();
    } catch (const std::exception& e) {
        // A failure while resolving counts as an unknown scene, so LoadScene returns false instead
        // of throwing.
        Log::Error(e.what());
        return false;
    }
}

bool SceneManager::LoadScene(const std::string& name, LoadMode mode) {
    if (!SceneExists(name)) {
        Log::Errorf("LoadScene: no scene named \"{}\" in scenes/index.json", name);
        return false;
    }
    g_pending.push_back({name, mode});
    return true;
}

void SceneManager::ReloadActiveScene() {
    std::string name = ActiveSceneName();
    if (!name.empty()) LoadScene(name);
}

std::string SceneManager::ActiveSceneName() {
    auto* s = World::Get().activeScene;
    return s ? s->Name() : std::string();
}

bool SceneManager::HasPendingLoad() { return !g_pending.empty(); }
void SceneManager::ClearPendingLoads() { g_pending.clear(); }

void SceneManager::LoadSceneNow(const std::string& name, LoadMode mode) {
    auto resolved = SceneIndex::Resolve(name);
    if (!resolved) throw ContentError("no scene named \"" + name + "\" in scenes/index.json");
    json settings;
    // Build first: a broken scene leaves the current one as it was.
    auto roots = ContentLoader::BuildScene(Assets::Path("scenes/" + *resolved + ".json"), &settings);
    auto& w = World::Get();
    if (mode == LoadMode::Single) {
        // Counts down so that removing an entry does not shift those still to visit. With three
        // scenes it unloads index 2, then 1; index 0 is not unloaded.
        for (size_t i = w.scenes.size(); i-- > 1;) w.UnloadScene(w.scenes[i].get());
    }
    auto scene = std::make_unique<Scene>(*resolved);
    scene->Settings() = settings;
    Scene* raw = scene.get();
    w.scenes.push_back(std::move(scene));
    if (mode == LoadMode::Single || !w.activeScene) {
        w.activeScene = raw;
        Time::MarkSceneLoaded();
    }
    // All roots are attached before the first is activated, so starting components can already
    // reach the later roots. The separate list also stays valid if they add roots of their own.
    std::vector<GameObject*> placed;
    for (auto& r : roots) placed.push_back(raw->AddRoot(std::move(r)));
    for (auto* go : placed)
        if (go->ActiveSelf()) w.Activate(go);
    // Iterates over a copy, because a listener may add or remove listeners while it runs; one
    // removed midway is still called this time.
    auto listeners = g_listeners;
    for (auto& [id, l] : listeners) l(*raw, mode);
}

void SceneManager::ProcessPendingLoads() {
    // Taking the list first means a load requested during these loads waits for the next call.
    // Each load has its own try, so one failure does not stop the rest.
    auto loads = std::move(g_pending);
    g_pending.clear();
    for (auto& l : loads) {
        try {
            LoadSceneNow(l.name, l.mode);
        } catch (const std::exception& e) {
            Log::Errorf("LoadScene {}: {}", l.name, e.what());
        }
    }
}

GameObject* SceneManager::Place(std::unique_ptr<GameObject> go, Transform* parent) {
    auto& w = World::Get();
    GameObject* raw;
    if (parent) {
        raw = parent->gameObject()->AdoptChild(std::move(go));
        if (raw->ActiveSelf() && parent->gameObject()->ActiveInHierarchy()) w.Activate(raw);
    } else {
        // Without an active scene the object goes to the kept scene.
        Scene* s = w.activeScene ? w.activeScene : w.KeepScene();
        raw = s->AddRoot(std::move(go));
        if (raw->ActiveSelf()) w.Activate(raw);
    }
    return raw;
}

GameObject* SceneManager::Instantiate(const std::string& templatePath, const glm::vec3& position,
                                      const glm::quat& rotation, Transform* parent) {
    std::unique_ptr<GameObject> go;
    try {
        go = ContentLoader::BuildTemplate(templatePath);
    } catch (const std::exception& e) {
        Log::Errorf("Instantiate \"{}\": {}", templatePath, e.what());
        return nullptr;
    }
    // The pose is given in world space; it is set before the lifecycle starts.
    auto& w = World::Get();
    GameObject* raw;
    if (parent) {
        raw = parent->gameObject()->AdoptChild(std::move(go));
        // Set after adoption, because the world pose is converted through the parent; without a
        // parent, local and world pose are the same.
        raw->transform().SetPosition(position);
        raw->transform().SetRotation(rotation);
        if (raw->ActiveSelf() && parent->gameObject()->ActiveInHierarchy()) w.Activate(raw);
        return raw;
    }
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalRotation(rotation);
    return Place(std::move(go), nullptr);
}

GameObject* SceneManager::CreateGameObject(const std::string& name, Transform* parent) {
    return Place(GameObject::CreateDetached(name), parent);
}

void SceneManager::Destroy(GameObject* go, float delay) {
    if (!go) return;
    if (delay <= 0.f) go->_destroyRequested = true;
    // The queue holds the handle, not the pointer, so an entry may outlive its object. A delay of
    // 2 at scaled time 10 is stored as 12; an immediate request stores 0.
    World::Get().destroyQueue.push_back({go->Handle(), delay > 0.f ? Time::ScaledTime() + delay : 0.0});
}

void SceneManager::Destroy(Component* c, float delay) {
    if (!c) return;
    if (delay <= 0.f) c->_destroyRequested = true;
    World::Get().destroyQueue.push_back({c->Handle(), delay > 0.f ? Time::ScaledTime() + delay : 0.0});
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = &*go;
    while (root->Parent()) root = root->Parent();
    Scene* from = root->GetScene();
    auto& w = World::Get();
    if (!from || from == w.KeepScene()) return;
    // The whole tree moves, since only roots belong directly to a scene; nothing is deactivated or
    // restarted on the way.
    auto owned = from->RemoveRoot(root);
    if (owned) w.KeepScene()->AddRoot(std::move(owned));
}

int SceneManager::AddLoadListener(LoadListener l) {
    int id = g_nextListener++;
    g_listeners.emplace(id, std::move(l));
    return id;
}

void SceneManager::RemoveLoadListener(int id) { g_listeners.erase(id); }

}  // namespace sf
