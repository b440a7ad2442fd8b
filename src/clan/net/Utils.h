#pragma once
// Clock and digest helpers of the clan client. The clock is the engine's stepped clock when an
// engine runs on this thread (so tests step time), else the process's steady clock.

#include <cstdint>
#include <string>

namespace Clan {

class Utils {
public:
    // Local clock in 100-nanosecond ticks.
    static int64_t Now();
    static float ElapsedSeconds(int64_t ticks);
    // MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string GetMD5HashString(const std::string& text);
};

}  // namespace Clan
