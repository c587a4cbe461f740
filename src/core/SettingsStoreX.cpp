/*
 * Forwards each setting to the platform store, which is looked up afresh on every call, so no
 * value or store pointer is kept here between calls.
 */
#include "core/SettingsStoreX.h"

#include "platform/store/SettingsStore.h"

bool SettingsStoreX::SetBool(const std::string& name, bool value) {
    auto* store = sf::SettingsStore::Instance();
    // Goes to the store directly because this class's own SetInt returns nothing and would lose
    // the success flag.
    return store && store->SetInt(name, value ? 1 : 0);
}

bool SettingsStoreX::GetBool(const std::string& name) {
    // Any default other than 1 keeps a missing key false.
    return GetInt(name, 0) == 1;
}

int SettingsStoreX::GetInt(const std::string& name, int defaultValue) {
    auto* store = sf::SettingsStore::Instance();
    return store ? store->GetInt(name, defaultValue) : defaultValue;
}

void SettingsStoreX::SetInt(const std::string& name, int value) {
    if (auto* store = sf::SettingsStore::Instance()) store->SetInt(name, value);
}

float SettingsStoreX::GetFloat(const std::string& name, float defaultValue) {
    auto* store = sf::SettingsStore::Instance();
    return store ? store->GetFloat(name, defaultValue) : defaultValue;
}

void SettingsStoreX::SetFloat(const std::string& name, float value) {
    if (auto* store = sf::SettingsStore::Instance()) store->SetFloat(name, value);
}
