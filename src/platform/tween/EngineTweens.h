#pragma once
// Links of the tween module to the engine: the one tween manager of an engine (an engine service,
// advanced in the frame loop's tweens phase by the scaled and unscaled frame times) and the
// liveness check that makes a tween on an engine object stop once the object is destroyed.

#include "platform/tween/TweenManager.h"

namespace platform {

class Engine;
class Object;

// Creates the manager and its frame hook on first use.
TweenManager& tweenManagerOf(Engine& engine);

// True while the object is not destroyed. The object must be owned by the engine.
Tween::AliveCheck aliveWhile(Object& object);

}  // namespace platform
