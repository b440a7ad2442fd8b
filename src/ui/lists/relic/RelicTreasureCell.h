#pragma once
// A row of the relic ranking: the player row, or one of the two shared separator lines moved
// under the cell; the row takes the item's height.

#include <string>

#include "platform/core/Object.h"
#include "platform/ui/lists/SizedCellList.h"

namespace RelicTreasureSrcoll {

class RelicTreasureItem;
class RelicTreasureJoinLineCell;
class RelicTreasureMainCell;
class RelicTreasureRewardLineCell;
class RelicTreasureScrollControl;

class RelicTreasureCell : public platform::SizedCell {
public:
    platform::ObjectRef<RelicTreasureScrollControl> relicTreasureScrollControl;
    platform::ObjectRef<RelicTreasureMainCell> relicTreasureMainCell;
    platform::ObjectRef<RelicTreasureRewardLineCell> relicTreasureRewardLineCell;
    platform::ObjectRef<RelicTreasureJoinLineCell> relicTreasureJoinLineCell;
    platform::ObjectRef<RelicTreasureItem> cellitem;

    void OnUpdate() override;
    int32_t CellIndex() const { return dataIndex(); }

    // Fields: "relicTreasureMainCell" (a path below the cell), "relicTreasureRewardLineCell",
    // "relicTreasureJoinLineCell" (paths below the list's object: the lines are shared).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void FindShared();

    std::string mainPath_ = "RelicTreasureMainCell";
    std::string rewardLinePath_;
    std::string joinLinePath_;
};

}  // namespace RelicTreasureSrcoll
