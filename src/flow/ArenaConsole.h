#pragma once
// ArenaConsole: the arena's console commands for tests and development runs —
//   nospawn                      switch the NPC spawner off (and keep it off across reloads)
//   spawn <template> <x> <y> <z> create a template at a point (targets to shoot at)
//   give <weapon>                hand the player a weapon, as a pickup would
//   god                          toggle the debug god mode (development runs only)

class ArenaConsole {
public:
    /// Registers the commands (again: replaces them) and the reload watch that nospawn needs.
    static void Install();
    static void Uninstall();
    /// nospawn has been given in this run.
    static bool SpawningOff() { return _spawningOff; }

private:
    static void DisableSpawners();
    static inline bool _spawningOff = false;
    static inline int _loadListener = 0;
};
