#pragma once
// GameModelConsole: the game model as tools see it - its part of every trace state snapshot
// ("model" and the player's "position") and the console commands "get <name>" and
// "set <name> <value>" over the model's fields and persistent properties, for tests and
// development runs.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class GameModelConsole {
public:
    /// Registers the trace state provider and the console commands (again: replaces them).
    static void Install();
    /// Removes what Install registered.
    static void Uninstall();

    /// Fills state["model"] and, when there is a player, state["position"].
    static void FillState(nlohmann::json& state);
    /// The names "get" and "set" know, in the order they are listed.
    static std::vector<std::string> Names();
    /// Health set outright, past the model's rules (development only).
    static void SetHealth(float value);
};
