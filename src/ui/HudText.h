#pragma once
// HudText: the number formats the in-game labels share (survival seconds, the match clock,
// kill counts), kept in one place so the HUD and the game-over panel always agree.

#include <string>

struct HudText {
    /// Seconds with at least one integer digit and exactly one decimal, rounded: 12.34 -> "12.3".
    static std::string Seconds(float seconds);
    /// Whole minutes as at least two digits, a colon and the remaining seconds as two digits:
    /// 403 -> "06:43". A negative or not-a-number clock reads as 00:00.
    static std::string MatchClock(float seconds);
};
