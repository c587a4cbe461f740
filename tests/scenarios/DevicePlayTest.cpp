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

// A windowed arena without NPCs, where the seed puts the player on open ground.
sftest::RunResult PlayArena(const std::string& script, const std::string& dataDir, double seconds = 12) {
    std::string dir = sftest::FreshDir("play");
    return sftest::RunStickfrontWindowedTraced({"--scene", "Survival", "--seed", "3", "--width", "640", "--height", "360",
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

TEST(DevicePlay, KeyboardAndMouseWalkTurnFirePauseRestartAndTheOptionsOutliveTheProgram) {
    const std::string data = sftest::FreshDir("kbm") + "/data";
    auto click = [](double t, const std::string& element) {
        char text[256];
        std::snprintf(text, sizeof text,
                      R"({"t": %.2f, "windowMouse": "down", "on": "%s"}, {"t": %.2f, "windowMouse": "up", "on": "%s"},)",
                      t, element.c_str(), t + 0.05, element.c_str());
        return std::string(text);
    };
    const std::string pause = "SurvivalHUD/UIGamePause/", options = "SurvivalHUD/Options/Panel/Window/";
    auto r = PlayArena(std::string("[") + R"(
        {"t": 0.3, "exec": "give MachineGun"},
        {"t": 0.5, "windowKey": "W", "down": true}, {"t": 1.3, "windowKey": "W", "down": false},
        {"t": 1.4, "windowKey": "D", "down": true}, {"t": 1.9, "windowKey": "D", "down": false},
        {"t": 2.0, "windowKey": "Up", "down": true}, {"t": 2.7, "windowKey": "Up", "down": false},
        {"t": 2.8, "windowMouse": "down", "at": [320, 166]}, {"t": 2.9, "windowMouse": "move", "at": [340, 166]},
        {"t": 3.0, "windowMouse": "move", "at": [360, 166]}, {"t": 3.1, "windowMouse": "move", "at": [384, 166]},
        {"t": 3.2, "windowMouse": "up", "at": [384, 166]},
        {"t": 3.3, "windowKey": "S", "down": true}, {"t": 3.9, "windowKey": "S", "down": false},
        {"t": 4.0, "windowKey": "Left", "down": true}, {"t": 4.5, "windowKey": "Left", "down": false},
        {"t": 4.6, "windowKey": "Down", "down": true}, {"t": 5.2, "windowKey": "Down", "down": false},)" +
                           click(5.3, "SurvivalHUD/UIGame/ButtonTurn") + R"(
        {"t": 5.45, "windowKey": "W", "down": true}, {"t": 5.95, "windowKey": "W", "down": false},
        {"t": 6.0, "windowKey": "R", "down": true}, {"t": 6.05, "windowKey": "R", "down": false},
        {"t": 6.2, "windowKey": "W", "down": true}, {"t": 6.7, "windowKey": "W", "down": false},
        {"t": 6.9, "windowMouse": "down", "on": "SurvivalHUD/UIGame/ButtonShoot"},
        {"t": 7.4, "windowMouse": "up", "on": "SurvivalHUD/UIGame/ButtonShoot"},)" +
                           click(7.7, "SurvivalHUD/UIGame/PauseButton") + click(7.9, pause + "Resume") +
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
    EXPECT_NEAR(Turned(up, back), 30, 8) << "a drag over a tenth of the width on the turn strip turns 30 degrees";
    ExpectWalks(tl, 4.7, 5.2, "the down arrow");
    double down = Heading(tl.Walked(4.7, 5.2)) + 180;
    EXPECT_NEAR(Turned(back, down), -60, 20) << "the left arrow turns left";
    ExpectWalks(tl, 5.55, 5.95, "W after the turn button");
    double turned = Heading(tl.Walked(5.55, 5.95));
    EXPECT_NEAR(std::abs(Turned(down, turned)), 180, 15) << "a click on the turn button turns the player round";
    ExpectWalks(tl, 6.3, 6.7, "W after R");
    EXPECT_NEAR(std::abs(Turned(turned, Heading(tl.Walked(6.3, 6.7)))), 180, 15) << "R (Fire3) turns the player round";

    EXPECT_LT(tl.At(7.4).ammo, tl.At(6.9).ammo - 10) << "the mouse held on the fire button fires";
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

TEST(DevicePlay, TheSoundDeviceGetsAnAudibleUnclippedMix) {
    std::string dir = sftest::FreshDir("sound");
    std::string raw = dir + "/mix.raw";
    // SDL's disk driver writes what the device would play: 32-bit float mono at 44100 Hz.
    auto r = sftest::RunStickfrontWindowedTraced(
        {"--scene", "Survival", "--bot", "--seed", "7", "--seconds", "3", "--width", "320", "--height", "180", "--quiet"},
        {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}});
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> mix;
    for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) mix.push_back(s);
    const size_t half = 22050;
    ASSERT_GT(mix.size(), 4 * half) << "two seconds of sound or more";
    for (size_t start = half; start + half <= mix.size(); start += half) {
        double energy = 0;
        size_t atTheRails = 0;
        for (size_t i = start; i < start + half; ++i) {
            ASSERT_TRUE(std::isfinite(mix[i]));
            energy += double(mix[i]) * mix[i];
            atTheRails += std::abs(mix[i]) >= 0.999f;
        }
        double rms = std::sqrt(energy / half);
        EXPECT_GT(rms, 0.005) << "half a second from " << start / 44100.0 << " s is silent";
        EXPECT_LT(atTheRails, half / 1000) << "half a second from " << start / 44100.0 << " s clips";
    }
}

}  // namespace
