/*
 * Holds the run's machine-facing state in file-wide variables that other code sets and polls: quit
 * requests, display options, the data path and a pending screenshot. Most calls only store or
 * return a value; the window or runner acts on it later. The rest computes local dates, checks and
 * opens web addresses, and reads the package identifier from the app's config.
 */
#include "platform/device/Device.h"

#include "platform/console/Console.h"
#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"
#include "platform/log/Log.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <ctime>
#include <utility>

namespace sf {
namespace {
bool g_quit = false;
std::string g_quitError;
bool g_dev = false;
bool g_headless = true;  // until a runner opens a window there is nobody to show anything to
int g_dayOverride = 0;
bool g_fullscreen = false;
bool g_vsync = true;
int g_displayVersion = 0;
float g_fps = 0.f;
std::string g_dataPath;
std::string g_screenshot;

// Pictures of a windowed run at chosen moments (scripts, the in-game console).
[[maybe_unused]] const bool g_registered = [] {
    Console::Register("screenshot <file.png>", "saves the next rendered frame as a PNG (windowed runs)",
                      [](const std::vector<std::string>& a) {
                          // An empty path is refused here because an empty g_screenshot means that
                          // no request is pending.
                          if (a.size() != 1 || a[0].empty()) return ConsoleResult::Fail("Usage: screenshot <file.png>");
                          Device::RequestScreenshot(a[0]);
                          return ConsoleResult::Ok("screenshot " + a[0] + " after this frame");
                      });
    return true;
}();
}  // namespace

void Device::SetFullscreen(bool on) {
    // Only a real change moves the version, so setting the same value again gives the window
    // nothing to apply.
    if (g_fullscreen != on) ++g_displayVersion;
    g_fullscreen = on;
}
bool Device::Fullscreen() { return g_fullscreen; }
void Device::SetVsync(bool on) {
    if (g_vsync != on) ++g_displayVersion;
    g_vsync = on;
}
bool Device::Vsync() { return g_vsync; }
int Device::DisplayOptionsVersion() { return g_displayVersion; }
float Device::FramesPerSecond() { return g_fps; }
void Device::SetFramesPerSecond(float fps) { g_fps = fps; }

void Device::Quit() { g_quit = true; }
bool Device::QuitRequested() { return g_quit; }
void Device::QuitWithError(const std::string& why) {
    g_quit = true;
    // The first reason is kept; later failures in the same run do not replace it.
    if (g_quitError.empty()) g_quitError = why;
}
const std::string& Device::QuitError() { return g_quitError; }
bool Device::IsDevelopmentRun() { return g_dev; }
void Device::SetDevelopmentRun(bool dev) { g_dev = dev; }
// Clears the quit state alone: display options, the day override, the data path and a pending
// screenshot carry over.
void Device::Reset() {
    g_quit = false;
    g_quitError.clear();
}

int Device::LocalDayNumber() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Days since the epoch of the local calendar date.
    int y = tm.tm_year + 1900, m = tm.tm_mon + 1, d = tm.tm_mday;
    // The year is counted from March, which puts a leap day at its very end; January and February
    // therefore belong to the year before.
    y -= m <= 2;
    // Eras are blocks of 400 years, 146097 days each. Taking 399 off a negative year makes the
    // division round down instead of towards zero.
    int era = (y >= 0 ? y : y - 399) / 400;
    int yoe = y - era * 400;
    // With months counted from March as 0, (153 * month + 2) / 5 is the number of days before that
    // month: 0 for March, 31 for April, 61 for May.
    int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant moves day 0 to 1970-01-01. That date has year 1969 here, era 4, yoe 369, doy
    // 306 and doe 135080, and 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

int Device::LocalDayOfMonth() {
    if (g_dayOverride >= 1 && g_dayOverride <= 31) return g_dayOverride;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_mday;
}

// A day outside 1..31 is stored as 0, which LocalDayOfMonth takes as no override. LocalDayNumber
// does not look at the override.
void Device::SetDayOfMonthOverride(int day) { g_dayOverride = day >= 1 && day <= 31 ? day : 0; }

bool Device::IsHeadless() { return g_headless; }
void Device::SetHeadless(bool headless) { g_headless = headless; }

const std::string& Device::PersistentDataPath() { return g_dataPath; }
void Device::SetPersistentDataPath(std::string path) { g_dataPath = std::move(path); }
void Device::RequestScreenshot(std::string path) { g_screenshot = std::move(path); }
// Reading and clearing in one step makes each request count once; a second request before this
// call replaces the first.
std::string Device::TakeScreenshotRequest() { return std::exchange(g_screenshot, std::string()); }

bool Device::IsWebAddress(const std::string& url) {
    // The unsigned type matters: as negative chars, bytes from 0x80 up would compare as below a
    // space and be refused here.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
    size_t sep = url.find("://");
    if (sep == std::string::npos) return false;
    std::string scheme = url.substr(0, sep);
    for (char& c : scheme) c = char(std::tolower((unsigned char)c));
    if (scheme != "http" && scheme != "https") return false;
    // The host: letters, digits, dots and hyphens, perhaps a port, up to the path.
    size_t i = sep + 3, hostStart = i;
    while (i < url.size() && (std::isalnum((unsigned char)url[i]) || url[i] == '.' || url[i] == '-')) ++i;
    if (i == hostStart) return false;
    if (i < url.size() && url[i] == ':') {
        size_t portStart = ++i;
        while (i < url.size() && std::isdigit((unsigned char)url[i])) ++i;
        if (i == portStart) return false;
    }
    return i == url.size() || url[i] == '/' || url[i] == '?' || url[i] == '#';
}

bool Device::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warningf("Device: refused to open \"{}\": only http and https web addresses are opened", url);
        return false;
    }
    if (g_headless) {
        Log::Infof("Device: open {} (no window: nothing opened)", url);
        return true;
    }
    Log::Infof("Device: open {}", url);
    // The address goes to the desktop's URL handler as one argument, never through a shell.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warningf("Device: the browser could not be started for {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

// A file that cannot be read, a root that is not an object and a packageId that is not a string
// all end in a log line and an empty string, so callers must be ready for an empty result.
std::string Device::PackageIdentifier() {
    try {
        json app = JsonFile::Load(Assets::Path("config/app.json"));
        if (app.is_object() && app.contains("packageId") && app["packageId"].is_string())
            return app["packageId"].get<std::string>();
        Log::Error("Device: config/app.json has no \"packageId\" string");
    } catch (const std::exception& e) {
        Log::Errorf("Device: {}", e.what());
    }
    return {};
}

}  // namespace sf
