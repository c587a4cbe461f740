#include "platform/scene/World.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"

#include <algorithm>

namespace sf {

World& World::Get() {
    static World w;
    return w;
}

void World::Reset() {
    // Unload in reverse: the kept scene goes last.
    while (!scenes.empty()) {
        UnloadScene(scenes.back().get());
    }
    all.clear();
    for (auto& list : _typeLists) {
        list->items.clear();
        list->dead = 0;
    }
    _deadInAll = _deadPending = 0;
    std::fill(std::begin(_deadUpdates), std::end(_deadUpdates), 0);
    fixedUpdates.clear();
    updates.clear();
    lateUpdates.clear();
    pendingStart.clear();
    tagged.clear();
    destroyQueue.clear();
    scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
    activeScene = nullptr;
}

World::TypeList* World::AddTypeList(bool (*matches)(const Component*)) {
    auto list = std::make_unique<TypeList>(TypeList{matches, {}});
    for (Component* c : all)
        if (matches(c)) {
            list->items.push_back(c);
            list->dead += c->_destroyed;  // an OnDestroy may search before its object is compacted
        }
    _typeLists.push_back(std::move(list));
    _listsByType.clear();  // every type is asked again, of the new list too
    return _typeLists.back().get();
}

const std::vector<World::TypeList*>& World::ListsFor(Component* c) {
    // Whether a list takes a component depends on its type alone (a cast), so each type is
    // asked once: objects built from templates register components by the thousand.
    auto [it, added] = _listsByType.try_emplace(c->_typeInfo);
    if (added)
        for (auto& list : _typeLists)
            if (list->matches(c)) it->second.push_back(list.get());
    return it->second;
}

void World::Register(Component* c) {
    all.push_back(c);
    auto* info = c->_typeInfo;
    if (c->_destroyed) MarkDead(c);  // destroyed before it was registered: compacted all the same
    if (info) {
        for (TypeList* list : ListsFor(c)) list->items.push_back(c);
    } else {
        for (auto& list : _typeLists)
            if (list->matches(c)) list->items.push_back(c);
    }
    if (!info || info->hasFixedUpdate) fixedUpdates.push_back(c);
    if (!info || info->hasUpdate) updates.push_back(c);
    if (!info || info->hasLateUpdate) lateUpdates.push_back(c);
    pendingStart.push_back(c);
}

void World::EnableComponent(Component* c) {
    if (c->_enableCalled || c->_destroyed) return;
    c->_enableCalled = true;
    c->OnEnable();
}

void World::DisableComponent(Component* c) {
    if (!c->_enableCalled) return;
    c->_enableCalled = false;
    c->OnDisable();
}

namespace {
const std::string kUntagged = "Untagged";
}  // namespace

void World::SetActiveInHierarchy(GameObject* go, bool active) {
    if (go->_activeInHierarchy == active) return;
    go->_activeInHierarchy = active;
    if (go->_tag == kUntagged) return;
    auto& list = tagged[go->_tag];
    if (active) list.push_back(go);
    else list.erase(std::find(list.begin(), list.end(), go));
}

void World::Retag(GameObject* go, const std::string& oldTag) {
    if (!go->_activeInHierarchy || oldTag == go->_tag) return;
    if (oldTag != kUntagged) {
        auto& list = tagged[oldTag];
        list.erase(std::find(list.begin(), list.end(), go));
    }
    if (go->_tag != kUntagged) tagged[go->_tag].push_back(go);
}

void World::Activate(GameObject* go) {
    SetActiveInHierarchy(go, true);
    // Index loops: a notification may add components or children.
    for (size_t i = 0; i < go->_components.size(); ++i) {
        Component* c = go->_components[i].get();
        if (!go->_activeInHierarchy) return;  // deactivated by a notification
        if (!c->_awoken) {
            c->_awoken = true;
            Register(c);
            c->Awake();
        }
        if (c->_enabled && go->_activeInHierarchy) EnableComponent(c);
    }
    for (size_t i = 0; i < go->_children.size(); ++i) {
        GameObject* ch = go->_children[i].get();
        if (!go->_activeInHierarchy) return;
        if (ch->_activeSelf && !ch->_activeInHierarchy) Activate(ch);
    }
}

void World::Deactivate(GameObject* go) {
    SetActiveInHierarchy(go, false);
    for (size_t i = 0; i < go->_components.size(); ++i) DisableComponent(go->_components[i].get());
    for (size_t i = 0; i < go->_children.size(); ++i) {
        GameObject* ch = go->_children[i].get();
        if (ch->_activeInHierarchy) Deactivate(ch);
    }
}

void World::RunStarts() {
    // Components that cannot start yet (disabled, inactive) wait in the list. Components
    // created by a Start join the next pass of the same step.
    for (int pass = 0; pass < 64 && !pendingStart.empty(); ++pass) {
        std::vector<Component*> batch;
        batch.swap(pendingStart);
        std::vector<Component*> waiting;
        for (Component* c : batch) {
            if (c->_destroyed || c->_started) continue;
            if (!c->IsActiveAndEnabled()) {
                waiting.push_back(c);
                continue;
            }
            c->_started = true;
            c->Start();
        }
        bool createdMore = !pendingStart.empty();
        pendingStart.insert(pendingStart.begin(), waiting.begin(), waiting.end());
        if (!createdMore) break;
    }
}

void World::NotifyDestroy(Component* c) {
    if (c->_destroyed) return;
    if (c->_awoken) {
        DisableComponent(c);
        c->_destroyed = true;
        c->OnDestroy();
    }
    c->_destroyed = true;
    Scheduler::DropAll(c);
    MarkDead(c);
}

void World::MarkDead(Component* c) {
    // Counted for each list the component can be in (at most what the list holds of it), so
    // that compacting looks at those lists alone and only as far back as it must.
    ++_deadInAll;
    const ComponentTypeInfo* info = c->_typeInfo;
    if (info) {
        for (TypeList* list : ListsFor(c)) ++list->dead;
    } else {
        for (auto& list : _typeLists) ++list->dead;
    }
    _deadUpdates[0] += !info || info->hasFixedUpdate;
    _deadUpdates[1] += !info || info->hasUpdate;
    _deadUpdates[2] += !info || info->hasLateUpdate;
    _deadPending += !c->_started;
}

void World::NotifyDestroy(GameObject* go) {
    go->_destroyRequested = true;
    for (size_t i = 0; i < go->_children.size(); ++i) NotifyDestroy(go->_children[i].get());
    SetActiveInHierarchy(go, false);
    for (size_t i = 0; i < go->_components.size(); ++i) NotifyDestroy(go->_components[i].get());
}

void World::CompactLists() {
    // Objects that come and go many times a second (impacts, coins, corpses) are the young
    // ones, at the lists' ends: each list is searched from its end only until all the destroyed
    // components it may hold are found, and the rest keep their order.
    auto compact = [](std::vector<Component*>& list, size_t& dead) {
        if (dead == 0) return;
        auto from = list.end();
        for (size_t found = 0; from != list.begin() && found < dead;)
            if ((*--from)->_destroyed) ++found;
        list.erase(std::remove_if(from, list.end(), [](Component* c) { return c->_destroyed; }), list.end());
        dead = 0;
    };
    compact(all, _deadInAll);
    for (auto& list : _typeLists) compact(list->items, list->dead);
    compact(fixedUpdates, _deadUpdates[0]);
    compact(updates, _deadUpdates[1]);
    compact(lateUpdates, _deadUpdates[2]);
    compact(pendingStart, _deadPending);
}

void World::Teardown(GameObject* go) {
    NotifyDestroy(go);
    CompactLists();
    auto owned = go->Detach();
    owned.reset();
}

void World::FlushDestroys(double now) {
    // Destroys asked for during OnDestroy join the same flush.
    for (int guard = 0; guard < 16; ++guard) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : destroyQueue) (p.due <= now ? due : later).push_back(p);
        destroyQueue.swap(later);
        if (due.empty()) return;
        for (auto& p : due) {
            Object* o = p.handle->ptr;
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                Teardown(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->_gameObject;
                NotifyDestroy(c);
                CompactLists();
                auto& comps = owner->_components;
                auto it = std::find_if(comps.begin(), comps.end(), [c](auto& u) { return u.get() == c; });
                if (it != comps.end()) comps.erase(it);
            }
        }
    }
}

void World::UnloadScene(Scene* scene) {
    // Notify everything first, then free, so OnDestroy may still look at siblings.
    for (size_t i = 0; i < scene->Roots().size(); ++i) NotifyDestroy(scene->Roots()[i].get());
    CompactLists();
    auto it = std::find_if(scenes.begin(), scenes.end(), [scene](auto& s) { return s.get() == scene; });
    if (activeScene == scene) activeScene = nullptr;
    if (it != scenes.end()) scenes.erase(it);
}

}  // namespace sf
