#pragma once
// Fences stand on the edge between two cells, outside the cell slots: line, bomb, fish, jelly
// and drill strikes hit them through this control, which also counts a broken fence's match time
// down and takes it off the board.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class MatchInfoDef;

class ItemFenceControl : public ElementControlBase {
public:
    static constexpr WatchedRecord kWatched[] = {WatchedRecord(Ele_Fence)};

    explicit ItemFenceControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), kWatched) {}

    // Hits the fence on the side of the cell that the unit step points to.
    void tryMatchItemFence(const std::shared_ptr<MatchInfoDef>& matchInfo, int32_t column, int32_t row,
                           const CoordinateInt& diretionType);
    void tryMatchItemFence(const std::shared_ptr<MatchInfoDef>& matchInfo, int32_t column, int32_t row,
                           const std::vector<CoordinateInt>& diretionTypeList);
    void update(float dTime) override;
    bool handleComplete() override;
    bool mayRest() const override { return !level || !anyRecorded(*level, kWatched); }
    void deleteData() override { level.reset(); }
};

}  // namespace MatchThree
