/*
 * Fills and searches the key table of a battle, checking each key before it is stored.
 */
#include "battle/view/pool/PoolEntity.h"

#include <fmt/format.h>

#include "battle/view/pool/PoolKeys.h"

namespace BattlePool {

void PoolEntity::Add(int32_t typeId, int32_t preloadAmount, int32_t sortingOrder) {
    const char* asset = PoolAssetName(typeId);
    if (!asset) throw KeyNotFoundError(fmt::format("Cannot find preload type:{0}", typeId));
    // Checked first because insert_or_assign would silently replace the earlier entry and its
    // count.
    if (spwanEntities.contains(typeId)) throw std::invalid_argument(fmt::format("preload type added twice:{0}", typeId));
    spwanEntities.insert_or_assign(typeId, SpawnEntity(asset, preloadAmount, sortingOrder));
}

bool PoolEntity::TryGetValue(int32_t typeId, SpawnEntity*& entry) {
    // Points at the stored entry, so changes reach the table; null when absent.
    entry = spwanEntities.get(typeId);
    return entry != nullptr;
}

const SpawnEntity& PoolEntity::operator[](int32_t typeId) const {
    const SpawnEntity* entry = spwanEntities.get(typeId);
    if (!entry) throw KeyNotFoundError(fmt::format("A spawn entity with the name key {0} not found", typeId));
    return *entry;
}

}  // namespace BattlePool
