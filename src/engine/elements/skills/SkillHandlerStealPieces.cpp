/*
 * Runs three skills that set the player back: one marks pieces that unmet missions still need, one
 * takes jam off the board together with its mission progress, and one moves collectables by
 * swapping them. Each skillHandle asks SkillHandlerBase first and changes nothing on false. The
 * first two hand their selection over in lists owned by the message, while the swap skill works in
 * member lists and copies the result into its message. The order around the post matters: jam
 * leaves its stack after it, but swaps are performed before it.
 */
#include "engine/elements/skills/SkillHandlerStealPieces.h"

#include <algorithm>
#include <utility>

#include "engine/elements/kinds/ItemJam.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/skills/SkillBoardScan.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/messages/SkillMessages.h"
#include "engine/turn/MissionControl.h"

namespace MatchThree {

namespace {

bool isCollectable(const Pieces& pieces) {
    return pieces.PiecesType == PiecesType_CollectA || pieces.PiecesType == PiecesType_CollectB;
}

// A cell without a stack counts as forbidden, so callers need no separate test for it.
bool forbidsSwap(MatchDataPool& level, const CoordinateInt& cell) {
    const MatchItem* stack = cellItems(level, cell.column, cell.row);
    return !stack || stack->isHaveForbidPiecesSwap();
}

}  // namespace

// ---------------------------------------------------------------- steal

std::shared_ptr<Pieces> SkillHandlerStealPieces::randomEnablePieces(std::vector<std::shared_ptr<Pieces>>& forChoiceList) {
    // Taken slots turn null and the list keeps its length, so the index drawn must point to a slot
    // still filled; a null result ends the loop in stealPieces.
    const int32_t index = randomGetPieces(forChoiceList);
    return index < 0 ? nullptr : std::exchange(forChoiceList[static_cast<std::size_t>(index)], nullptr);
}

// First gathers the piece types that unfinished missions need, then the pieces of those types on
// the board, and finally draws up to maxAffectCount of them. With every mission met, the list
// stays empty.
void SkillHandlerStealPieces::stealPieces(std::vector<std::shared_ptr<Pieces>>& stealPiecesList) {
    std::vector<PiecesType> needed;
    for (const auto& [mission, target] : level->missionTargetList) {
        const int32_t* progress = level->missionProgressList.get(mission);
        // A mission with no recorded progress counts as 0. At 10 of 10 it is finished and its
        // pieces are not wanted; at 9 of 10 they are.
        if ((progress ? *progress : 0) >= target) continue;
        const PiecesType type = MissionControl::getPiecesTypeWithMissionType(mission);
        // Missions that map to no piece type are passed over, and a type wanted by two missions is
        // listed once.
        if (type != PiecesType_None && std::find(needed.begin(), needed.end(), type) == needed.end()) needed.push_back(type);
    }
    if (needed.empty()) return;
    std::vector<std::shared_ptr<Pieces>> candidates;
    for (int32_t row = MatchDataPool::MZ_EndRow; row >= MatchDataPool::MZ_StartRow; --row) {
        for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn; ++column) {
            auto pieces = level->getPiecesWithPos(column, row);
            if (!pieces || std::find(needed.begin(), needed.end(), pieces->PiecesType) == needed.end()) continue;
            const MatchItem* stack = cellItems(*level, column, row);
            // A piece under a top-order item is out of reach. A cell with no stack at all is
            // accepted here, unlike in the swap test above.
            if (stack && stack->isHaveTopOrderItem()) continue;
            candidates.push_back(std::move(pieces));
        }
    }
    while (static_cast<int32_t>(stealPiecesList.size()) < maxAffectCount) {
        auto pieces = randomEnablePieces(candidates);
        if (!pieces) break;
        stealPiecesList.push_back(std::move(pieces));
    }
    // The match rules delete them next frame, without score or mission credit.
    for (const auto& pieces : stealPiecesList) {
        pieces->MatchState = MatchState_MatchOver;
        pieces->OverToDeleteTime = 0.0f;
    }
}

bool SkillHandlerStealPieces::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillStealPieces>();
    stealPieces(message->stealPiecesList);
    postLaunch(Msg_SkillStealPieces, message, message->stealPiecesList, MatchConfig::Cof_Time_Skill_StealPieces, needTime);
    return true;
}

// ---------------------------------------------------------------- jam wipe-off

