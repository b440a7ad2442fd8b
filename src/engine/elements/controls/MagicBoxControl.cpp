/*
 * Picks the cells that a magic box hits and strikes them. Targets are gathered in stages, each
 * entered only while some are missing: the level's priority elements, random cells with a settled
 * piece or an element to hit, falling pieces, and finally cells not yet chosen by this strike.
 * Each chosen cell is marked on the board, and the stages before the last skip marked cells, which
 * also keeps several boxes striking in one frame apart. The finished list goes to the strike first
 * and then to the message.
 */
#include "engine/elements/controls/MagicBoxControl.h"

#include <algorithm>

#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/elements/kinds/ItemMagicBox.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/controls/ControlLinks.h"
#include "engine/elements/controls/RotatingScan.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/OrderedMap.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

bool MagicBoxControl::isFreeTarget(int32_t column, int32_t row) const {
    return !level->getExistStateAtColumnRow(column, row, ChessBoardState_SingleMatch) &&
           level->isMatchZoneColumnRow(column, row, true) && level->isMatchValidAtColumnRow(column, row);
}

void MagicBoxControl::take(TargetList& targets, const CoordinateInt& cell, uint64_t id) {
    // The mark keeps this and any other box of the frame off the cell.
    level->increaseStateAtColumnRow(cell.column, cell.row, ChessBoardState_SingleMatch, 1);
    targets.emplace_back(cell, id);
}

// For a fly or an ice box the id is that of the piece attached to it, not its own. Without an
// attached piece, or for other elements that are not pieces, it is 0 and the strike aims at the
// cell.
uint64_t MagicBoxControl::targetIdOf(const BlockBase& object) {
    if (const auto* fly = dynamic_cast<const ItemFly*>(&object)) return fly->AttachPieces ? fly->AttachPieces->ObjUUID() : 0;
    if (const auto* box = dynamic_cast<const ItemIceBox*>(&object))
        return box->AttachPieces ? box->AttachPieces->ObjUUID() : 0;
    if (object.BlockType == Block_Pieces) return object.ObjUUID();
    return 0;
}

MagicBoxControl::TargetList MagicBoxControl::chooseTargets() {
    // Clamped before the cast: a setting of -1 would otherwise become a huge unsigned count
    // instead of 0.
    const auto wanted = static_cast<std::size_t>(std::max(0, level->MagicboxMatchNum));
    TargetList targets;
    auto missing = [&] { return targets.size() < wanted; };

    // Priority groups in the order their numbers are first met.
    OrderedMap<int32_t, std::vector<std::shared_ptr<BlockBase>>> groups;
    // Kinds with the same priority number share a group, and the number's size does not matter.
    // The entries (A, 5), (B, 2), (C, 5) give a first group with A and C and a second with B.
    for (const auto& [kind, priority] : level->magicboxMatchPriorityList) {
        auto& group = groups[priority];
        const auto& record = elementRecord(*level, kind);
        group.insert(group.end(), record.begin(), record.end());
    }
    for (const auto& [priority, group] : groups) {
        while (missing() && !group.empty()) {
            // Each hit marks its cell, so the next scan of the same group refuses it; the loop
            // ends when the group has no free cell left or enough targets are found.
            const auto found = rotatingScan(group.size(), [&](std::size_t i) {
                return isFreeTarget(group[i]->Column, group[i]->Row);
            });
            if (!found) break;
            const auto& object = *group[*found];
            take(targets, CoordinateInt(object.Column, object.Row), targetIdOf(object));
        }
    }
    if (!missing()) return targets;

    // Marked cells are kept in this list on purpose: the random stage filters them itself, while
    // the last resort may use them again.
    std::vector<CoordinateInt> candidates;
    for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn; ++column) {
        for (int32_t row = MatchDataPool::MZ_StartRow; row <= MatchDataPool::MZ_EndRow; ++row) {
            if (cellTile(*level, column, row) && level->isMatchZoneColumnRow(column, row, true) &&
                level->isMatchValidAtColumnRow(column, row))
                candidates.emplace_back(column, row);
        }
    }
    auto holdsMagicBox = [&](const CoordinateInt& cell) {
        const MatchItem* items = cellItems(*level, cell.column, cell.row);
        return items && items->isHaveFixedItem(Ele_MagicBox);
    };

    // Random cells: an element an effect hits on an empty cell, or an idle, settled piece.
    std::vector<std::shared_ptr<Pieces>> droppingPieces;
    while (missing()) {
        const auto found = rotatingScan(candidates.size(), [&](std::size_t i) {
            const CoordinateInt& cell = candidates[i];
            if (!isFreeTarget(cell.column, cell.row)) return false;
            const auto pieces = level->getPiecesWithPos(cell.column, cell.row);
            if (!pieces) {
                // A cell without a piece counts only if it holds something an effect can match,
                // and never if a magic box stands there.
                const MatchItem* items = cellItems(*level, cell.column, cell.row);
                if (!items || !items->isHaveNeedEffectMatchItem() || holdsMagicBox(cell)) return false;
                take(targets, cell, 0);
                return true;
            }
            if (pieces->MatchState != MatchState_None) return false;
            // Falling pieces are put aside for the next stage. Repeated scans can add the same
            // piece more than once, but the mark on its cell prevents a second choice.
            if (!pieces->isDropStateNone()) {
                droppingPieces.push_back(pieces);
                return false;
            }
            take(targets, cell, pieces->ObjUUID());
            return true;
        });
        if (!found) break;
    }

    // Pieces still falling, at the cell they are in now.
    while (missing() && !droppingPieces.empty()) {
        const auto found = rotatingScan(droppingPieces.size(), [&](std::size_t i) {
            return isFreeTarget(droppingPieces[i]->Column, droppingPieces[i]->Row);
        });
        if (!found) break;
        const auto& pieces = *droppingPieces[*found];
        take(targets, CoordinateInt(pieces.Column, pieces.Row), pieces.ObjUUID());
    }

    // Last resort: any cell not yet chosen and without a magic box.
    while (missing()) {
        const auto found = rotatingScan(candidates.size(), [&](std::size_t i) {
            const CoordinateInt& cell = candidates[i];
            // Only this strike's own targets are excluded here, so a cell marked by another box
            // can be hit again. If 5 targets are wanted and just 3 cells qualify in all, the list
            // ends with 3.
            const bool chosen = std::any_of(targets.begin(), targets.end(),
                                            [&](const auto& target) { return target.first == cell; });
            return !chosen && !holdsMagicBox(cell);
        });
        if (!found) break;
        take(targets, candidates[*found], 0);
    }
    return targets;
}

void MagicBoxControl::strikeMatch(const std::shared_ptr<ItemMagicBox>& magicBox) {
    auto targets = chooseTargets();
    ControlLinks::strikeMagicBoxTargets(targets);
    MsgDispatch::getInstance().postMsg(Msg_MagicBoxStrikeMatch, std::make_shared<MsgStrikeMatchMagicBox>(magicBox, targets));
}

}  // namespace MatchThree
