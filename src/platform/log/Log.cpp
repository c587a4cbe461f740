/*
 * Keeps one process-wide LogState behind State() and sends each line first to spdlog's sinks, then
 * to the listeners. The logger is given its sinks when it is made, so Open, Close and SetStderr
 * change the state and then call Rebuild for a new logger. LogCapture is a listener that lasts as
 * long as its object.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <map>
#include <memory>

namespace sf {
namespace {

struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> err = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;
    std::shared_ptr<spdlog::logger> logger;
    bool errOn = true;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;

    LogState() { Rebuild(); }
    void Rebuild() {
        std::vector<spdlog::sink_ptr> sinks;
        if (errOn) sinks.push_back(err);
        if (file) sinks.push_back(file);
        logger = std::make_shared<spdlog::logger>("stickfront", sinks.begin(), sinks.end());
        logger->set_pattern("%v");
        logger->set_level(spdlog::level::trace);
        // Flushing from the lowest level up writes out each line at once, so the file still holds
        // the last lines after a crash.
        logger->flush_on(spdlog::level::trace);
    }
};

LogState& State() {
    static LogState s;
    return s;
}

}  // namespace

void Log::Open(const std::string& dir) {
    auto& s = State();
    s.file.reset();
    if (!dir.empty()) {
        std::error_code ec;
        // The error code is not looked at: a directory that could not be made shows up as the open
        // failing below.
        std::filesystem::create_directories(dir, ec);
        try {
            s.file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(dir + "/player.log", true);
            s.file->set_pattern("%v");
        } catch (const spdlog::spdlog_ex& e) {
            s.file.reset();
            // Rebuilt before the message, so that Error goes through a logger without the file.
            s.Rebuild();
            Error(std::string("Log: cannot open ") + dir + "/player.log: " + e.what());
            return;
        }
    }
    s.Rebuild();
}

void Log::Close() {
    State().file.reset();
    // The logger shares the sink, so the file closes only when Rebuild replaces the logger.
    State().Rebuild();
}

void Log::SetStderr(bool on) {
    State().errOn = on;
    State().Rebuild();
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    switch (level) {
        case LogLevel::Info: s.logger->info(line); break;
        case LogLevel::Warning: s.logger->warn(line); break;
        case LogLevel::Error: s.logger->error(line); break;
    }
    if (s.listeners.empty()) return;
    std::string copy(line);
    // Copy first: a listener may add or remove listeners.
    auto listeners = s.listeners;
    // Ids ascend, so the map calls listeners in the order they were added; one added during the
    // loop gets only later lines.
    for (auto& [id, l] : listeners) l(level, copy);
}

int Log::AddListener(Listener l) {
    auto& s = State();
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(l));
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

LogCapture::LogCapture() {
    _id = Log::AddListener([this](LogLevel, const std::string& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveListener(_id); }

bool LogCapture::Contains(std::string_view text) const {
    for (auto& l : _lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace sf
