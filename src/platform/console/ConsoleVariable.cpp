/*
 * Holds the table of console variables, each a type, a range and a pair of closures over the
 * registered target. Values of all three types travel as double, so one range check and one setter
 * path serve them all. Registering can restore a saved value from the settings store, and Set
 * writes flagged variables back under the same key.
 */
#include "platform/console/ConsoleVariable.h"

#include "platform/console/Console.h"
#include "platform/store/SettingsStore.h"

#include <fmt/format.h>

#include <cmath>

namespace sf {
namespace {
std::map<std::string, ConsoleVariable::Info>& Table() {
    static std::map<std::string, ConsoleVariable::Info> t;
    return t;
}

// Bool and Int lose the fraction and print as whole numbers, so a Bool shows as 1 or 0. Floats
// print in short form, such as 0.25.
std::string Format(const ConsoleVariable::Info& i, double v) {
    if (i.type == ConsoleVariable::Type::Float) return fmt::format("{:g}", v);
    return fmt::format("{}", (long long)v);
}
}  // namespace

void ConsoleVariable::Add(const std::string& name, Info info) {
    // The caller filled in defaultValue from the target before this point, so restoring a saved
    // value does not change the recorded default. The store must already exist here for anything
    // to be restored.
    if (info.save)
        if (auto* store = SettingsStore::Instance(); store && store->HasKey("CVAR_" + name)) {
            double v = info.type == Type::Float ? double(store->GetFloat("CVAR_" + name)) : double(store->GetInt("CVAR_" + name));
            // A saved value outside the range, perhaps because the limits have changed since, is
            // ignored and the target keeps its current value.
            if (v >= info.min && v <= info.max) info.set(v);
        }
    Table()[name] = std::move(info);
}

void ConsoleVariable::RegisterBool(const std::string& name, bool* t, const std::string& help, bool save) {
    Add(name, {Type::Bool, help, 0, 1, double(*t), save, [t] { return *t ? 1.0 : 0.0; }, [t](double v) { *t = v != 0; }});
}

void ConsoleVariable::RegisterInt(const std::string& name, int* t, int min, int max, const std::string& help, bool save) {
    Add(name, {Type::Int, help, double(min), double(max), double(*t), save, [t] { return double(*t); },
               [t](double v) { *t = int(v); }});
}

void ConsoleVariable::RegisterFloat(const std::string& name, float* t, float min, float max, const std::string& help,
                                    bool save) {
    Add(name, {Type::Float, help, double(min), double(max), double(*t), save, [t] { return double(*t); },
               [t](double v) { *t = float(v); }});
}

void ConsoleVariable::Unregister(const std::string& name) { Table().erase(name); }
bool ConsoleVariable::Exists(const std::string& name) { return Table().count(name) > 0; }
const std::map<std::string, ConsoleVariable::Info>& ConsoleVariable::All() { return Table(); }

std::string ConsoleVariable::Get(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? std::string() : Format(it->second, it->second.get());
}

bool ConsoleVariable::Set(const std::string& name, const std::string& value, std::string& why) {
    auto it = Table().find(name);
    if (it == Table().end()) {
        why = "no variable named " + name;
        return false;
    }
    auto& i = it->second;
    double v;
    // The words are accepted for Bool only. Any other Bool text goes through the whole number
    // branch below, where "2" parses and is then refused by the range check.
    if (i.type == Type::Bool && (value == "true" || value == "on")) v = 1;
    else if (i.type == Type::Bool && (value == "false" || value == "off")) v = 0;
    else if (i.type == Type::Float) {
        float f;
        if (!Console::ParseFloat(value, f)) { why = name + " takes a number, not \"" + value + "\""; return false; }
        v = f;
    } else {
        int n;
        if (!Console::ParseInt(value, n)) {
            why = name + (i.type == Type::Bool ? " takes 0 or 1" : " takes a whole number") + ", not \"" + value + "\"";
            return false;
        }
        v = n;
    }
    // Float limits were widened from float just as the value was, so typing 0.1 meets a minimum of
    // 0.1f exactly. Both ends are allowed.
    if (v < i.min || v > i.max) {
        why = fmt::format("{} must be between {} and {}", name, Format(i, i.min), Format(i, i.max));
        return false;
    }
    i.set(v);
    // Without a store the change still applies, but lasts only for this run.
    if (i.save)
        if (auto* store = SettingsStore::Instance()) {
            // The store call must match the one Add reads with: float for Float, int for the
            // others.
            if (i.type == Type::Float) store->SetFloat("CVAR_" + name, float(v));
            else store->SetInt("CVAR_" + name, int(v));
        }
    return true;
}

}  // namespace sf
