/*
 * Turns a list of cells just hit into hits on the cells beside them, once for ordinary chains and
 * once for effects. Both paths first gather the neighbour cells into a list with one entry per
 * cell, then visit each entry and look at the cell from the top down: top element, middle element,
 * piece. The first layer that blocks or takes the hit ends the visit. Hits are handed to
 * MatchControl, which must exist by then, and the board is read through the shared level data.
 */
#include "engine/turn/EliminateChainRoundControl.h"

#include <algorithm>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/MatchUUIDCreator.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/turn/MatchControl.h"

namespace MatchThree {

namespace {

// Top elements that let a neighbour hit through to what lies beneath.
bool letsNeighbourHitThrough(const ItemBase& top) {
    const MyElement type = top.ElementType();
    return type == Ele_Vine || type == Ele_Marshmallow_Net || type == Ele_IceBox;
}

// The piece types that react to a chain beside them whatever the chain's own piece type, since
// that type is not asked here.
bool isRoundHitPiecesType(PiecesType type) {
    return type == PiecesType_Liquorice || type == PiecesType_Shell || type == PiecesType_Coin;
}

}  // namespace

// ---------------------------------------------------------------- beside a chain

void EliminateChainRoundControl::handleChainRoundEliminate(const std::vector<CreateRoundMatch>& createRoundMatchList) {
    auto handleList = handleScratch.borrow();
    getHandleRoundMatchWithCreate(createRoundMatchList, *handleList);
    // One id is drawn per call, so the hits around all the cells in the list carry the same
    // matchUUID.
    const uint64_t matchID = MatchUUIDCreator::getInstance().getUUID();
    for (const auto& entry : *handleList) fixedPosHappenChainRoundEliminate(entry, matchID);
}

// Appends to the output list without clearing it, and cells already in that list count as taken.
// Each new entry keeps the piece type of the created cell that reached it first. For example, if
// (2,2) and (3,3) both list (3,2) as a neighbour, (3,2) gets one entry with the type from (2,2).
void EliminateChainRoundControl::getHandleRoundMatchWithCreate(const std::vector<CreateRoundMatch>& createRoundMatchList,
                                                               std::vector<HandleRoundMatch>& handleRoundMatchList) {
    auto neighbours = neighbourScratch.borrow();
    for (const auto& created : createRoundMatchList) {
        neighbours->clear();
        level->getSingleRoundPos(created.coordinate, *neighbours, level->ExistFenceThisRound);
        for (const auto& pos : *neighbours) {
            // Cells of the chain itself are left out, so a chain piece takes no neighbour hit from
            // the piece next to it.
            if (checkRoundMatchContainPos(createRoundMatchList, pos) || checkRoundMatchContainPos(handleRoundMatchList, pos))
                continue;
            HandleRoundMatch entry(pos.column, pos.row);
            entry.matchType = MatchType_NormalRound;
            entry.piecesType = created.piecesType;
            handleRoundMatchList.push_back(entry);
        }
    }
}

// Returns the block that decided the outcome, whether or not it was hit, so a non-null result does
// not mean a hit landed. Null means the cell is outside the match zone, under a curtain, or holds
// nothing.
std::shared_ptr<BlockBase> EliminateChainRoundControl::fixedPosHappenChainRoundEliminate(const HandleRoundMatch& handleRound,
                                                                                        uint64_t matchID) {
    const int32_t column = handleRound.coordinate.column;
    const int32_t row = handleRound.coordinate.row;
    if (!level->isMatchZoneColumnRow(column, row, true) || level->isUnderCurtain(column, row)) return nullptr;
    MatchControl* control = MatchControl::getInstance();
    // Made only for a hit that lands: most neighbours take none.
    const auto hitInfo = [&] {
        // A new object for each hit, because the middle element's branch writes its own piece type
        // into it.
        auto info = std::make_shared<MatchInfoDef>(MatchType_NormalRound, MatchWay_Normal);
        info->matchUUID = matchID;
        return info;
    };
    const auto& cell = level->_items(column, row);
    const auto& top = cell->getTopOrderItem();
    if (top) {
        if (top->itemNeedPiecesRoundMatch(handleRound.piecesType)) {
            control->itemIntoMatchStart(top, hitInfo());
            return top;
        }
        // This element starts no match here: it is told of the hit by a message carrying its id,
        // and it still shields what lies beneath.
        if (top->ElementType() == Ele_Fly) {
            MsgDispatch::getInstance().postMsg(Msg_ItemFlyParry, std::make_shared<MsgBase>(Msg_ItemFlyParry, top->ObjUUID()));
            return top;
        }
        if (!letsNeighbourHitThrough(*top)) return top;
    }
    // Beneath a top element that lets the hit through, the hit lands on that top element.
    if (const auto& middle = cell->getPiecesOrderItem()) {
        // A middle element that does not react also stops the hit, so the piece under it is not
        // reached.
        if (!middle->itemNeedPiecesRoundMatch(handleRound.piecesType)) return middle;
        auto info = hitInfo();
        info->matchPiecesType = handleRound.piecesType;
        control->itemIntoMatchStart(top ? top : middle, info);
        return middle;
    }
    const auto pieces = level->getPiecesWithPos(column, row);
    if (pieces && isPiecesByChainRoundEliminate(pieces)) {
        // The piece decides whether the hit counts, but a top element over it takes the hit in its
        // place and the piece is left alone this time.
        if (top)
            control->itemIntoMatchStart(top, hitInfo());
        else
            control->tryMakePiecesMatch(pieces, hitInfo());
    }
    return pieces;
}

bool EliminateChainRoundControl::checkRoundMatchContainPos(const std::vector<CreateRoundMatch>& list,
                                                           const CoordinateInt& pos) {
    return std::any_of(list.begin(), list.end(), [&](const CreateRoundMatch& e) { return e.coordinate == pos; });
}

bool EliminateChainRoundControl::checkRoundMatchContainPos(const std::vector<HandleRoundMatch>& list,
                                                           const CoordinateInt& pos) {
    return std::any_of(list.begin(), list.end(), [&](const HandleRoundMatch& e) { return e.coordinate == pos; });
}

// A piece in the middle of a swap is passed over, even when its type would react.
bool EliminateChainRoundControl::isPiecesByChainRoundEliminate(const std::shared_ptr<Pieces>& pieces) {
    return pieces && isRoundHitPiecesType(pieces->PiecesType) && !pieces->BeInSwapping;
}

// ---------------------------------------------------------------- beside an effect hit

void EliminateEffectRoundControl::applyRecords(std::vector<EffectRoundRecord>& effectRoundRecordList) {
    const MatchControl* control = MatchControl::getInstance();
    auto borrowed = entryScratch.borrow();
    std::vector<EffectRoundRecord>& entries = *borrowed;
    for (const auto& record : effectRoundRecordList) {
        tempCoordinateList.clear();
        const CoordinateInt origin(record.column, record.row);
        const bool fences = level->ExistFenceThisRound;
        // A horizontal record spreads up and down and a vertical one left and right, so the hit
        // goes out sideways from the line and not along it. Other match types use the full round
        // of neighbours.
        if (record.matchType == MatchType_Horizontal)
            level->getSingleTopDownPos(origin, tempCoordinateList, fences);
        else if (record.matchType == MatchType_Vertical)
            level->getSingleLeftRightPos(origin, tempCoordinateList, fences);
        else
            level->getSingleRoundPos(origin, tempCoordinateList, fences);
        for (const auto& pos : tempCoordinateList) {
            // Cells tagged as already hit by an effect are skipped, so they do not take a
            // neighbour hit on top of the direct one.
            if (!level->isMatchZoneColumnRow(pos.column, pos.row, true) || level->isUnderCurtain(pos.column, pos.row) ||
                !level->_tiles(pos.column, pos.row) ||
                control->getCBMatchTagExist(pos.column, pos.row, CBMatchTag_HadEffectMatch))
                continue;
            auto existing = std::find_if(entries.begin(), entries.end(), [&](const EffectRoundRecord& e) {
                return e.column == pos.column && e.row == pos.row;
            });
            // The first record to reach a cell sets its entry, except that a colour record
            // overwrites whatever is there. With a horizontal record followed by a colour one on
            // the same cell, the entry ends as colour with the colour record's piece type; in the
            // reverse order the horizontal one changes nothing. Of two colour records, the later
            // one wins.
            if (existing == entries.end()) {
                entries.emplace_back(pos.column, pos.row, record.matchType, record.piecesType);
            } else if (record.matchType == MatchType_Color) {
                existing->matchType = record.matchType;
                existing->piecesType = record.piecesType;
            }
        }
    }
    // Hits start after all records are merged, so the choice of cells above does not depend on
    // what these hits change on the board.
    for (const auto& entry : entries) {
        // With the setting off, elements and pieces are asked with MatchType_None and cannot tell
        // which kind of effect was beside them; the piece type is still passed on.
        const MatchTypeEnum matchType = MatchConfig::Cof_EnhanceColourEffectRoundMatch ? entry.matchType : MatchType_None;
        fixedPosHappenEffectRoundEliminate(entry.column, entry.row, matchType, entry.piecesType);
    }
    effectRoundRecordList.clear();
}

// Follows the same order of layers and the same meaning of the returned block as the chain
// version, but each layer is asked about the effect's match type.
std::shared_ptr<BlockBase> EliminateEffectRoundControl::fixedPosHappenEffectRoundEliminate(int32_t column, int32_t row,
                                                                                          MatchTypeEnum matchType,
                                                                                          PiecesType piecesType) {
    if (!level->isMatchZoneColumnRow(column, row, true) || level->isUnderCurtain(column, row)) return nullptr;
    MatchControl* control = MatchControl::getInstance();
    // Made only for a hit that lands.
    const auto hitInfo = [&] {
        auto info = std::make_shared<MatchInfoDef>(MatchType_EffectRound, MatchWay_Normal);
        info->matchPiecesType = piecesType;
        return info;
    };
    const auto& cell = level->_items(column, row);
    const auto& top = cell->getTopOrderItem();
    if (top) {
        if (top->itemNeedEffectRoundMatch(matchType, piecesType)) {
            control->itemIntoMatchStart(top, hitInfo());
            return top;
        }
        if (!letsNeighbourHitThrough(*top)) return top;
    }
    if (const auto& middle = cell->getPiecesOrderItem()) {
        if (!middle->itemNeedEffectRoundMatch(matchType, piecesType)) return middle;
        // The middle element decides whether the hit counts, while a top element above it, if
        // there is one, receives it.
        control->itemIntoMatchStart(top ? top : middle, hitInfo());
        return middle;
    }
    const auto pieces = level->getPiecesWithPos(column, row);
    if (pieces && pieces->needEffectRoundMatch(matchType)) control->tryMakePiecesMatch(pieces, hitInfo());
    return pieces;
}

}  // namespace MatchThree
