#pragma once
// Device: what the game asks of the machine it runs on — quitting, whether this is a
// development run, the local date, the app's package identifier, opening a web page.
//
// Web pages open in the system's browser through SDL, the address handed over as data (no shell
// ever sees it), and only http and https addresses: anything else — a file, a program, a custom
// scheme — is refused with a log line. Headless runs have nobody to show a page to; they log the
// address and open nothing.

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
    /// Today's day of the month in local time, 1..31.
    static int LocalDayOfMonth();
    /// Makes LocalDayOfMonth read this day (1..31) instead of the clock's; 0 returns to the clock.
    static void SetDayOfMonthOverride(int day);
    /// Opens an http or https address in the browser (windowed runs); true when it was handed
    /// over (or, headless, would have been). Anything else is refused with a log line.
    static bool OpenUrl(const std::string& url);
    /// Whether OpenUrl accepts the address: http:// or https:// followed by a host, nothing
    /// that a browser or desktop could take as another kind of address, no control characters.
    static bool IsWebAddress(const std::string& url);
    /// The app's package identifier (assets/config/app.json "packageId").
    static std::string PackageIdentifier();
    /// A run without a window (set by the runner).
    static bool IsHeadless();
    static void SetHeadless(bool headless);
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
