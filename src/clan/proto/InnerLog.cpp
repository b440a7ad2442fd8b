/*
 * Stores one process-wide log handler and passes lines to it under a mutex.
 */
#include "clan/proto/InnerLog.h"

#include <mutex>

namespace Clan {

namespace {
std::mutex handlerMutex;
InnerLog::LogHandler handler;
}  // namespace

void InnerLog::SetLogHandler(LogHandler h) {
    std::lock_guard lock(handlerMutex);
    handler = std::move(h);
}

void InnerLog::d(const std::string& message) {
    // The lock is held during the call and is not recursive, so a handler must not log or set a
    // handler itself.
    std::lock_guard lock(handlerMutex);
    if (handler) handler(message);
}

}  // namespace Clan
