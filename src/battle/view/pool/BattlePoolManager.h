#pragma once
// The battle object pool: from the level text it decides which pooled kinds a battle needs and how
// many instances of each to make ahead, loads their templates when the battle is readied, and
// hands instances out and takes them back during play.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/view/pool/PoolEntity.h"
#include "platform/core/Object.h"
#include "platform/pool/ObjectPool.h"

class BattlePoolManager {
public:
    static BattlePoolManager& getInstance();

    // Builds the key table of a battle from its level text and makes it current. Throws what
    // PoolEntity::Add throws; the table is then left empty.
    void PreparePool(const std::string& levelInfo, int32_t battleType, int32_t levelType);
    // The asset of every entry that preloads, in table order.
    std::vector<std::string> GetAllPoolAssets() const;
    // The current table; null before the first PreparePool and after destoryPool.
    const BattlePool::PoolEntity* Entity() const { return poolEntity.get(); }

    // Binds the pool of "GameScene/SpawnPool_Battle" and registers the templates of the current
    // table with their preload counts; nothing while a pool is bound.
    void CreatePool();

    // Spawns: an instance at the world origin with no rotation and a local scale of 1; null for
    // a key the table lacks, an entry without a template, or without a pool. A sprite element
    // comes with its animator off and without the attach nodes of its last use.
    platform::GameObject* spawnSpriteElement();
    platform::GameObject* spawnSpriteFish();
    platform::GameObject* spwanPartical(int32_t particalType);
    // The line-break beam (key 61), its rotation reset.
    platform::GameObject* spwanFrame();
    platform::GameObject* spwanFrame(int32_t type);
    platform::GameObject* spawnSkeleton(int32_t type);
    platform::GameObject* spwanFruitDish();
    platform::GameObject* spawnLamp();

    void despawnObject(platform::GameObject* instance);
    void despawnAll();
    void destoryPool();

    // Counts the spawns of an instance, so a player can tell whether the object it spawned is
    // still its own (not given back, or handed out again to someone else). 0: not out.
    uint64_t SpawnSerial(const platform::GameObject* instance) const;
    // The instance is still out on the spawn that gave that serial.
    bool IsSpawnOf(const platform::GameObject* instance, uint64_t serial) const;

private:
    BattlePoolManager() = default;
    platform::GameObject* spawn(int32_t key);

    platform::ObjectRef<platform::ObjectPool> battlePool;
    std::unique_ptr<BattlePool::PoolEntity> poolEntity;
    std::unordered_map<uint64_t, uint64_t> spawnSerials;  // instance id -> serial of its current spawn
    uint64_t nextSerial = 1;
};
