#pragma once
// The kinds, gestures and layers of the pull puzzle's pieces.

#include <cstdint>

namespace Puzzle::Pull {

enum class PullObjectType {
    Unkown = 0,
    RingDoor = 10,
    RingLift = 11,
    RingTrap = 12,
    RingNormal = 13,
    Wall = 100,
    WallStop = 101,
    WallStopAndTurn = 102,
    Box = 200,
    StairDown = 300,
    Mover = 400,
    Layer = 500,
    Trigger = 600,
    TriggerDrop = 601,
};

enum class PullTouchType { None = 0, Tap = 1, MoveUp = 2, MoveDown = 3, MoveLeft = 4, MoveRight = 5 };

enum class PullObjectLayer { Layer1 = 0, Layer2 = 1 };

// Whether the number names one of the kinds above.
bool IsPullObjectType(int32_t value);

}  // namespace Puzzle::Pull
