#pragma once
// The engine layer's log: warnings and errors about bad or missing content go through one sink,
// which the app host points at its own log. Without a sink the lines go to stderr.

#include <functional>
#include <string>
#include <unordered_set>

namespace platform {

enum class EngineLogLevel { Warning, Error };

class EngineLog {
public:
    using Sink = std::function<void(EngineLogLevel, const std::string&)>;

    void SetSink(Sink sink) { sink_ = std::move(sink); }
    void Warning(const std::string& message) { Write(EngineLogLevel::Warning, message); }
    void Error(const std::string& message) { Write(EngineLogLevel::Error, message); }
    // Writes the warning the first time the key is seen: one line per missing name, not one per frame.
    void WarningOnce(const std::string& key, const std::string& message) {
        if (warned_.insert(key).second) Warning(message);
    }

private:
    void Write(EngineLogLevel level, const std::string& message);

    Sink sink_;
    std::unordered_set<std::string> warned_;
};

}  // namespace platform
