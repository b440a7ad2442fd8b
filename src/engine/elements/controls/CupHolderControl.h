#pragma once
// Cup holders: the level file groups them; a group breaks once every holder of it is at 0.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/foundation/OrderedMap.h"

namespace MatchThree {

class ItemCupHolder;

class CupHolderControl : public ElementControlBase {
public:
    // Rests while it holds no group: only the level's start gives it groups.
    explicit CupHolderControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), {}) {}
    using GroupMap = OrderedMap<int32_t, std::vector<std::shared_ptr<ItemCupHolder>>>;

    // Builds the groups.
    void readyBeforeInitChessBoard() override;
    void update(float dTime) override;
    bool mayRest() const override { return itemCupHolderGroupList.empty(); }

    // The groups that have not broken yet (the live map); the view draws each group's floor.
    const GroupMap& getAllCupHolders() const { return itemCupHolderGroupList; }

    // Group id -> its holders, in the order the ids were first met.
    GroupMap itemCupHolderGroupList;
    // Empty between updates.
    std::vector<int32_t> needRemoveGroupIDs;
};

}  // namespace MatchThree
