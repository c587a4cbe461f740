// The arena played in a real window through SDL itself: a virtual gamepad plugged in and out,
// keyboard and mouse events in the window's own queue, the options kept across a restart of
// the program, and the mixed sound as the audio device receives it.

#include "scenarios/RunScenario.h"

#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <cmath>
#include <fstream>

namespace {

using nlohmann::json;

struct Moment {
    double t = 0;  // unscaled seconds since the run began
    glm::vec3 position{0.f};
    bool hasPlayer = false;
    float ammo = 0;
    float timeScale = 1;
};

// The state snapshots of a run, looked up by time.
struct Timeline {
    std::vector<Moment> moments;
    explicit Timeline(const std::vector<json>& trace) {
        for (auto& s : sftest::OfType(trace, "state")) {
            Moment m;
            m.t = s["t"].get<double>();
            if (s.contains("position")) {
                m.position = {s["position"][0].get<float>(), s["position"][1].get<float>(), s["position"][2].get<float>()};
                m.hasPlayer = true;
            }
            m.ammo = s["model"]["Ammo"].get<float>();
            m.timeScale = s["timeScale"].get<float>();
            moments.push_back(m);
        }
    }
    /// The last snapshot at or before t.
    Moment At(double t) const {
        Moment last;
        for (auto& m : moments)
            if (m.t <= t + 1e-6) last = m;
        return last;
    }
    glm::vec3 Walked(double t0, double t1) const { return At(t1).position - At(t0).position; }
    double End() const { return moments.empty() ? 0 : moments.back().t; }
};

// Degrees about the vertical axis, clockwise seen from above (+Z is 0, +X is 90).
double Heading(glm::vec3 v) { return std::atan2(v.x, v.z) * 180.0 / M_PI; }
// How far a heading turned from a to b, -180..180, positive to the right.
double Turned(double a, double b) { return std::remainder(b - a, 360.0); }

std::string WriteScript(const std::string& dir, const std::string& text) {
    std::string path = dir + "/script.json";
    std::ofstream(path) << text;
    return path;
}

// A windowed arena without NPCs, where the seed puts the player on open ground. Fixed frames
// keep the script's timeline whatever else the machine is doing.
sftest::RunResult PlayArena(const std::string& script, const std::string& dataDir, double seconds = 12) {
    std::string dir = sftest::FreshDir("play");
    return sftest::RunStickfrontWindowedTraced({"--scene", "Survival", "--seed", "3", "--width", "640", "--height", "360", "--fps", "60",
                                                "--seconds", std::to_string(seconds), "--trace-every", "0.1", "--quiet",
                                                "--exec", "nospawn", "--script", WriteScript(dir, script), "--data-dir",
                                                dataDir});
}

bool Logged(const sftest::RunResult& r, const std::string& text) {
    for (auto& l : sftest::OfType(r.trace, "log"))
        if (l["line"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

void ExpectWalks(const Timeline& tl, double t0, double t1, const char* what) {
    EXPECT_GT(glm::length(tl.Walked(t0, t1)), 1.f) << what << " walks the player";
}
void ExpectStill(const Timeline& tl, double t0, double t1, const char* what) {
    EXPECT_LT(glm::length(tl.Walked(t0, t1)), 0.05f) << what << " leaves the player standing";
}

TEST(DevicePlay, AGamepadPluggedInMidMatchWalksTurnsFiresPausesAndLetsGoWhenUnpluggedOrOutOfFocus) {
    auto r = PlayArena(R"([
        {"t": 0.3, "pad": "attach"},
        {"t": 0.4, "exec": "give MachineGun"},
        {"t": 0.6, "padAxis": "lefty", "value": -1},
        {"t": 1.4, "padAxis": "lefty", "value": 0},
        {"t": 1.5, "padAxis": "rightx", "value": 1},
        {"t": 2.0, "padAxis": "rightx", "value": 0},
        {"t": 2.1, "padAxis": "lefty", "value": -1},
        {"t": 2.9, "padButton": "b", "down": true},
        {"t": 3.0, "padButton": "b", "down": false},
        {"t": 3.8, "windowFocus": "lost"},
        {"t": 4.4, "windowFocus": "gained"},
        {"t": 5.0, "pad": "detach"},
        {"t": 5.8, "pad": "attach"},
        {"t": 6.0, "padAxis": "righttrigger", "value": 1},
        {"t": 6.5, "padAxis": "righttrigger", "value": 0},
        {"t": 7.1, "padButton": "a", "down": true},
        {"t": 7.5, "padButton": "a", "down": false},
        {"t": 7.8, "padButton": "start", "down": true},
        {"t": 7.9, "padButton": "start", "down": false},
        {"t": 8.4, "padButton": "start", "down": true},
        {"t": 8.5, "padButton": "start", "down": false}
    ])",
                       sftest::FreshDir("pad") + "/data");
    ASSERT_EQ(r.status, 0) << r.output;
    Timeline tl(r.trace);
    EXPECT_TRUE(Logged(r, "Gamepad connected")) << r.output;
    EXPECT_TRUE(Logged(r, "Gamepad disconnected")) << r.output;

    ExpectWalks(tl, 0.8, 1.4, "the left stick pushed up");
    ExpectWalks(tl, 2.3, 2.9, "the left stick, after turning,");
    double before = Heading(tl.Walked(0.8, 1.4)), after = Heading(tl.Walked(2.3, 2.9));
    EXPECT_GT(Turned(before, after), 25) << "the right stick pushed right turns the player right";
    EXPECT_LT(Turned(before, after), 100);
    ExpectWalks(tl, 3.2, 3.8, "the stick still held after turning round");
    EXPECT_NEAR(std::abs(Turned(after, Heading(tl.Walked(3.2, 3.8)))), 180, 15) << "B (Fire3) turns the player round";
    ExpectStill(tl, 3.9, 4.4, "a window out of focus");
    ExpectWalks(tl, 4.5, 5.0, "the stick still held when the focus comes back");
    ExpectStill(tl, 5.2, 6.0, "a pad unplugged with its stick held");

    EXPECT_LT(tl.At(6.5).ammo, tl.At(6.0).ammo - 10) << "the right trigger fires";
    EXPECT_EQ(tl.At(7.0).ammo, tl.At(6.7).ammo) << "and stops when let go";
    EXPECT_LT(tl.At(7.5).ammo, tl.At(7.1).ammo - 10) << "A (Fire2) fires";
    EXPECT_EQ(tl.At(8.3).timeScale, 0.f) << "Start pauses";
    EXPECT_LT(tl.End(), 9.7) << "Start while paused quits";
}

// A player with only a pad: the d-pad walks a focus over the pause panel and A presses it.
TEST(DevicePlay, APadAloneResumesAndRestartsFromThePausePanel) {
    auto r = PlayArena(R"([
        {"t": 0.3, "pad": "attach"},
        {"t": 1.0, "padButton": "start", "down": true}, {"t": 1.1, "padButton": "start", "down": false},
        {"t": 1.5, "padButton": "dpdown", "down": true}, {"t": 1.6, "padButton": "dpdown", "down": false},
        {"t": 2.0, "padButton": "dpup", "down": true}, {"t": 2.1, "padButton": "dpup", "down": false},
        {"t": 2.5, "padButton": "a", "down": true}, {"t": 2.6, "padButton": "a", "down": false},
        {"t": 3.5, "padButton": "start", "down": true}, {"t": 3.6, "padButton": "start", "down": false},
        {"t": 4.0, "padButton": "dpdown", "down": true}, {"t": 4.1, "padButton": "dpdown", "down": false},
        {"t": 4.5, "padButton": "a", "down": true}, {"t": 4.6, "padButton": "a", "down": false}
    ])",
                       sftest::FreshDir("padmenu") + "/data", 6);
    ASSERT_EQ(r.status, 0) << r.output;
    Timeline tl(r.trace);
    EXPECT_EQ(tl.At(1.4).timeScale, 0.f) << "Start pauses";
    EXPECT_EQ(tl.At(2.4).timeScale, 0.f) << "moving the focus presses nothing";
    EXPECT_EQ(tl.At(3.2).timeScale, 1.f) << "up from Restart is Resume, and A resumes";
    EXPECT_EQ(tl.At(3.9).timeScale, 0.f);
    auto scenes = sftest::OfType(r.trace, "scene");
    ASSERT_EQ(scenes.size(), 2u) << "the first push lands on Restart, and A restarts";
    EXPECT_GT(scenes[1]["t"].get<double>(), 4.5);
    EXPECT_EQ(tl.At(5.5).timeScale, 1.f) << "and plays on";
}

