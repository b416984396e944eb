/*
 * Passes each log line at or above a minimum level to one replaceable sink. A single mutex guards
 * both the sink and the level, and it stays held while the sink runs. LogCapture installs a sink
 * that stores lines and puts the previous one back when destroyed.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

void StderrSink(LogLevel level, std::string_view text) {
    static const char* const kNames[] = {"debug", "info", "warning", "error"};
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", kNames[static_cast<int>(level)], static_cast<int>(text.size()),
                 text.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = StderrSink;
    return sink;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    if (level < MinimumLevel()) return;
    // The mutex is not recursive, so a sink must not log or change the sink itself. An empty sink
    // discards the line.
    if (CurrentSink()) CurrentSink()(level, text);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

// Nested captures must end in reverse order, so that each restores the sink it replaced.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsAt(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
