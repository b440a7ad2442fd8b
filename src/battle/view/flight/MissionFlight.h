#pragma once
// The one flight of a collected or freed thing (a piece, a freed element or its stand-in, a
// collect effect) to its mission icon: after a wait, a Bézier flight eased in and out, with an
// optional shrink (eased in); it lands when both are over.
//
// The rule at the battle's end is the same for every such flight: its steps are battle tweens, so
// a flight cut by the end of the battle (or whose object was destroyed) never lands; one that lands
// calls its arrival once, which reports the mission (the battle's report says nothing more once the game is over). The object
// itself is the flight's only while it is out on the same spawn of the pool (an object that is not
// pooled: while it lives): the arrival gives it back through the spawn it is handed, which does
// nothing once the pool has taken the object back or given it to someone else.

#include <functional>
#include <optional>

#include "battle/view/pool/SpawnedRef.h"
#include "platform/core/Vector.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace MissionFlight {

struct Shrink {
    float scale = 1.0f;  // the end scale, on every axis
    float delay = 0.0f;  // seconds from the start of the flight
    float time = 0.0f;
};

struct Path {
    platform::Vector3 from, to;
    float wait = 0.0f;  // seconds before the Bézier starts
    float flyTime = 0.8f;
    std::optional<Shrink> shrink;
};

// When a flight on the path lands: after both the Bézier and the shrink.
float LandingTime(const Path& path);

using Arrival = std::function<void(const SpawnedRef& spawn)>;

// The flight component is added to object when the Bézier starts and taken off when it lands.
void Fly(platform::GameObject* object, const Path& path, Arrival arrived);

}  // namespace MissionFlight