// A click (or a tap: "windowFinger") on a UI element, as script entries ending in a comma.
std::string Click(double t, const std::string& element, const char* device = "windowMouse") {
    const char* extra = std::string(device) == "windowFinger" ? R"(, "finger": 5)" : "";
    char text[512];
    std::snprintf(text, sizeof text, R"({"t": %.2f, "%s": "down", "on": "%s"%s}, {"t": %.2f, "%s": "up", "on": "%s"%s},)", t,
                  device, element.c_str(), extra, t + 0.05, device, element.c_str(), extra);
    return text;
}

// The keyboard walks and turns; fingers work the HUD's touch controls while the mouse is
// captured for play; the mouse clicks through the menus once a pause has let it go.
TEST(DevicePlay, KeysWalkAndTurnFingersWorkTheHudTheMouseTheMenusAndTheOptionsOutliveTheProgram) {
    const std::string data = sftest::FreshDir("kbm") + "/data";
    auto click = [](double t, const std::string& element) { return Click(t, element); };
    auto tap = [](double t, const std::string& element) { return Click(t, element, "windowFinger"); };
    const std::string pause = "SurvivalHUD/UIGamePause/", options = "SurvivalHUD/Options/Panel/Window/";
    auto r = PlayArena(std::string("[") + R"(
        {"t": 0.3, "exec": "give MachineGun"},
        {"t": 0.5, "windowKey": "W", "down": true}, {"t": 1.3, "windowKey": "W", "down": false},
        {"t": 1.4, "windowKey": "D", "down": true}, {"t": 1.9, "windowKey": "D", "down": false},
        {"t": 2.0, "windowKey": "Up", "down": true}, {"t": 2.7, "windowKey": "Up", "down": false},
        {"t": 2.8, "windowFinger": "down", "finger": 3, "at": [320, 166]}, {"t": 2.9, "windowFinger": "move", "finger": 3, "at": [340, 166]},
        {"t": 3.0, "windowFinger": "move", "finger": 3, "at": [360, 166]}, {"t": 3.1, "windowFinger": "move", "finger": 3, "at": [384, 166]},
        {"t": 3.2, "windowFinger": "up", "finger": 3, "at": [384, 166]},
        {"t": 3.3, "windowKey": "S", "down": true}, {"t": 3.9, "windowKey": "S", "down": false},
        {"t": 4.0, "windowKey": "Left", "down": true}, {"t": 4.5, "windowKey": "Left", "down": false},
        {"t": 4.6, "windowKey": "Down", "down": true}, {"t": 5.2, "windowKey": "Down", "down": false},)" +
                           tap(5.3, "SurvivalHUD/UIGame/ButtonTurn") + R"(
        {"t": 5.45, "windowKey": "W", "down": true}, {"t": 5.95, "windowKey": "W", "down": false},
        {"t": 6.0, "windowKey": "R", "down": true}, {"t": 6.05, "windowKey": "R", "down": false},
        {"t": 6.2, "windowKey": "W", "down": true}, {"t": 6.7, "windowKey": "W", "down": false},
        {"t": 6.9, "windowFinger": "down", "finger": 4, "on": "SurvivalHUD/UIGame/ButtonShoot"},
        {"t": 7.4, "windowFinger": "up", "finger": 4, "on": "SurvivalHUD/UIGame/ButtonShoot"},)" +
                           tap(7.7, "SurvivalHUD/UIGame/PauseButton") + click(7.9, pause + "Resume") +
                           R"({"t": 8.2, "windowKey": "Escape", "down": true}, {"t": 8.25, "windowKey": "Escape", "down": false},)" +
                           click(8.4, pause + "Options") + click(8.6, options + "VolumeDown") +
                           click(8.8, options + "Fullscreen") + click(9.0, options + "Vsync") +
                           click(9.2, options + "ShowFps") + click(9.4, options + "Back") + click(9.6, pause + "Restart") +
                           R"(
        {"t": 10.4, "windowKey": "Escape", "down": true}, {"t": 10.45, "windowKey": "Escape", "down": false},
        {"t": 10.7, "windowKey": "Escape", "down": true}, {"t": 10.75, "windowKey": "Escape", "down": false}
    ])",
                       data, 15);
    ASSERT_EQ(r.status, 0) << r.output;
    Timeline tl(r.trace);

    ExpectWalks(tl, 0.7, 1.3, "W");
    ExpectWalks(tl, 2.2, 2.7, "the up arrow");
    double w = Heading(tl.Walked(0.7, 1.3)), up = Heading(tl.Walked(2.2, 2.7));
    EXPECT_NEAR(Turned(w, up), 60, 20) << "D held half a second turns right at 120 degrees a second";
    ExpectWalks(tl, 3.4, 3.9, "S");
    double back = Heading(tl.Walked(3.4, 3.9)) + 180;
    EXPECT_NEAR(Turned(up, back), 30, 8) << "a finger's drag over a tenth of the width on the turn strip turns 30 degrees";
    ExpectWalks(tl, 4.7, 5.2, "the down arrow");
    double down = Heading(tl.Walked(4.7, 5.2)) + 180;
    EXPECT_NEAR(Turned(back, down), -60, 20) << "the left arrow turns left";
    ExpectWalks(tl, 5.55, 5.95, "W after the turn button");
    double turned = Heading(tl.Walked(5.55, 5.95));
    EXPECT_NEAR(std::abs(Turned(down, turned)), 180, 15) << "a tap on the turn button turns the player round";
    ExpectWalks(tl, 6.3, 6.7, "W after R");
    EXPECT_NEAR(std::abs(Turned(turned, Heading(tl.Walked(6.3, 6.7)))), 180, 15) << "R (Fire3) turns the player round";

    EXPECT_LT(tl.At(7.4).ammo, tl.At(6.9).ammo - 10) << "a finger held on the fire button fires";
    EXPECT_EQ(tl.At(7.7).ammo, tl.At(7.5).ammo) << "and stops when released";
    EXPECT_EQ(tl.At(7.85).timeScale, 0.f) << "the pause button pauses";
    EXPECT_EQ(tl.At(8.1).timeScale, 1.f) << "Resume resumes";
    EXPECT_EQ(tl.At(8.35).timeScale, 0.f) << "Escape pauses";
    auto scenes = sftest::OfType(r.trace, "scene");
    ASSERT_EQ(scenes.size(), 2u) << "Restart reloads the arena";
    EXPECT_GT(scenes[1]["t"].get<double>(), 9.6);
    EXPECT_EQ(tl.At(10.3).timeScale, 1.f) << "and plays on";
    EXPECT_LT(tl.End(), 11.4) << "Escape while paused quits";

    struct Option {
        const char* key;
        float afterFirstRun, afterSecondRun;
    } stored[] = {{"OPTIONS_MASTER_VOLUME", 0.9f, 0.8f},
                  {"OPTIONS_FULLSCREEN", 1, 1},  // clicked off, then F11 turns it on again
                  {"OPTIONS_VSYNC", 0, 1},
                  {"OPTIONS_SHOW_FPS", 1, 0}};
    auto read = [&](const Option& o) {
        sf::SettingsStore store(data + "/settings.db");
        return o.key == std::string("OPTIONS_MASTER_VOLUME") ? store.GetFloat(o.key, -1) : float(store.GetInt(o.key, -1));
    };
    for (auto& o : stored) EXPECT_NEAR(read(o), o.afterFirstRun, 1e-4) << o.key;

    // The program again, on the same data: it starts fullscreen, each click changes the stored
    // value it starts from, and F11 changes the stored fullscreen as the toggle does.
    const std::string shot = sftest::FreshDir("kbm-shot") + "/start.png";
    auto again = PlayArena("[" + std::string(R"({"t": 0.5, "exec": "screenshot )") + shot + R"("},
        {"t": 0.7, "windowKey": "Escape", "down": true}, {"t": 0.75, "windowKey": "Escape", "down": false},)" +
                               click(0.9, pause + "Options") + click(1.1, options + "VolumeDown") +
                               click(1.3, options + "Fullscreen") + click(1.5, options + "Vsync") +
                               click(1.7, options + "ShowFps") + R"(
        {"t": 1.9, "windowKey": "F11", "down": true}, {"t": 1.95, "windowKey": "F11", "down": false},
        {"t": 2.1, "windowKey": "Escape", "down": true}, {"t": 2.15, "windowKey": "Escape", "down": false}
    ])",
                           data, 8);
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(sftest::LoadPng(shot).width, 1280) << "the window opened fullscreen on the 1280 x 720 screen";
    for (auto& o : stored) EXPECT_NEAR(read(o), o.afterSecondRun, 1e-4) << o.key;
}

