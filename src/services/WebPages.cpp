/*
 * Looks up web addresses in config/app.json, opens them on the device and fills in the store-page
 * template. Each lookup reads the file again, and a failed one comes back as an empty string,
 * which Open turns into false.
 */
#include "services/WebPages.h"

#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace {
// The config file, or null with the error logged; a broken file never takes the game down.
sf::json AppConfig() {
    try {
        sf::json j = sf::JsonFile::Load(sf::Assets::Path("config/app.json"));
        if (j.is_object()) return j;
        sf::Log::Error("WebPages: config/app.json is not an object");
    } catch (const std::exception& e) {
        sf::Log::Errorf("WebPages: {}", e.what());
    }
    // Becomes a JSON null, which the callers catch with is_object.
    return nullptr;
}
}  // namespace

std::string WebPages::Address(const std::string& name) {
    sf::json app = AppConfig();
    if (app.is_object() && app.contains("webPages") && app["webPages"].is_object() && app["webPages"].contains(name) &&
        app["webPages"][name].is_string())
        return app["webPages"][name].get<std::string>();
    sf::Log::Errorf("WebPages: no web page \"{}\" in config/app.json", name);
    return {};
}

bool WebPages::Open(const std::string& name) {
    std::string url = Address(name);
    return !url.empty() && sf::Device::OpenUrl(url);
}

std::string WebPages::Fill(const std::string& addressTemplate, const std::string& value) {
    std::string out = addressTemplate;
    // The search resumes behind the inserted text, so a value that itself contains "{0}" is not
    // expanded again: "a{0}b{0}" with "xyz" becomes "axyzb{0}", then "axyzbxyz".
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

std::string WebPages::StorePage() {
    sf::json app = AppConfig();
    if (!app.is_object() || !app.contains("storePage") || !app["storePage"].is_string()) {
        sf::Log::Error("WebPages: no \"storePage\" address template in config/app.json");
        return {};
    }
    return Fill(app["storePage"].get<std::string>(), sf::Device::PackageIdentifier());
}
