#include "scenarios/RunScenario.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace sftest {
namespace fs = std::filesystem;

std::string FreshDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    fs::path p = fs::temp_directory_path() /
                 ("sf_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

RunResult RunStickfront(std::vector<std::string> args, bool withTrace) {
    RunResult r;
    bool hasDataDir = false;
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
    if (pid == 0) {
        FILE* out = std::fopen(outPath.c_str(), "w");
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(out), 2);
        std::vector<char*> argv;
        std::string exe = STICKFRONT_EXE;
        argv.push_back(exe.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(outPath);
    r.output.assign(std::istreambuf_iterator<char>(in), {});
    if (withTrace) {
        std::ifstream t(tracePath);
        std::string line;
        while (std::getline(t, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "trace line is not JSON: " << line;
            if (!j.is_discarded()) r.trace.push_back(std::move(j));
        }
    }
    return r;
}

std::vector<nlohmann::json> OfType(const std::vector<nlohmann::json>& trace, const std::string& type) {
    std::vector<nlohmann::json> out;
    for (auto& j : trace)
        if (j.value("type", "") == type) out.push_back(j);
    return out;
}

}  // namespace sftest
