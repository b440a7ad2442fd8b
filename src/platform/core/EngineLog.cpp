/*
 * Hands a message to the sink alone when one is set, otherwise prints it tagged E or W.
 */
#include "platform/core/EngineLog.h"

#include <cstdio>

namespace platform {

void EngineLog::Write(EngineLogLevel level, const std::string& message) {
    if (sink_) {
        sink_(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", level == EngineLogLevel::Error ? "E" : "W", message.c_str());
}

}  // namespace platform
