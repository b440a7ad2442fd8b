#pragma once
// The engine's random numbers for visual jitter (shakes, idle moves, start phases, particle
// spreads) and for seeds a script does not give. Unseeded it starts from the system's entropy;
// tests and replays seed it. The board's own seeded streams never come from here.

#include <cstdint>
#include <random>

#include "platform/core/Vector.h"

namespace platform {

class EngineRandom {
public:
    EngineRandom() : generator_(std::random_device{}()) {}

    void Seed(uint32_t seed) { generator_.seed(seed); }
    // Uniform in [0, 1].
    float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator_); }
    // Uniform in [min, max] (either order).
    float Range(float min, float max) { return min + (max - min) * value(); }
    // Uniform in [min, max); min when max <= min.
    int32_t Range(int32_t min, int32_t max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int32_t>(min, max - 1)(generator_);
    }
    // A point of the unit disc, uniform over its area.
    Vector2 insideUnitCircle() {
        while (true) {
            const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
            if (p.x * p.x + p.y * p.y <= 1.0f) return p;
        }
    }
    uint32_t NextSeed() { return static_cast<uint32_t>(generator_()); }

private:
    std::mt19937 generator_;
};

}  // namespace platform
