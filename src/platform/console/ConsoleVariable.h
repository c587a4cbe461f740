#pragma once
// Console variables: every tunable and debug view is one, registered by its subsystem with a
// default, a type, a range and a help line (phys_showColliders, nav_showMesh, g_timeScale...).
// Typing its name in the console shows it; its name and a value sets it. Only variables flagged
// for saving go to the settings store (under "CVAR_" + name).

#include <functional>
#include <map>
#include <string>

namespace sf {

class ConsoleVariable {
public:
    enum class Type { Bool, Int, Float };

    struct Info {
        Type type;
        std::string help;
        double min, max;
        double defaultValue;
        bool save;
        std::function<double()> get;
        std::function<void(double)> set;
    };

    /// The variable reads and writes the target, which must outlive the registration.
    static void RegisterBool(const std::string& name, bool* target, const std::string& help, bool save = false);
    static void RegisterInt(const std::string& name, int* target, int min, int max, const std::string& help,
                            bool save = false);
    static void RegisterFloat(const std::string& name, float* target, float min, float max, const std::string& help,
                              bool save = false);
    static void Unregister(const std::string& name);

    static bool Exists(const std::string& name);
    /// Sets from text; false with the reason (unknown, not a value of its type, out of range).
    static bool Set(const std::string& name, const std::string& value, std::string& why);
    /// The value as text ("1", "0.25"); empty for an unknown name.
    static std::string Get(const std::string& name);
    static const std::map<std::string, Info>& All();

private:
    static void Add(const std::string& name, Info info);
};

}  // namespace sf
