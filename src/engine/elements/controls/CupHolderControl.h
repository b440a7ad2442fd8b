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
    using ElementControlBase::ElementControlBase;
    using GroupMap = OrderedMap<int32_t, std::vector<std::shared_ptr<ItemCupHolder>>>;

    // Builds the groups.
    void readyBeforeInitChessBoard() override;
    void update(float dTime) override;

    // The groups that have not broken yet (the live map); the view draws each group's floor.
    const GroupMap& getAllCupHolders() const { return itemCupHolderGroupList; }

    // Group id -> its holders, in the order the ids were first met.
    GroupMap itemCupHolderGroupList;
    // Empty between updates.
    std::vector<int32_t> needRemoveGroupIDs;
};

}  // namespace MatchThree
