#pragma once
// AskForReviewUI: a small window asking the player to rate the game on its store page. It counts
// the runs of the app and, from the third run on and once consent is given, opens itself 0.3 to
// 0.6 s after its scene starts — at most once per day of the month (only the day is kept, not the
// date). Its review button opens the store page; its close button hides it.

#include "platform/scene/Component.h"

class AskForReviewUI : public sf::Component {
    SF_COMPONENT(AskForReviewUI)
public:
    static constexpr const char* DAY_SHOWN_REVIEW = "DAY_SHOWN_REVIEW";
    static constexpr const char* LAUNCH_COUNTER = "LAUNCH_COUNTER";

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;

    /// Stores today's day of the month and shows the window.
    void OpenWindow();
    void CloseWindow();
    /// Opens the store page, then closes the window.
    void OnButtonDoReview();
    bool IsUIActive() const;

    /// Runs counted so far, minus one (-1 before the first).
    static int LaunchCounter();
    static void SetLaunchCounter(int value);
    /// Day of the month (1..31) the window last opened; 0 before the first time.
    static int DayShownReview();
    static void SetDayShownReview(int value);

    static void ResetStaticState();

    static inline sf::Ref<AskForReviewUI> Instance;
    sf::Ref<sf::GameObject> _window;

private:
    bool CanShowAskForReview() const;
    /// This run has been counted.
    static inline bool didLogLaunch = false;
};
