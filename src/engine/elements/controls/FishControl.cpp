#include "engine/elements/controls/FishControl.h"

#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

FishControl::FishControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) {}

void FishControl::readyAfterInitChessBoard() {
    fixedTargetList.clear();
    for (const auto& [encodedCell, target] : level->fishFixedTargetConfigList) {
        int32_t column = 0;
        int32_t row = 0;
        MatchDataPool::getDecodeColumnRow(encodedCell, column, row);
        const auto pieces = level->getPiecesWithPos(column, row);
        if (pieces && pieces->getEffectType() == PiecesEffect_Fish) fixedTargetList.emplace(pieces->ObjUUID(), target);
    }
}

CoordinateInt FishControl::findTargetPos(FishFlyInfo& fishFlyInfo, const std::vector<CoordinateInt>& /*excludePosList*/) {
    fishFlyInfo.targetColumn = -1;
    fishFlyInfo.targetRow = -1;
    return CoordinateInt(-1, -1);
}

void FishControl::strikeTargetPos(int32_t column, int32_t row, float /*duration*/) {
    if (!level->isValidColumnRow(column, row)) return;
    level->increaseStateAtColumnRow(column, row, ChessBoardState_SingleMatch, 1);
}

void FishControl::increasePosNeverBeFishTarget(const std::vector<CoordinateInt>& cells) {
    for (const auto& cell : cells) neverTargetList.insert(MatchDataPool::getEncodeColumnRow(cell.column, cell.row));
}

}  // namespace MatchThree
