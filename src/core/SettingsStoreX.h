#pragma once
// SettingsStoreX: the game's conventions on top of the settings store. A boolean is the int 1
// (true) or 0 (false); it reads true exactly when the stored int is 1, so a missing key or any
// other number reads false. All calls go to sf::SettingsStore::Instance(); without a store, reads
// give the default and writes store nothing.

#include <string>

class SettingsStoreX {
public:
    /// Stores 1 or 0; false when there is no store or it failed (callers may ignore it).
    static bool SetBool(const std::string& name, bool value);
    static bool GetBool(const std::string& name);

    static int GetInt(const std::string& name, int defaultValue);
    static void SetInt(const std::string& name, int value);
    static float GetFloat(const std::string& name, float defaultValue);
    static void SetFloat(const std::string& name, float value);
};
