/*
 * Draws uniform numbers from one generator shared by both overloads and seeded from the system's
 * random device on the first draw.
 */
#include "battle/view/BattleRandom.h"

#include <random>

namespace {

std::mt19937_64& Source() {
    static std::mt19937_64 source{std::random_device{}()};
    return source;
}

}  // namespace

float BattleRandom::Range(float low, float high) {
    // Equal or reversed bounds give low, and so does a NaN bound, because the comparison is
    // negated.
    if (!(low < high)) return low;
    return std::uniform_real_distribution<float>(low, high)(Source());
}

// There is no such guard here: low must not exceed high.
uint64_t BattleRandom::Range(uint64_t low, uint64_t high) { return std::uniform_int_distribution<uint64_t>(low, high)(Source()); }
