#pragma once
// The unseeded random source of the battle view: battle seeds the script leaves open and visual
// jitter. The board's own seeded streams are never touched.

#include <cstdint>

class BattleRandom {
public:
    // Uniform in [low, high].
    static float Range(float low, float high);
    static uint64_t Range(uint64_t low, uint64_t high);
};
