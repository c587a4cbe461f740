#pragma once
// Device: what the game asks of the machine it runs on — quitting, whether this is a
// development run, the local date, opening a web page (logged, never opened headless).

#include <string>

namespace sf {

class Device {
public:
    /// Asks the run to end after this frame.
    static void Quit();
    static bool QuitRequested();
    /// Asks the run to end after this frame as a failure: the runner prints "error: why" and
    /// exits with a failure status (a scene that cannot be played, such as one without its player).
    static void QuitWithError(const std::string& why);
    /// The reason given to QuitWithError (empty: none).
    static const std::string& QuitError();
    /// A development run (--dev): development keys, console, god mode switch.
    static bool IsDevelopmentRun();
    static void SetDevelopmentRun(bool dev);
    /// Local date as days since 1970-01-01 (what "a day later" is measured in).
    static int LocalDayNumber();
    /// Logs the address; a windowed desktop run hands it to the system's browser.
    static void OpenUrl(const std::string& url);
    /// The folder of the settings store and logs (set by the runner; empty in tests).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    /// Asks for the next rendered frame to be saved as a PNG at the window's size. Headless
    /// runs have no frame: the request is dropped with a log line when the frame ends.
    static void RequestScreenshot(std::string path);
    /// The pending screenshot path (empty: none), cleared by the call.
    static std::string TakeScreenshotRequest();
    static void Reset();

    /// Display options of a windowed run (no effect headless). The window applies them.
    static void SetFullscreen(bool on);
    static bool Fullscreen();
    static void SetVsync(bool on);
    static bool Vsync();
    /// Incremented on every display option change, so the window knows when to look.
    static int DisplayOptionsVersion();
    /// Frames per wall second of the last second (0 headless).
    static float FramesPerSecond();
    static void SetFramesPerSecond(float fps);
};

}  // namespace sf
