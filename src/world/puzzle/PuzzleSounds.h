#pragma once
// The mini-games' sound effects, played through the app's audio manager when there is one.

namespace Puzzle {

inline constexpr const char* kRingMoveSound = "sfx_ring_move";
inline constexpr const char* kRingDropSound = "sfx_ring_drop";

// Plays the effect at once, at the current effect volume, without a loop.
void PlayPuzzleSound(const char* clipName);

}  // namespace Puzzle
