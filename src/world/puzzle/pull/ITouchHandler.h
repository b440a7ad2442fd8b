#pragma once
// Objects of a mini-game that take the player's gestures.

#include "platform/core/Vector.h"

namespace Puzzle::Pull {

class ITouchHandler {
public:
    virtual void OnGestureTap() = 0;
    // movedir: the pointer's movement since the drag began, in screen pixels.
    virtual void OnGestureMove(platform::Vector2 movedir) = 0;

protected:
    ~ITouchHandler() = default;
};

}  // namespace Puzzle::Pull