// When the pointer was captured (true) or let go (false), from the window's log lines.
std::vector<std::pair<double, bool>> Captures(const sftest::RunResult& r) {
    std::vector<std::pair<double, bool>> out;
    for (auto& l : sftest::OfType(r.trace, "log")) {
        const std::string line = l["line"].get<std::string>();
        if (line.find("Pointer captured for play") != std::string::npos) out.emplace_back(l["t"].get<double>(), true);
        if (line.find("Pointer released") != std::string::npos) out.emplace_back(l["t"].get<double>(), false);
    }
    return out;
}

// The desktop way: the captured mouse turns the player and its buttons fire and turn about;
// a pause and a window out of focus let the pointer go, and play takes it again.
TEST(DevicePlay, TheCapturedMouseLooksFiresAndTurnsAboutAndIsLetGoByPausesAndFocus) {
    const std::string pause = "SurvivalHUD/UIGamePause/";
    auto r = PlayArena(R"([
        {"t": 0.3, "exec": "give Ak47"},
        {"t": 0.5, "windowKey": "W", "down": true}, {"t": 1.1, "windowKey": "W", "down": false},
        {"t": 1.2, "windowMouse": "motion", "by": [100, 0]}, {"t": 1.25, "windowMouse": "motion", "by": [150, 0]},
        {"t": 1.3, "windowMouse": "motion", "by": [50, 0]}, {"t": 1.35, "windowMouse": "motion", "by": [0, 250]},
        {"t": 1.4, "windowKey": "W", "down": true}, {"t": 2.0, "windowKey": "W", "down": false},
        {"t": 2.2, "windowMouse": "down"}, {"t": 3.2, "windowMouse": "up"},
        {"t": 3.4, "windowMouse": "down", "mouseButton": 1}, {"t": 3.45, "windowMouse": "up", "mouseButton": 1},
        {"t": 3.6, "windowKey": "W", "down": true}, {"t": 4.1, "windowKey": "W", "down": false},
        {"t": 4.3, "windowKey": "Escape", "down": true}, {"t": 4.35, "windowKey": "Escape", "down": false},
        {"t": 4.6, "windowMouse": "motion", "by": [300, 0]},
        {"t": 4.8, "windowMouse": "down", "at": [20, 340]}, {"t": 4.85, "windowMouse": "up", "at": [20, 340]},)" +
                       Click(5.0, pause + "Resume") + R"(
        {"t": 5.3, "windowFocus": "lost"},
        {"t": 5.5, "windowMouse": "motion", "by": [300, 0]},
        {"t": 5.7, "windowFocus": "gained"},
        {"t": 6.0, "windowKey": "W", "down": true}, {"t": 6.5, "windowKey": "W", "down": false}
    ])",
                       sftest::FreshDir("mouse") + "/data", 7);
    ASSERT_EQ(r.status, 0) << r.output;
    Timeline tl(r.trace);

    ExpectWalks(tl, 0.6, 1.1, "W");
    ExpectWalks(tl, 1.5, 2.0, "W after the mouse moved");
    const double first = Heading(tl.Walked(0.6, 1.1)), looked = Heading(tl.Walked(1.5, 2.0));
    EXPECT_NEAR(Turned(first, looked), 30, 3) << "300 counts to the right turn 30 degrees right; up and down turn nothing";

    EXPECT_NEAR(tl.At(2.2).ammo - tl.At(3.3).ammo, 60, 8) << "a second's held left click spends 60 rounds of the Ak47";
    EXPECT_EQ(tl.At(4.2).ammo, tl.At(3.4).ammo) << "and firing stops with the button";

    ExpectWalks(tl, 3.7, 4.1, "W after the right click");
    const double about = Heading(tl.Walked(3.7, 4.1));
    EXPECT_NEAR(std::abs(Turned(looked, about)), 180, 5) << "the right button turns the player round";

    EXPECT_EQ(tl.At(4.9).timeScale, 0.f) << "Escape pauses, and a click on the panel's backdrop does nothing";
    EXPECT_EQ(tl.At(4.9).ammo, tl.At(4.2).ammo) << "a click while paused is no shot";
    EXPECT_EQ(tl.At(5.2).timeScale, 1.f) << "the mouse clicks Resume";
    ExpectWalks(tl, 6.1, 6.5, "W at the end");
    EXPECT_NEAR(std::abs(Turned(about, Heading(tl.Walked(6.1, 6.5)))), 0, 3)
        << "the mouse turns nothing while paused or while the window is out of focus";

    // Captured from the start of play; let go by the pause and the lost focus; taken again by
    // Resume and the focus coming back.
    auto captures = Captures(r);
    ASSERT_EQ(captures.size(), 5u) << r.output;
    const std::pair<double, double> expected[] = {{0.0, 0.3}, {4.3, 4.45}, {5.0, 5.2}, {5.3, 5.45}, {5.7, 5.85}};
    for (size_t i = 0; i < captures.size(); ++i) {
        EXPECT_EQ(captures[i].second, i % 2 == 0) << "change " << i;
        EXPECT_GE(captures[i].first, expected[i].first) << "change " << i;
        EXPECT_LE(captures[i].first, expected[i].second) << "change " << i;
    }
}

