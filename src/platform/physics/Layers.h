#pragma once
// Layers: the 32 physics layers, their names and which pairs of layers touch each other. Read
// from assets/config/layers.json; without that file the built-in names (Default, TransparentFX,
// Ignore Raycast, Water, UI) stand and every pair touches.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace sf {

class Layers {
public:
    static constexpr int Count = 32;
    static constexpr int IgnoreRaycast = 2;
    /// Every layer but "Ignore Raycast".
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycast);
    static constexpr uint32_t AllLayers = ~0u;

    /// The layer of that name, or -1.
    static int NameToLayer(const std::string& name);
    /// The name of a layer; empty when it has none.
    static std::string LayerToName(int layer);
    /// A mask with the named layers set; unknown names are logged and left out.
    static uint32_t GetMask(std::initializer_list<const char*> names);

    /// Whether colliders on the two layers touch (rays, sweeps, triggers and contacts).
    static bool Collide(int a, int b) { return (_matrix[a & 31] >> (b & 31)) & 1u; }
    static void SetCollide(int a, int b, bool collide);

    /// Reloads from assets/config/layers.json under the current asset root (built-ins when it
    /// is absent); a malformed file is logged and leaves the built-ins.
    static void Load();
    /// Loads from JSON text; false (and an error line) on malformed content.
    static bool LoadFromJson(const std::string& text, const std::string& displayName);

    /// The built-in names, every pair touching.
    static void ResetToBuiltIns();

private:
    static std::string _names[Count];
    static uint32_t _matrix[Count];
};

}  // namespace sf
