/*
 * Decides on each enable whether to offer the review window, keeping the launch count and the day
 * it was last shown in SettingsStoreX. OnEnable counts the launch before testing the conditions,
 * hides the window, then schedules OpenWindow if they hold. The review button opens the store
 * page, when there is one, and closes the window.
 */
#include "services/AskForReviewUI.h"

#include "core/GameModel.h"
#include "core/SettingsStoreX.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"
#include "services/PrivacyPolicy.h"
#include "services/WebPages.h"

#include <string>

SF_REGISTER_COMPONENT(AskForReviewUI);

void AskForReviewUI::Reflect(sf::Reflector& r) {
    r.Field("_window", _window);
    r.Method("OpenWindow", &AskForReviewUI::OpenWindow);
    r.Method("CloseWindow", &AskForReviewUI::CloseWindow);
    r.Method("OnButtonDoReview", &AskForReviewUI::OnButtonDoReview);
}

// Starting from -1, the first counted launch stores 0, so the > 1 test first passes on the third.
int AskForReviewUI::LaunchCounter() { return SettingsStoreX::GetInt(LAUNCH_COUNTER, -1); }
void AskForReviewUI::SetLaunchCounter(int value) { SettingsStoreX::SetInt(LAUNCH_COUNTER, value); }
// 0 is no day of the month, so a window never shown blocks no day.
int AskForReviewUI::DayShownReview() { return SettingsStoreX::GetInt(DAY_SHOWN_REVIEW, 0); }
void AskForReviewUI::SetDayShownReview(int value) { SettingsStoreX::SetInt(DAY_SHOWN_REVIEW, value); }

void AskForReviewUI::OnEnable() {
    Instance.Reset(this);
    // The component can be enabled several times in a run; the flag counts that as one launch.
    if (!didLogLaunch) {
        SetLaunchCounter(LaunchCounter() + 1);
        didLogLaunch = true;
    }
    sf::Log::Info("AskForReviewUI LaunchCounter=" + std::to_string(LaunchCounter()) + ", System.DateTime.Now.Day =" +
                  std::to_string(sf::Device::LocalDayOfMonth()) + ", DayShownReview =" + std::to_string(DayShownReview()));
    CloseWindow();
    if (CanShowAskForReview()) Invoke("OpenWindow", 0.3f + 0.3f * sf::Random::Value());
}

bool AskForReviewUI::CanShowAskForReview() const {
    return sf::Device::LocalDayOfMonth() != DayShownReview() && PrivacyPolicy::AgreedStartPolicy() == 1 && LaunchCounter() > 1;
}

void AskForReviewUI::OpenWindow() {
    // Stored on showing, so closing without a review also uses up the day.
    SetDayShownReview(sf::Device::LocalDayOfMonth());
    if (_window) _window->SetActive(true);
}

void AskForReviewUI::CloseWindow() {
    if (_window) _window->SetActive(false);
}

void AskForReviewUI::OnButtonDoReview() {
    if (std::string page = WebPages::StorePage(); !page.empty()) sf::Device::OpenUrl(page);
    CloseWindow();
}

bool AskForReviewUI::IsUIActive() const { return _window && _window->ActiveInHierarchy(); }

void AskForReviewUI::ResetStaticState() { didLogLaunch = false; }

namespace {
const bool registered = (GameModel::AddResetHook(&AskForReviewUI::ResetStaticState), true);
}  // namespace
