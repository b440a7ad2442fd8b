/*
 * Plays the flow hint as a timed run over the level's move lines. startMoveLineTips resets the
 * run, update spaces the steps by a fixed gap, and handleTipsOneRound posts one message for each
 * cell due in that step. A per-run record of shown cells keeps a cell shared by several lines from
 * being posted twice. The run ends after as many steps as the longest line has cells.
 */
#include "engine/turn/MoveLineTipsControl.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/messages/PiecesMessages.h"

namespace MatchThree {

MoveLineTipsControl::MoveLineTipsControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) {}

// The board is scanned once; a tile direction that changes after the first call does not alter the
// answer.
bool MoveLineTipsControl::getNeedMoveLineTips() {
    if (hadSetTipsEnable) return needTips;
    hadSetTipsEnable = true;
    for (int32_t c = MatchDataPool::S_StartColumn; c <= MatchDataPool::S_EndColumn && !needTips; ++c) {
        for (int32_t r = MatchDataPool::S_StartRow; r <= MatchDataPool::S_EndRow; ++r) {
            const auto& tile = level->_tiles(c, r);
            if (tile && tile->TileDirection != MatchDefine::CoorDirection_Bottom) {
                needTips = true;
                break;
            }
        }
    }
    return needTips;
}

bool MoveLineTipsControl::startMoveLineTips() {
    if (!getNeedMoveLineTips() || moveLineTipsStatus == MoveLineTipsStatus_Running) return false;
    moveLineTipsStatus = MoveLineTipsStatus_Running;
    moveLineTipsTimes = 0;
    // The first step comes on the next update.
    moveLineTipsGapTimeSum = MatchConfig::Cof_MoveLineTipsGapTime;
    // Clears the marks of the previous run; without this a second run would skip the cells shown
    // in the first.
    initTileTipsRecord();
    getMaxTileCountInMoveLine();
    return true;
}

void MoveLineTipsControl::update(float dTime) {
    if (moveLineTipsStatus != MoveLineTipsStatus_Running) return;
    moveLineTipsGapTimeSum += dTime;
    if (moveLineTipsGapTimeSum < MatchConfig::Cof_MoveLineTipsGapTime) return;
    // Subtracting the gap keeps the surplus: with a gap of 0.2 and a sum of 0.25, 0.05 counts
    // towards the next step, so the pace does not drift with the frame time.
    moveLineTipsGapTimeSum -= MatchConfig::Cof_MoveLineTipsGapTime;
    handleTipsOneRound();
    ++moveLineTipsTimes;
    // Checked after the increment: with a longest line of 5 cells, steps 0 to 4 run and the fifth
    // ends the run.
    if (moveLineTipsTimes >= maxTileCountInMoveLine) moveLineTipsStatus = MoveLineTipsStatus_Wait;
}

void MoveLineTipsControl::handleTipsOneRound() {
    const auto& lines = level->totalMoveLineList;
    const auto t = static_cast<std::size_t>(moveLineTipsTimes);
    for (const auto& line : lines) {
        // A line of 4 cells shows index 3 at step 0 and index 0 at step 3, then sits out the
        // remaining steps of longer lines.
        if (t >= line.size()) continue;
        // Lines run from the end of the flow to its start: step t shows the t-th cell from the start.
        const CoordinateInt& cell = line[line.size() - 1 - t];
        const int32_t encode = MatchDataPool::getEncodeColumnRow(cell.column, cell.row);
        const auto shown = recordTipsHandleWithTile.find(encode);
        if (shown != recordTipsHandleWithTile.end() && shown->second) continue;
        const auto& tile = level->_tiles(cell.column, cell.row);
        if (!tile) continue;
        // A line made up of nothing but its end cell has no flow to show.
        if (line.size() == 1 && tile->IsEndPosInLine) continue;
        const auto& belong = tile->getBelongLineIndexList();
        // A cell shared by several lines is shown by the longest of them.
        if (belong.size() > 1 && static_cast<int32_t>(line.size()) < getMaxCountInLine(belong)) continue;
        const auto& items = level->_items(cell.column, cell.row);
        auto pieces = level->getPiecesWithPos(cell.column, cell.row);
        // Drops only the local pointer: the tile is still posted, but without a piece that is busy
        // or lies under a top item.
        if (pieces && (!pieces->isMatchStateNone() || (items && items->isHaveTopOrderItem()))) pieces.reset();
        recordTipsHandleWithTile.insert_or_assign(encode, true);
        // One message object is refilled for each cell, so a receiver that keeps the pointer would
        // later see another cell's data.
        const auto& msg = ObjectCache::INS()._MsgMoveLineTipsInfo;
        msg->matchTile = tile;
        msg->pieces = std::move(pieces);
        MsgDispatch::getInstance().postMsg(Msg_MoveLineTipsInfo, msg);
    }
}

// The first run builds the list of encoded cells; later runs reuse it and only set the marks back
// to false.
void MoveLineTipsControl::initTileTipsRecord() {
    if (!recordTileEncodePos.empty()) {
        for (const int32_t encode : recordTileEncodePos) recordTipsHandleWithTile.insert_or_assign(encode, false);
        return;
    }
    for (int32_t c = MatchDataPool::S_StartColumn; c <= MatchDataPool::S_EndColumn; ++c) {
        for (int32_t r = MatchDataPool::S_StartRow; r <= MatchDataPool::S_EndRow; ++r) {
            const int32_t encode = MatchDataPool::getEncodeColumnRow(c, r);
            recordTipsHandleWithTile.insert_or_assign(encode, false);
            recordTileEncodePos.push_back(encode);
        }
    }
}

void MoveLineTipsControl::getMaxTileCountInMoveLine() {
    // Once a length above zero is found it is kept, so lines that change later do not alter the
    // number of steps.
    if (maxTileCountInMoveLine > 0) return;
    for (const auto& line : level->totalMoveLineList)
        maxTileCountInMoveLine = std::max(maxTileCountInMoveLine, static_cast<int32_t>(line.size()));
}

// Gives 0 when no index is usable, and the caller then lets its line show the cell.
int32_t MoveLineTipsControl::getMaxCountInLine(const std::vector<int32_t>& lineIndexList) const {
    const auto& lines = level->totalMoveLineList;
    int32_t longest = 0;
    for (const int32_t index : lineIndexList) {
        if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) continue;
        longest = std::max(longest, static_cast<int32_t>(lines[static_cast<std::size_t>(index)].size()));
    }
    return longest;
}

}  // namespace MatchThree
