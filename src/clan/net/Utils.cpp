/*
 * Reads the clan clock in 100-nanosecond ticks, measures elapsed time against it, and hashes text
 * through the platform digest.
 */
#include "clan/net/Utils.h"

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/crypto/Digest.h"

namespace Clan {

int64_t Utils::Now() {
    // Engine seconds are scaled to ticks: 1.5 s becomes 15,000,000.
    if (const auto* engine = platform::Engine::Current())
        return static_cast<int64_t>(engine->time().unscaledTime() * 1e7);
    // Steady time cannot jump backwards when the wall clock is changed; it is no calendar date.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

// The subtraction is done on whole ticks and divided as a double, so precision is lost only in the
// final float.
float Utils::ElapsedSeconds(int64_t ticks) { return static_cast<float>(static_cast<double>(Now() - ticks) / 1e7); }

std::string Utils::GetMD5HashString(const std::string& text) {
    return platform::Digest::md5Hex(platform::asBytes(text));
}

}  // namespace Clan