// Keys rebound on the controls panel and the panel's settings are there when the game starts
// again: the new fire key fires, the old one does not, and the mouse turns the other way.
TEST(DevicePlay, ARebindingAndTheMouseSettingsFromTheControlsPanelOutliveTheProgram) {
    const std::string data = sftest::FreshDir("rebind") + "/data";
    const std::string controls = "SurvivalHUD/Options/Controls/Panel/Window/";
    // Row 5 is Fire, the sixth action of the shipped bindings.
    auto first = PlayArena(R"([
        {"t": 0.5, "windowKey": "Escape", "down": true}, {"t": 0.55, "windowKey": "Escape", "down": false},)" +
                               Click(0.8, "SurvivalHUD/UIGamePause/Options") +
                               Click(1.0, "SurvivalHUD/Options/Panel/Window/Controls") + Click(1.2, controls + "Rows/Row5/Keys") + R"(
        {"t": 1.4, "windowKey": "F", "down": true}, {"t": 1.45, "windowKey": "F", "down": false},)" +
                               Click(1.6, controls + "InvertMouse") + Click(1.8, controls + "SensitivityUp") + R"(
        {"t": 2.0, "exec": "quit"}
    ])",
                           data, 4);
    ASSERT_EQ(first.status, 0) << first.output;
    {
        std::ifstream in(data + "/input.json");
        ASSERT_TRUE(in) << "the rebinding is written to the data directory";
        json user = json::parse(in);
        EXPECT_EQ(user["buttons"]["Fire2"], json({"F", "Mouse Left"})) << user.dump();
        EXPECT_FALSE(user.contains("axes")) << "only what differs from the shipped bindings is written";
    }

    auto again = PlayArena(R"([
        {"t": 0.3, "exec": "give Ak47"},
        {"t": 0.5, "windowKey": "Left Ctrl", "down": true}, {"t": 1.0, "windowKey": "Left Ctrl", "down": false},
        {"t": 1.2, "windowKey": "F", "down": true}, {"t": 1.7, "windowKey": "F", "down": false},
        {"t": 1.9, "windowKey": "W", "down": true}, {"t": 2.4, "windowKey": "W", "down": false},
        {"t": 2.5, "windowMouse": "motion", "by": [200, 0]},
        {"t": 2.7, "windowKey": "W", "down": true}, {"t": 3.2, "windowKey": "W", "down": false}
    ])",
                           data, 4);
    ASSERT_EQ(again.status, 0) << again.output;
    Timeline tl(again.trace);
    EXPECT_EQ(tl.At(1.1).ammo, tl.At(0.4).ammo) << "Left Ctrl no longer fires";
    EXPECT_NEAR(tl.At(0.4).ammo - tl.At(1.8).ammo, 30, 6) << "F fires";
    const double before = Heading(tl.Walked(2.0, 2.4)), after = Heading(tl.Walked(2.8, 3.2));
    EXPECT_NEAR(Turned(before, after), -22, 3) << "200 counts right at sensitivity 1.1, inverted, turn 22 degrees left";
}

