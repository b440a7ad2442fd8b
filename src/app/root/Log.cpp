/*
 * The levelled calls all meet in Write, which drops a message by level, puts its tag in front and
 * hands the line to one output shared by the whole process. Platform joins at that last step, so
 * it skips both the level and the tag.
 */
#include "app/root/Log.h"

#include <cstdio>

#include <fmt/format.h>

namespace {

void WriteToStderr(Log::Channel, const std::string& line) {
    std::string text = line;
    // The text and its line break go out in one fwrite, so no other write to stderr lands between
    // them.
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

Log::Output& CurrentOutput() {
    // Built on first use, so a log call made while other static objects are still being set up
    // finds a working output.
    static Log::Output output = WriteToStderr;
    return output;
}

}  // namespace

std::atomic<int32_t> Log::level_{static_cast<int32_t>(LogLevel::LL_Debug)};

void Log::SetLogLevel(LogLevel level) {
    level_.store(static_cast<int32_t>(level), std::memory_order_relaxed);
    // The new level already applies here: at LL_Warning (3) this info line (4) is dropped.
    LogInfo(fmt::format("Enable log level:{0}", LevelName(level)));
}

Log::LogLevel Log::GetLogLevel() { return static_cast<LogLevel>(level_.load(std::memory_order_relaxed)); }

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::LL_Error: return "LL_Error";
        case LogLevel::LL_Assert: return "LL_Assert";
        case LogLevel::LL_Warning: return "LL_Warning";
        case LogLevel::LL_Info: return "LL_Info";
        case LogLevel::LL_Debug: return "LL_Debug";
    }
    return "LL_Unknown";
}

void Log::DisableLogStackTrace(bool) {}

void Log::LogError(std::string_view message) { Write(LogLevel::LL_Error, Channel::Error, TagError, message); }
void Log::LogWarning(std::string_view message) { Write(LogLevel::LL_Warning, Channel::Warning, TagWarning, message); }
void Log::LogInfo(std::string_view message) { Write(LogLevel::LL_Info, Channel::Plain, TagInfo, message); }
void Log::LogDebug(std::string_view message) { Write(LogLevel::LL_Debug, Channel::Plain, TagDebug, message); }

void Log::Asset(bool, std::string_view) {}

void Log::Platform(Channel channel, std::string_view message) { CurrentOutput()(channel, std::string(message)); }

std::string Log::LogMessage(std::string_view tag, std::string_view message) {
    return fmt::format(fmt::runtime(FMT_LOG_SHORT), tag, message);
}

// Calling an empty std::function throws, so an empty output is swapped for the stderr writer here
// and the callers need no check.
void Log::SetOutput(Output output) { CurrentOutput() = output ? std::move(output) : Output(WriteToStderr); }

void Log::Write(LogLevel needed, Channel channel, std::string_view tag, std::string_view message) {
    // A higher level lets more through: at LL_Info (4) a warning (3) passes and a debug message
    // (5) stops here, before any formatting.
    if (level_.load(std::memory_order_relaxed) < static_cast<int32_t>(needed)) return;
    CurrentOutput()(channel, LogMessage(tag, message));
}