void SkillHandlerJam::collectBlockJam(const CoordinateInt& anchor, std::vector<std::shared_ptr<ItemJam>>& jamList) {
    // The caller reuses one list for block after block, so leftovers of the previous block would
    // distort the count.
    jamList.clear();
    // The block reaches one column up and one row down in number from the anchor: anchor (3, 4)
    // covers (3, 4), (3, 3), (4, 4) and (4, 3).
    const CoordinateInt block[] = {anchor,
                                   {anchor.column, anchor.row - 1},
                                   {anchor.column + 1, anchor.row},
                                   {anchor.column + 1, anchor.row - 1}};
    for (const auto& cell : block) {
        const MatchItem* stack = cellItems(*level, cell.column, cell.row);
        if (!stack) continue;
        if (auto jam = std::dynamic_pointer_cast<ItemJam>(stack->getFixedTypeItem(Ele_Jam))) jamList.push_back(std::move(jam));
    }
}

void SkillHandlerJam::jamWipeOff(std::vector<std::shared_ptr<ItemJam>>& jamWipeOffList, MatchVec2& centerPos) {
    const int32_t* progress = level->missionProgressList.get(Mission_Jam);
    // With progress below 2 no block could be taken and still leave one jam counted, so the skill
    // does nothing.
    if (!progress || *progress < 2) return;
    // A block must hold at least one jam but fewer than the progress, so the count never drops to
    // 0. At progress 3, blocks with 1 or 2 jams qualify and those with 3 or 4 do not.
    const auto qualifies = [limit = *progress](std::size_t found) { return found >= 1 && found < static_cast<std::size_t>(limit); };
    std::vector<CoordinateInt> anchors;
    // The last column is left out because a block also takes the column after its anchor, and rows
    // start at 1 because it takes the row before.
    for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn - 1; ++column)
        for (int32_t row = 1; row <= MatchDataPool::MZ_EndRow; ++row) anchors.emplace_back(column, row);
    // Only when some block qualifies are blocks drawn; otherwise nothing is drawn at all.
    const auto firstQualifying = std::find_if(anchors.begin(), anchors.end(), [&](const CoordinateInt& anchor) {
        collectBlockJam(anchor, jamWipeOffList);
        return qualifies(jamWipeOffList.size());
    });
    // The search used this list as scratch space. Without the clearing, a search that found no
    // block would return the jams of the last one it looked at.
    jamWipeOffList.clear();
    if (firstQualifying == anchors.end()) return;
    // The first qualifying block is the fallback, so a launch still has a target if none of the
    // limited number of random draws hits a qualifying one.
    CoordinateInt chosen = *firstQualifying;
    for (int32_t draw = 0; draw < MaxBlockDraws; ++draw) {
        const CoordinateInt& anchor = anchors[static_cast<std::size_t>(randomGetPos(anchors))];
        collectBlockJam(anchor, jamWipeOffList);
        if (qualifies(jamWipeOffList.size())) {
            chosen = anchor;
            break;
        }
    }
    // Collected once more because, after unsuccessful draws, the list holds the last rejected
    // block and not the fallback.
    collectBlockJam(chosen, jamWipeOffList);
    // Derived from the anchor cell. On the early returns the position stays at the (0, 0) that
    // skillHandle set.
    centerPos = level->pointForColumnRow(chosen.column, chosen.row);
}

bool SkillHandlerJam::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillJamWipeOff>();
    message->centerPos = MatchVec2(0.0f, 0.0f);
    jamWipeOff(message->jamWipeOffList, message->centerPos);
    // Takes back one point of progress for each jam chosen: progress 5 with a block of four
    // becomes 1. The limit checked in jamWipeOff keeps the result at 1 or more.
    if (int32_t* progress = level->missionProgressList.get(Mission_Jam); progress && !message->jamWipeOffList.empty())
        *progress -= static_cast<int32_t>(message->jamWipeOffList.size());
    postLaunch(Msg_SkillJamWipeOffHandle, message, message->jamWipeOffList, MatchConfig::Cof_Time_Skill_WipeOffJam, needTime);
    // Removal waits until the message is posted; each jam is found again through its own column
    // and row.
    for (const auto& jam : message->jamWipeOffList)
        if (MatchItem* stack = cellItems(*level, jam->Column, jam->Row)) stack->removeItem(jam);
    return true;
}