// Touch through SDL's finger events: one finger on the stick, another on the fire button.
TEST(DevicePlay, TwoFingersHoldTheStickAndTheFireButtonAtOnce) {
    // The stick's centre in this 640 x 360 window is (73, 287) points; 40 points up is beyond
    // its range, a full push forward.
    auto r = PlayArena(R"([
        {"t": 0.3, "exec": "give MachineGun"},
        {"t": 0.5, "windowFinger": "down", "finger": 1, "at": [73, 287]},
        {"t": 0.55, "windowFinger": "move", "finger": 1, "at": [73, 247]},
        {"t": 0.7, "windowFinger": "down", "finger": 2, "on": "SurvivalHUD/UIGame/ButtonShoot"},
        {"t": 1.7, "windowFinger": "up", "finger": 1, "at": [73, 247]},
        {"t": 1.8, "windowFinger": "up", "finger": 2, "on": "SurvivalHUD/UIGame/ButtonShoot"}
    ])",
                       sftest::FreshDir("fingers") + "/data", 2.6);
    ASSERT_EQ(r.status, 0) << r.output;
    Timeline tl(r.trace);
    ExpectWalks(tl, 0.8, 1.6, "a finger pushing the stick up while another fires");
    EXPECT_LT(tl.At(1.6).ammo, tl.At(0.8).ammo - 20) << "a finger on the fire button while another walks";
    ExpectStill(tl, 1.9, 2.5, "both fingers lifted");
    EXPECT_EQ(tl.At(2.5).ammo, tl.At(1.9).ammo);
}

