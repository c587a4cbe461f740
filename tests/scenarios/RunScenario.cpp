/*
 * Launches the game executable as a child process for tests and gathers its exit status, printed
 * text and parsed trace. The public launchers differ only in the command prefix, trace and window
 * flags they hand to Run, which creates a folder, completes the arguments, forks, waits and then
 * reads the files the child left. Folders are recorded in one process-wide list and deleted at
 * exit. The remaining helpers filter trace lines, list level numbers and measure screenshots.
 */
#include "scenarios/RunScenario.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <cstdlib>
#include <set>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace sftest {
namespace fs = std::filesystem;

namespace {
// Removes the run folders when the test program ends (SF_KEEP_TEST_FILES=1 keeps them).
struct Cleanup {
    std::vector<std::string> dirs;
    ~Cleanup() {
        if (const char* keep = std::getenv("SF_KEEP_TEST_FILES"); keep && *keep == '1') return;
        // With an error code, remove_all does not throw on a filesystem error, which would end the
        // program from inside a destructor.
        std::error_code ec;
        for (auto& d : dirs) fs::remove_all(d, ec);
    }
};
Cleanup g_cleanup;
}  // namespace

std::string FreshDir(const std::string& tag) {
    // The pid keeps test programs running at once apart, and the counter separates folders within
    // one program.
    static std::atomic<int> counter{0};
    fs::path p = fs::temp_directory_path() /
                 ("sf_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // A pid can be reused, so a kept folder from an earlier program may have this name.
    fs::remove_all(p);
    fs::create_directories(p);
    g_cleanup.dirs.push_back(p.string());
    return p.string();
}

namespace {
RunResult Run(std::vector<std::string> prefix, std::vector<std::string> args, bool withTrace, bool windowed = false,
              const Env& env = {});
}

RunResult RunStickfront(std::vector<std::string> args, bool withTrace, const Env& env) {
    return Run({}, std::move(args), withTrace, false, env);
}

namespace {
std::vector<std::string> DisplayPrefix() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return {};
    return {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24"};
}
}  // namespace

RunResult RunStickfrontWindowed(std::vector<std::string> args) { return Run(DisplayPrefix(), std::move(args), false, true); }

RunResult RunStickfrontWindowedTraced(std::vector<std::string> args, const Env& env) {
    return Run(DisplayPrefix(), std::move(args), true, true, env);
}

namespace {
RunResult Run(std::vector<std::string> prefix, std::vector<std::string> args, bool withTrace, bool windowed, const Env& env) {
    RunResult r;
    bool hasDataDir = false;
    // Only the exact argument counts. When the caller names a directory, r.dataDir still points at
    // the run folder, not at the caller's.
    for (auto& a : args) hasDataDir = hasDataDir || a == "--data-dir";
    std::string dir = FreshDir("run");
    r.dataDir = dir;
    if (!hasDataDir) {
        args.push_back("--data-dir");
        args.push_back(dir + "/data");
    }
    std::string tracePath = dir + "/trace.jsonl";
    if (withTrace) {
        args.push_back("--trace");
        args.push_back(tracePath);
    }
    std::string outPath = dir + "/out.txt";
    pid_t pid = ::fork();
    // The child leaves through _exit if execv fails, so the static destructors do not run there
    // and delete folders the parent still needs.
    if (pid == 0) {
        // X, GL and D-Bus libraries keep allocations past exit; leak checks (sanitizer builds)
        // stay on for headless runs, where every allocation is ours.
        if (windowed) ::setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        // Applied after LSAN_OPTIONS, so a caller's own value wins. The test process keeps its
        // environment, since this runs in the child.
        for (auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        FILE* out = std::fopen(outPath.c_str(), "w");
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(out), 2);
        // These pointers borrow from prefix, exe and args, which must stay unmodified until execv.
        std::vector<char*> argv;
        std::string exe = STICKFRONT_EXE;
        for (auto& p : prefix) argv.push_back(p.data());
        argv.push_back(exe.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A signal death maps as in a shell: signal 11 gives 139.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(outPath);
    r.output.assign(std::istreambuf_iterator<char>(in), {});
    if (withTrace) {
        std::ifstream t(tracePath);
        std::string line;
        while (std::getline(t, line)) {
            // Exceptions are off, so a bad line yields a discarded value, fails the test and
            // reading goes on.
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "trace line is not JSON: " << line;
            if (!j.is_discarded()) r.trace.push_back(std::move(j));
        }
    }
    return r;
}
}  // namespace

std::vector<int> ListedLevels() {
    std::ifstream in(STICKFRONT_SOURCE_ASSETS "/scenes/index.json");
    const auto index = nlohmann::json::parse(in);
    std::vector<int> levels;
    const std::regex name("Level([0-9]+)");
    for (const auto& scene : index["scenes"]) {
        std::smatch m;
        // The match refers into this string, so it needs a name that outlives m.
        const std::string s = scene.get<std::string>();
        if (std::regex_match(s, m, name)) levels.push_back(std::stoi(m[1]));
    }
    return levels;
}

std::vector<nlohmann::json> OfType(const std::vector<nlohmann::json>& trace, const std::string& type) {
    std::vector<nlohmann::json> out;
    for (auto& j : trace)
        if (j.value("type", "") == type) out.push_back(j);
    return out;
}

}  // namespace sftest

namespace sftest {

Image LoadPng(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 4);
    if (!data) return Image{};
    img.rgba.assign(data, data + size_t(img.width) * size_t(img.height) * 4);
    stbi_image_free(data);
    return img;
}

int Image::DistinctColours(int x0, int y0, int x1, int y1) const {
    std::set<int> colours;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            const unsigned char* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // Four bits per channel remain and alpha is ignored: (200, 100, 50) becomes 12, 6, 3,
            // stored as 0xC63.
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    return int(colours.size());
}

}  // namespace sftest
