/*
 * Grows marshmallow at the end of a turn, by one lump or one net at most per run. The check sets a
 * flag, runFlaggedGrowths consumes it, and tryCreateMarshmallow picks at random which of the two
 * kinds of growth is tried first. Both use the same test for a suitable cell and post their own
 * message once the element exists.
 */
#include "engine/elements/controls/MarshmallowControl.h"

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/controls/ControlLinks.h"
#include "engine/elements/controls/RotatingScan.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

void MarshmallowControl::checkMarshmallowNeedDiffusion() {
    if (growthDue(level->HadMarshmallowMatched, level->CreateMarshmallowNum)) marshmallowNeedDiffusion = true;
}

bool MarshmallowControl::runFlaggedGrowths() {
    if (!marshmallowNeedDiffusion) return false;
    const bool acted = tryCreateMarshmallow();
    // Cleared whether or not anything grew, so a blocked marshmallow waits for the next check.
    marshmallowNeedDiffusion = false;
    return acted;
}

// The cell needs a piece at rest that no swap, combination or effect lock is using and that is not
// of a collection type. A top item on the cell also rules it out.
bool MarshmallowControl::marshmallowCouldCreateAtColumnRow(int32_t column, int32_t row) const {
    if (!level->isMatchZoneColumnRow(column, row, true) || !level->isMatchValidAtColumnRow(column, row)) return false;
    const auto pieces = level->getPiecesWithPos(column, row);
    if (!pieces || !pieces->isMatchStateNone() || !pieces->isDropStateNone() || pieces->BeInSwapping ||
        pieces->BeInCombining || pieces->isBeEffectMatchLocked() || pieces->isCollectionTypePieces())
        return false;
    return !cellHasTopItem(*level, column, row);
}

bool MarshmallowControl::tryCreateMarshmallow() {
    if (level->getElementCount(Ele_Marshmallow_Lump) == 0) return false;
    // 49 of the 100 values try the spread first.
    if (MatchDataPool::RandomInt(0, 99) > 50) return checkCreateNewLevel1() || checkCreateNewLevel2();
    // The second kind is tried only if the first returned false, so one call never grows both.
    return checkCreateNewLevel2() || checkCreateNewLevel1();
}

bool MarshmallowControl::checkCreateNewLevel1() {
    std::vector<CoordinateInt> sources;
    for (const auto& lump : elementRecord(*level, Ele_Marshmallow_Lump)) {
        if (isInPlay(*lump)) sources.emplace_back(lump->Column, lump->Row);
    }
    std::vector<CoordinateInt> roundPosList;
    // Fences are passed on as a condition for the neighbour search, so the candidates come from
    // this call and not from plain adjacency.
    level->getMultipleRoundPos(sources, roundPosList, level->ExistFenceThisRound);
    std::vector<CoordinateInt> candidates;
    for (const CoordinateInt& cell : roundPosList) {
        if (marshmallowCouldCreateAtColumnRow(cell.column, cell.row)) candidates.push_back(cell);
    }
    // Must come before the draw below, whose upper bound would be -1 for an empty list; with 4
    // candidates it draws an index from 0 to 3.
    if (candidates.empty()) return false;
    const CoordinateInt chosen =
        candidates[static_cast<std::size_t>(MatchDataPool::RandomInt(0, static_cast<int32_t>(candidates.size()) - 1))];
    // The lump lies under the piece; the piece stays.
    const auto newLump = growElement(Ele_Marshmallow_Lump, chosen, MatchConfig::Cof_Time_MarshmallowSpread);
    if (!newLump) return false;
    // The new lump has to be removed too, so the mission target rises with it. This follows the
    // null check, so a failed growth leaves the target unchanged.
    if (level->NeedRemoveAllMarshmallow) ControlLinks::addMissionTargetNum(Mission_Marshmallow, 1);
    // Stays null if no source neighbour or lump is found; the message is posted all the same.
    std::shared_ptr<ItemBase> sourceLump;
    if (const CoordinateInt* sourceCell = firstSourceNeighbour(chosen, sources)) {
        if (const MatchItem* items = cellItems(*level, sourceCell->column, sourceCell->row))
            sourceLump = items->getFixedTypeItem(Ele_Marshmallow_Lump);
    }
    MsgDispatch::getInstance().postMsg(Msg_MarshmallowSpread, std::make_shared<MsgMarshmallowSpread>(sourceLump, newLump));
    return true;
}

bool MarshmallowControl::checkCreateNewLevel2() {
    const auto& lumps = elementRecord(*level, Ele_Marshmallow_Lump);
    // A net grows on the lump's own cell, so the lumps themselves are the candidates.
    const auto found = rotatingScan(lumps.size(), [&](std::size_t i) {
        return marshmallowCouldCreateAtColumnRow(lumps[i]->Column, lumps[i]->Row);
    });
    if (!found) return false;
    const CoordinateInt cell(lumps[*found]->Column, lumps[*found]->Row);
    const auto net = growElement(Ele_Marshmallow_Net, cell, MatchConfig::Cof_Time_MarshmallowSpread);
    if (!net) return false;
    MsgDispatch::getInstance().postMsg(Msg_MarshmallowGrow, std::make_shared<MsgMarshmallowGrow>(net));
    return true;
}

}  // namespace MatchThree
