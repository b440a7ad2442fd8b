#pragma once
// The table of pool keys one battle prepares: per key its asset, the sorting order given to the
// template's root mesh renderer and how many instances to make ahead. Walked in the order the
// keys were added.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/OrderedMap.h"

namespace platform {
class Template;
}  // namespace platform

namespace BattlePool {

// A key the table cannot hold, or an entry looked up that is not there.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class SpawnEntity {
public:
    SpawnEntity(std::string assetName, int32_t preloadCount, int32_t sortingOrder)
        : SortingOrder(sortingOrder), PreloadCount(preloadCount), assetName(std::move(assetName)) {}

    const std::string& AssetName() const { return assetName; }
    // The template as the pool makes its instances (sorting orders fixed); null until loaded.
    const std::shared_ptr<const platform::Template>& Template() const { return objectTemplate; }
    void SetTemplate(std::shared_ptr<const platform::Template> loaded) { objectTemplate = std::move(loaded); }
    void ReleaseRef() { objectTemplate.reset(); }

    int32_t SortingOrder = -1;
    // 0 or less: listed, never loaded.
    int32_t PreloadCount = 0;

private:
    std::string assetName;
    std::shared_ptr<const platform::Template> objectTemplate;
};

class PoolEntity {
public:
    using Entries = OrderedMap<int32_t, SpawnEntity>;

    // Adds a new entry under the key with the key's asset. Throws KeyNotFoundError
    // "Cannot find preload type:{key}" for a key without an asset, std::invalid_argument for a
    // key already in the table; nothing is added then.
    void Add(int32_t typeId, int32_t preloadAmount, int32_t sortingOrder);
    bool TryGetValue(int32_t typeId, SpawnEntity*& entry);
    bool ContainsKey(int32_t typeId) const { return spwanEntities.contains(typeId); }
    // Throws KeyNotFoundError "A spawn entity with the name key {key} not found" when absent.
    const SpawnEntity& operator[](int32_t typeId) const;

    Entries::iterator begin() { return spwanEntities.begin(); }
    Entries::iterator end() { return spwanEntities.end(); }
    Entries::const_iterator begin() const { return spwanEntities.begin(); }
    Entries::const_iterator end() const { return spwanEntities.end(); }
    std::size_t size() const { return spwanEntities.size(); }

private:
    Entries spwanEntities;
};

}  // namespace BattlePool
