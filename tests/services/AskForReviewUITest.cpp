#include "flow/ArenaFixture.h"

#include "platform/device/Device.h"
#include "services/AskForReviewUI.h"
#include "services/PrivacyPolicy.h"

namespace {

class ReviewPrompt : public sftest::ShippedScenesTest {
protected:
    void TearDown() override {
        sf::Device::SetDayOfMonthOverride(0);
        ShippedScenesTest::TearDown();
    }
    sf::SettingsStore& Store() { return *temp->store; }
    /// A fresh run of the app on that day of the month that opens the menu: the seconds after
    /// the menu started when the prompt opened, or -1 when it stayed shut for 2 s.
    double Run(int day) {
        GameModel::ResetStaticState();
        sf::Device::SetDayOfMonthOverride(day);
        Open("MainMenu");
        for (int frame = 1; frame < 120; ++frame) {
            if (AskForReviewUI::Instance && AskForReviewUI::Instance->IsUIActive()) return sf::Time::SceneTime();
            Frames(1);
        }
        return -1;
    }
};

TEST_F(ReviewPrompt, OpensFromTheThirdRunOnceConsentIsGivenAtMostOncePerDayOfTheMonth) {
    struct Case {
        bool consent;
        int day;
        int counter;  // stored after the run
        bool opens;
    } cases[] = {
        {true, 5, 0, false},   // first run
        {true, 5, 1, false},   // second run
        {true, 5, 2, true},    // third run: 0.3 to 0.6 s after the start
        {true, 5, 3, false},   // again on the 5th: not twice a day
        {true, 6, 4, true},    // the next day
        {false, 7, 5, false},  // consent gone (a store edited by hand): never
        {true, 6, 6, false},   // the 6th of a later month looks like the same day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("run with counter " + std::to_string(c.counter));
        PrivacyPolicy::SetAgreedStartPolicy(c.consent ? 1 : 0);
        log->Clear();
        const double opened = Run(c.day);
        EXPECT_EQ(AskForReviewUI::LaunchCounter(), c.counter);
        EXPECT_EQ(LogCount("AskForReviewUI LaunchCounter=" + std::to_string(c.counter) + ", System.DateTime.Now.Day =" +
                           std::to_string(c.day) + ", DayShownReview ="),
                  1);
        if (c.opens) {
            EXPECT_GE(opened, 0.3 - 1e-6);
            EXPECT_LE(opened, 0.6 + 1.0 / 60.0);
            EXPECT_EQ(AskForReviewUI::DayShownReview(), c.day);
        } else {
            EXPECT_LT(opened, 0.0);
        }
    }
}

TEST_F(ReviewPrompt, WithoutConsentItNeverOpens) {
    for (int run = 0; run < 4; ++run) EXPECT_LT(Run(9), 0.0) << "run " << run + 1;
    EXPECT_EQ(AskForReviewUI::LaunchCounter(), 3);
}

TEST_F(ReviewPrompt, ARunIsCountedOnceWhateverTheSceneLoads) {
    Run(3);
    Open("Menu");
    Open("MainMenu");
    EXPECT_EQ(AskForReviewUI::LaunchCounter(), 0);
}

TEST_F(ReviewPrompt, ItsButtonsCloseItAndOnlyTheReviewButtonOpensTheStorePage) {
    PrivacyPolicy::SetAgreedStartPolicy(1);
    Store().SetInt(AskForReviewUI::LAUNCH_COUNTER, 5);
    struct Case {
        const char* button;
        bool opensStore;
    } cases[] = {{"ReviewPrompt/Window/Card/NotNow", false}, {"ReviewPrompt/Window/Card/Rate", true}};
    int day = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_GE(Run(++day), 0.0);
        log->Clear();
        Click(c.button);
        EXPECT_FALSE(AskForReviewUI::Instance->IsUIActive());
        EXPECT_EQ(LogCount("Device: open https://flathub.org/apps/io.github.stickfront.Stickfront"), c.opensStore ? 1 : 0);
        EXPECT_EQ(AskForReviewUI::DayShownReview(), day) << "closing stores no other day";
    }
}

}  // namespace