// What the device played, less the silence it filled in while the game had nothing queued. The
// game queues each frame's mix; when a frame comes late (a busy machine, shaders compiled on
// first use) or before the first frame, the device plays exact zeros until the next. Those gaps
// say how fast the machine was, not what the game mixed, so they are cut out here: a run of 64
// or more exact zeros is never the sound of a playing mix. A mix that is silent itself is cut
// out just the same, and then too little is left.
std::vector<float> WithoutDeviceGaps(const std::vector<float>& played) {
    constexpr size_t kGap = 64;
    std::vector<float> out;
    size_t zeros = 0;
    for (size_t i = 0; i <= played.size(); ++i) {
        if (i < played.size() && played[i] == 0.f) {
            ++zeros;
            continue;
        }
        if (zeros < kGap) out.insert(out.end(), played.begin() + std::ptrdiff_t(i - zeros), played.begin() + std::ptrdiff_t(i));
        zeros = 0;
        if (i < played.size()) out.push_back(played[i]);
    }
    return out;
}

TEST(DevicePlay, TheSoundDeviceGetsAnAudibleUnclippedMix) {
    std::string dir = sftest::FreshDir("sound");
    std::string raw = dir + "/mix.raw";
    // SDL's disk driver writes what the device would play: 32-bit float mono at 44100 Hz. The
    // frames keep the measured time, as in play, so the game never runs ahead of the device.
    auto r = sftest::RunStickfrontWindowedTraced(
        {"--scene", "Survival", "--bot", "--seed", "7", "--seconds", "3", "--width", "320", "--height", "180", "--quiet"},
        {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}});
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> played;
    for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) played.push_back(s);
    const std::vector<float> mix = WithoutDeviceGaps(played);
    const size_t half = 22050;
    // The game mixed three seconds; all but a few frames dropped when the queue was full are there.
    ASSERT_GT(mix.size(), 5 * half) << "of " << played.size() / 44100.0 << " s played, " << mix.size() / 44100.0
                                    << " s are sound";
    for (size_t start = half; start + half <= mix.size(); start += half) {
        double energy = 0;
        size_t atTheRails = 0;
        for (size_t i = start; i < start + half; ++i) {
            ASSERT_TRUE(std::isfinite(mix[i]));
            energy += double(mix[i]) * mix[i];
            atTheRails += std::abs(mix[i]) >= 0.999f;
        }
        double rms = std::sqrt(energy / half);
        EXPECT_GT(rms, 0.005) << "half a second of the mix from " << start / 44100.0 << " s is silent";
        EXPECT_LT(atTheRails, half / 1000) << "half a second of the mix from " << start / 44100.0 << " s clips";
    }
}

}  // namespace