// ---------------------------------------------------------------- collectable swap

bool SkillHandlerSwapCollection::isSwapTarget(const CoordinateInt& cell) {
    const auto pieces = level->getPiecesWithPos(cell.column, cell.row);
    return pieces && !isCollectable(*pieces) && !forbidsSwap(*level, cell);
}

// Leaves at most one planned swap for each collectable, although several move lines may offer a
// target.
void SkillHandlerSwapCollection::chooseSwapTargets(const std::shared_ptr<Pieces>& collectable) {
    moveLineList.clear();
    level->findSourceMoveLine(collectable->Column, collectable->Row, moveLineList);
    for (const auto& line : moveLineList) {
        // The distance is an index into the line: a line of three cells accepts 0, 1 or 2, and
        // shorter lines are passed over.
        if (distance < 0 || static_cast<std::size_t>(distance) >= line.size()) continue;
        const CoordinateInt target = line[static_cast<std::size_t>(distance)];
        if (!isSwapTarget(target)) continue;
        const auto earlier = std::find_if(swapCollecttionList.begin(), swapCollecttionList.end(),
                                          [&](const SwapPiecesInfo& info) { return info.piecesAID == collectable->ObjUUID(); });
        if (earlier != swapCollecttionList.end()) {
            // A later target replaces the earlier one on a draw of 1 to 50, otherwise the earlier
            // stays. With even draws, three valid targets end up at about 1/4, 1/4 and 1/2, so
            // later lines are favoured.
            if (MatchDataPool::RandomInt(1, 100) > 50) continue;
            swapCollecttionList.erase(earlier);
        }
        SwapPiecesInfo info;
        info.piecesAID = collectable->ObjUUID();
        // The lookup can be used without a null test because isSwapTarget has just found a piece
        // in this cell.
        info.piecesBID = level->getPiecesWithPos(target.column, target.row)->ObjUUID();
        info.piecesAPos = CoordinateInt(collectable->Column, collectable->Row);
        info.piecesBPos = target;
        swapCollecttionList.push_back(info);
    }
}

void SkillHandlerSwapCollection::swapCollecttion() {
    swapCollecttionList.clear();
    enableSwapCollectPiecesList.clear();
    forEachMatchZoneCell([this](int32_t column, int32_t row) {
        auto pieces = level->getPiecesWithPos(column, row);
        // Collectables already caught up in a match, or standing where swapping is forbidden, are
        // not moved.
        if (pieces && isCollectable(*pieces) && pieces->isMatchStateNone() && !forbidsSwap(*level, {column, row}))
            enableSwapCollectPiecesList.push_back(std::move(pieces));
    });
    for (const auto& collectable : enableSwapCollectPiecesList) chooseSwapTargets(collectable);
    // A count below 0 allows no swap rather than looping for ever.
    const auto keep = static_cast<std::size_t>(std::max(maxAffectCount, 0));
    // Surplus swaps are dropped at random, so five planned and two allowed means three removals.
    // The loop condition keeps the list non-empty, so the range of the draw is valid.
    while (swapCollecttionList.size() > keep)
        swapCollecttionList.erase(swapCollecttionList.begin() +
                                  MatchDataPool::RandomInt(0, static_cast<int32_t>(swapCollecttionList.size()) - 1));
    // Swaps start only after the whole plan is final. Pieces are fetched again by position, so
    // each swap acts on what the two cells hold at that moment.
    for (const auto& info : swapCollecttionList) {
        const auto piecesA = level->getPiecesWithPos(info.piecesAPos.column, info.piecesAPos.row);
        const auto piecesB = level->getPiecesWithPos(info.piecesBPos.column, info.piecesBPos.row);
        if (piecesA && piecesB) level->performSwap(piecesA, piecesB);
    }
}

bool SkillHandlerSwapCollection::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    swapCollecttion();
    const auto message = std::make_shared<MsgSkillCollectionSwap>();
    // The entries were recorded before the swaps, so the message gives the positions the pieces
    // moved from. It holds its own copy, which the clearing below does not touch.
    message->swapPiecesInfoList = swapCollecttionList;
    postLaunch(Msg_SkillCollectionSwap, message, message->swapPiecesInfoList, MatchConfig::Cof_Time_Skill_CollectionSwap,
               needTime);
    swapCollecttionList.clear();
    return true;
}

}  // namespace MatchThree
