/*
 * Pairs an object with the serial the pool gave its spawn, and asks the pool about both on every
 * access, so a reused object reads as null.
 */
#include "battle/view/pool/SpawnedRef.h"

#include "battle/view/pool/BattlePoolManager.h"
#include "platform/core/GameObject.h"

SpawnedRef::SpawnedRef(platform::GameObject* spawned)
    : object(spawned), serial(spawned ? BattlePoolManager::getInstance().SpawnSerial(spawned) : 0) {}

platform::GameObject* SpawnedRef::Get() const {
    platform::GameObject* live = object.Get();
    return BattlePoolManager::getInstance().IsSpawnOf(live, serial) ? live : nullptr;
}

void SpawnedRef::Release() const {
    if (platform::GameObject* live = Get()) BattlePoolManager::getInstance().despawnObject(live);
}

platform::Tween::AliveCheck SpawnedRef::Alive() const {
    // Captures a copy, so the check may outlive this SpawnedRef.
    return [self = *this] { return self.Get() != nullptr; };
}
