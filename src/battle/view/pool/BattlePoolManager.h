#pragma once
// The battle object pool: from the level text it decides which pooled kinds a battle needs and how
// many instances of each to make ahead, loads their templates when the battle is readied, and
// hands instances out and takes them back during play.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/pool/PoolEntity.h"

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

    void CreatePool();
    void despawnAll();
    void destoryPool();

private:
    BattlePoolManager() = default;

    std::unique_ptr<BattlePool::PoolEntity> poolEntity;
};
