#pragma once
// Times of the purchase library: game time for block times and retries, the device's local
// clock for the request envelope.

#include <cstdint>

namespace brivane::common::iap {

class TimeHelper {
public:
    // Seconds of game time of the running engine; 0 without one.
    static double CurrentTime();
    // Seconds since 1970 read on the local clock: UTC plus the local offset.
    static int64_t NowTimestamp();
};

}  // namespace brivane::common::iap
