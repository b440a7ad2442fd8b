#pragma once
// A pooled object as a view spawned it: later steps (delayed calls, tween ends, animation ends)
// reach it only while it is still out on that same spawn, never once it went back to the pool or
// serves someone else.

#include <cstdint>

#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
}  // namespace platform

class SpawnedRef {
public:
    SpawnedRef() = default;
    explicit SpawnedRef(platform::GameObject* object);
    platform::GameObject* Get() const;
    uint64_t Serial() const { return serial; }
    // Gives the object back to the pool while it is still this spawn's.
    void Release() const;
    // A tween's alive check that holds while the spawn does.
    platform::Tween::AliveCheck Alive() const;

private:
    platform::ObjectRef<platform::GameObject> object;
    uint64_t serial = 0;
};
