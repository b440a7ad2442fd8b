#pragma once
// The flight of a freed element (or its stand-in) to its mission icon: after a wait, a Bézier
// flight eased in and out; when it lands, the arrival callback runs once, unless the
// pool has taken the object back meanwhile (the battle ended), in which case it never runs.

#include <functional>

#include "platform/core/Vector.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace MissionFlight {

using Arrival = std::function<void(platform::GameObject* object)>;

// The flight component is added to object when the flight starts and removed before arrived.
void Fly(platform::GameObject* object, platform::Vector3 from, platform::Vector3 to, float wait, float flyTime, Arrival arrived);

}  // namespace MissionFlight
