/*
 * Owns an engine's advert provider and drives its timers. Get goes through the running Engine and
 * gives null when there is none, so callers must test the result.
 */
#include "platform/ads/AdsSystem.h"

#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdsProvider.h"
#include "platform/console/Console.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

namespace sf {

SF_REGISTER_SYSTEM(AdsSystem);

namespace {
// The constant exists for its initialiser, which registers the console command during static
// initialisation.
[[maybe_unused]] const bool g_registered = [] {
    Console::Register("ads", "shows the advert service's state", [](const std::vector<std::string>& a) {
        if (!a.empty()) return ConsoleResult::Fail("Usage: ads");
        return ConsoleResult::Ok(Ads::Describe());
    });
    return true;
}();
}  // namespace

AdsSystem::AdsSystem() : _provider(std::make_unique<HouseAdsProvider>()) {}
AdsSystem::~AdsSystem() = default;

AdsSystem* AdsSystem::Get() {
    Engine* e = Engine::Instance();
    return e ? e->GetSystem<AdsSystem>() : nullptr;
}

void AdsSystem::EndFrame() { _provider->Advance(Time::UnscaledDeltaTime()); }

}  // namespace sf
