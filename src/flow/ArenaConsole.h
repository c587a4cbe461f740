#pragma once
// ArenaConsole: the arena's console commands for tests and development runs —
//   nospawn                      switch the NPC spawner off (and keep it off across reloads)
//   spawn <template> <x> <y> <z> create a template at a point (targets to shoot at); at most
//                                MaxSpawnsPerFrame in one frame and MaxSpawnedAlive standing at
//                                once, so a script cannot bury the game in objects
//   give <weapon>                hand the player a weapon, as a pickup would
//   god                          toggle the debug god mode (development runs only)

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <vector>

class ArenaConsole {
public:
    static constexpr int MaxSpawnsPerFrame = 50;
    static constexpr int MaxSpawnedAlive = 300;

    /// Registers the commands (again: replaces them) and the reload watch that nospawn needs.
    static void Install();
    static void Uninstall();
    /// nospawn has been given in this run.
    static bool SpawningOff() { return _spawningOff; }

private:
    static void DisableSpawners();
    static inline bool _spawningOff = false;
    static inline int _loadListener = 0;
    /// What spawn made that still stands, and how many it made this frame.
    static inline std::vector<sf::Ref<sf::GameObject>> _spawned;
    static inline uint64_t _spawnFrame = 0;
    static inline int _spawnsThisFrame = 0;
};
