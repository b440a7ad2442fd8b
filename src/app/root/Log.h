#pragma once
// The one logging facade: a class-wide level filters the messages, a one-letter tag marks their
// kind, and each line goes to the platform log (stderr on the desktop) on its error, warning or
// plain channel. Messages carry their own "[area]" prefix; the facade adds only the tag.
// Nothing secret or personal goes into a message: no tokens, receipts, codes or device ids.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class Log {
public:
    enum class LogLevel : int32_t { LL_Error = 1, LL_Assert = 2, LL_Warning = 3, LL_Info = 4, LL_Debug = 5 };
    enum class Channel { Error, Warning, Plain };
    // Receives every written line (without a line break) and its channel.
    using Output = std::function<void(Channel, const std::string&)>;

    static constexpr std::string_view TagError = "E";
    static constexpr std::string_view TagWarning = "W";
    static constexpr std::string_view TagInfo = "I";
    static constexpr std::string_view TagDebug = "D";
    static constexpr std::string_view FMT_LOG_SHORT = "[{0}] {1}";

    // Sets the level, then logs "Enable log level:{0}" at info level with the level's name.
    static void SetLogLevel(LogLevel level);
    static LogLevel GetLogLevel();
    static std::string_view LevelName(LogLevel level);

    // The desktop log adds no stack traces to any line, so there is nothing to turn off; kept
    // because the launcher and scripts call it.
    static void DisableLogStackTrace(bool all);

    static void LogError(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogInfo(std::string_view message);
    static void LogDebug(std::string_view message);
    // Writes nothing at any level.
    static void Asset(bool condition, std::string_view message);
    // Writes the message as it stands to the platform log, whatever the level: the lines that
    // components send to the engine log directly ("[mmkv]", "[video]").
    static void Platform(Channel channel, std::string_view message);
    // The line "[tag] message".
    static std::string LogMessage(std::string_view tag, std::string_view message);

    // Replaces where lines go (tests capture them); an empty output restores stderr.
    static void SetOutput(Output output);

private:
    static void Write(LogLevel needed, Channel channel, std::string_view tag, std::string_view message);

    static std::atomic<int32_t> level_;
};
