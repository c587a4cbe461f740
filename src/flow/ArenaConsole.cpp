/*
 * Adds four commands to the console and keeps what they share in statics: whether spawning is off,
 * and what spawn has made. Each command checks its arguments first and answers with a usage line
 * before changing anything. nospawn acts at once on the spawners it finds and leaves a flag that
 * the load listener reads after later loads. Uninstall clears that flag, so later loads are left
 * alone again.
 */
#include "flow/ArenaConsole.h"

#include "core/GameModel.h"
#include "core/WeaponsModel.h"
#include "platform/console/Console.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

#include <fmt/format.h>

#include <cstring>

using sf::ConsoleResult;
using Args = std::vector<std::string>;

// Spawners are recognised by their exact type name, so renaming that component means changing the
// string here too.
void ArenaConsole::DisableSpawners() {
    for (sf::Component* c : sf::SceneManager::FindObjectsOfType<sf::Component>())
        if (std::strcmp(c->TypeName(), "EnemySpawner") == 0) {
            c->CancelInvoke();
            c->SetEnabled(false);
        }
}

void ArenaConsole::Install() {
    // Without this, a second Install would overwrite the listener's id and the earlier listener
    // could no longer be removed. It also means that installing again forgets an earlier nospawn
    // and restarts the spawn counts.
    Uninstall();
    sf::Console::Register("nospawn", "switches the arena's NPC spawner off for the rest of the run", [](const Args& a) {
        if (!a.empty()) return ConsoleResult::Fail("Usage: nospawn");
        _spawningOff = true;
        DisableSpawners();
        return ConsoleResult::Ok("NPC spawning off");
    });
    sf::Console::Register("spawn <template> <x> <y> <z>", "creates a template at a point", [](const Args& a) {
        float x, y, z;
        // The count is tested first, so the later indexes are read only when four arguments exist.
        if (a.size() != 4 || !sf::Console::ParseFloat(a[1], x) || !sf::Console::ParseFloat(a[2], y) ||
            !sf::Console::ParseFloat(a[3], z))
            return ConsoleResult::Fail("Usage: spawn <template> <x> <y> <z>");
        // The first spawn of a new frame restarts the count; nothing has to reset it at the end of
        // a frame.
        if (_spawnFrame != sf::Time::FrameCount()) {
            _spawnFrame = sf::Time::FrameCount();
            _spawnsThisFrame = 0;
        }
        // Objects that are gone leave the list before the limit is checked, so each one frees a
        // place for a new spawn.
        std::erase_if(_spawned, [](const sf::Ref<sf::GameObject>& r) { return !r; });
        if (_spawnsThisFrame >= MaxSpawnsPerFrame)
            return ConsoleResult::Fail(fmt::format("spawn refused: at most {} in one frame", MaxSpawnsPerFrame));
        if (int(_spawned.size()) >= MaxSpawnedAlive)
            return ConsoleResult::Fail(fmt::format("spawn refused: {} spawned objects already stand (the most at once)", MaxSpawnedAlive));
        // Instantiate refuses paths that leave the templates folder and logs a missing one.
        sf::GameObject* made = sf::SceneManager::Instantiate(a[0], glm::vec3(x, y, z));
        if (!made) return ConsoleResult::Fail("cannot spawn \"" + a[0] + "\"");
        // Counted only after success: a template that cannot be made uses up neither limit.
        ++_spawnsThisFrame;
        _spawned.emplace_back(made);
        return ConsoleResult::Ok("spawned " + a[0] + " at " + a[1] + " " + a[2] + " " + a[3]);
    });
    sf::Console::Register("give <weapon>", "hands the player a weapon (Pistol1, Ak47, ...)", [](const Args& a) {
        WeaponTypes weapon;
        if (a.size() != 1 || !sf::EnumFromString(a[0], weapon)) return ConsoleResult::Fail("Usage: give <weapon>, a weapon name such as Ak47");
        // Zombies bite; weapon pickups pass them by, and so does this.
        if (GameModel::PlayerTeam == 0) return ConsoleResult::Fail("the zombie player holds no weapon");
        // As a weapon pickup does: the view and HUD switch and the ammunition fills, then it is held.
        GameModel::CollectWeaponInvoke(weapon);
        GameModel::ActiveWeapon = weapon;
        return ConsoleResult::Ok("gave " + a[0]);
    });
    sf::Console::Register(
        "god", "toggles god mode: the player does not die (development runs)",
        [](const Args& a) {
            if (!a.empty()) return ConsoleResult::Fail("Usage: god");
            GameModel::GodMode = !GameModel::GodMode;
            return ConsoleResult::Ok(GameModel::GodMode ? "god mode on" : "god mode off");
        },
        true);
    // A reloaded arena brings a fresh spawner, which nospawn must catch before it starts.
    _loadListener = sf::SceneManager::AddLoadListener([](sf::Scene&, sf::LoadMode) {
        if (_spawningOff) DisableSpawners();
    });
}

void ArenaConsole::Uninstall() {
    for (const char* name : {"nospawn", "spawn", "give", "god"}) sf::Console::Unregister(name);
    // An id of 0 means no listener, which lets Uninstall run before the first Install or twice in
    // a row.
    if (_loadListener) sf::SceneManager::RemoveLoadListener(_loadListener);
    _loadListener = 0;
    _spawningOff = false;
    _spawned.clear();
    _spawnsThisFrame = 0;
}
