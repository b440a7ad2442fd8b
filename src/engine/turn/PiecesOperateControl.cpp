/*
 * Takes a swap from request to outcome. trySwapPieces checks the request, exchanges the two cells
 * at once and queues a MatchSwap; update counts its wait down, and handleSwapPieces then either
 * commits it or exchanges the cells back and waits a second time. swapStep carries that state: 0
 * for the first wait, 1 for the wait after a swap back, -1 for finished and due to leave
 * inSwappingList. While queued, a swap holds ForbidFill on both cells and BeInSwapping on its
 * pieces, and finishSwap gives both back. A tap on a special skips the queue and goes straight to
 * MatchControl.
 */
#include "engine/turn/PiecesOperateControl.h"

#include <algorithm>

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchSwap.h"

namespace MatchThree {

namespace {

using PiecesPtr = std::shared_ptr<Pieces>;

bool isColourBomb(const PiecesPtr& p) { return p && p->getEffectType() == PiecesEffect_Color; }
bool isPlain(const PiecesPtr& p) { return p && p->isCouldNormalMatchType(); }
// Relies on the order of the effect enum: each value from PiecesEffect_Fish through
// PiecesEffect_Color counts, colour bombs included, so a value inserted between the two joins in.
bool carriesFishToColor(const PiecesPtr& p) {
    return p && p->getEffectType() >= PiecesEffect_Fish && p->getEffectType() <= PiecesEffect_Color;
}

void postWillChange() {
    MsgDispatch::getInstance().postMsg(Msg_ChessBoardWillChange, std::make_shared<MsgBase>(Msg_ChessBoardWillChange));
}

bool allMissionsComplete() {
    auto director = GameDirector::getInstanceIfExists();
    return director && director->checkAllMissionComplete();
}

}  // namespace

PiecesOperateControl::PiecesOperateControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) {
    restWhileUnrecorded({});
    using D = MatchDefine;
    // Each triple goes round one 2x2 square that has the cell as a corner, so the four triples
    // cover the four squares the cell can belong to.
    checkSquareMatchOffsetList = {{
        {D::CoorDirection_Right, D::CoorDirection_BottomRight, D::CoorDirection_Bottom},
        {D::CoorDirection_Bottom, D::CoorDirection_BottomLeft, D::CoorDirection_Left},
        {D::CoorDirection_Left, D::CoorDirection_TopLeft, D::CoorDirection_Top},
        {D::CoorDirection_Top, D::CoorDirection_TopRight, D::CoorDirection_Right},
    }};
}

// Setting 1 allows one swap at a time and only while waiting; 2 also allows swaps during matching,
// with others in flight; other values set no gate. Without a director the state is GameState_None,
// which settings 1 and 2 refuse.
bool PiecesOperateControl::isCurrrentSwapPiecesEnable() const {
    const auto director = GameDirector::getInstanceIfExists();
    const GameState state = director ? director->MatchState() : GameState_None;
    switch (MatchConfig::Cof_SwapInMatching) {
        case 1: return state == GameState_WaitSwap && inSwappingList.empty();
        case 2: return state == GameState_WaitSwap || state == GameState_Matching;
        default: return true;
    }
}

// A queued swap counts as a step already spoken for. With RemainStep at 2, one queued swap leaves
// room (1 < 2) and two do not (2 < 2).
bool PiecesOperateControl::stepsLeftForAnotherSwap() const {
    if (level->MissionLimitType != MissionLimit_Step) return true;
    const int32_t remain = level->RemainStep;
    return remain > 0 && static_cast<int32_t>(inSwappingList.size()) < remain;
}

// ---------------------------------------------------------------- a swap request

bool PiecesOperateControl::trySwapPieces(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow,
                                         bool forceSwap) {
    // Refusals up to piece A return without a message. From the target cell onward they gather in
    // obstructed and are announced with the piece and the direction of the attempt.
    if (!isCurrrentSwapPiecesEnable() || level->isGlobalSwapLocked() || allMissionsComplete()) return false;
    if (!MatchDataPool::checkTwoPosAdjacent(fromColumn, fromRow, toColumn, toRow)) return false;
    if (!level->isValidColumnRow(fromColumn, fromRow)) return false;
    const PiecesPtr piecesA = level->getPiecesWithPos(fromColumn, fromRow);
    if (!level->isPiecesCouldSwap(piecesA)) return false;
    // An off-board target gets a null piece instead of an early return, so the request goes on to
    // the obstruction tests.
    const PiecesPtr piecesB = level->isValidColumnRow(toColumn, toRow) ? level->getPiecesWithPos(toColumn, toRow) : nullptr;
    const CoordinateInt direction(toColumn - fromColumn, toRow - fromRow);

    // The zone test stands first so that _tiles here, and _items below, are read only for a target
    // that passed it.
    bool obstructed = !level->isMatchZoneColumnRow(toColumn, toRow, true) || level->isUnderCurtain(toColumn, toRow) ||
                      !level->_tiles(toColumn, toRow);
    if (!obstructed) {
        // With the setting on, an unforced swap may move into a cell without a piece unless a top
        // or pieces order item occupies it. A forced swap has to pass isPiecesCouldSwap even then.
        if (MatchConfig::Cof_SwapWithEmptyPosEnable && !forceSwap && !piecesB) {
            const auto& cell = level->_items(toColumn, toRow);
            obstructed = cell && (cell->isHaveTopOrderItem() || cell->isHavePiecesOrderItem());
        } else {
            obstructed = !level->isPiecesCouldSwap(piecesB);
        }
    }
    if (!obstructed && level->ExistFenceThisRound) obstructed = level->checkItemFenceExist(fromColumn, fromRow, direction);
    // Running out of steps or time is reported like a blocked cell, so the player's attempt still
    // gets an answer.
    if (!obstructed) obstructed = !stepsLeftForAnotherSwap();
    if (!obstructed && level->MissionLimitType == MissionLimit_Time) obstructed = level->RemainTime <= 0.0f;
    if (obstructed) {
        postWillChange();
        MsgDispatch::getInstance().postMsg(Msg_PiecesSwapBeObstruct, std::make_shared<MsgPiecesSwapBeObstruct>(piecesA, direction));
        return false;
    }

    auto swap = std::make_shared<MatchSwap>(piecesA, piecesB, fromColumn, fromRow, toColumn, toRow);
    swap->forceSwap = forceSwap;
    swap->swapWaitTime = forceSwap ? MatchConfig::Cof_ForceSwapTime : MatchConfig::Cof_SwapPiecesTime;
    swap->swapWithEmptyTile = piecesB == nullptr;
    setBeInSwapping(*swap, true);
    // Runs before the exchange, so the aimed type is reserved from the moment the swap is queued.
    // Forced swaps skip it, just as isSwapTriggerMatch skips special pairings for them.
    if (!forceSwap) processColorMatchReady(*swap);
    inSwappingList.push_back(swap);
    // Pairs with mayRest, which lets the control rest while the list is empty: the new entry needs
    // update to run again.
    wake();

    postWillChange();
    // The board changes now, not after the animation, so the match test at the end of the wait
    // reads the new layout.
    level->performSwap(*swap);
    // finishSwap lowers both states again, so every way out of the queue has to pass through it or
    // the cells stay closed to filling.
    level->increaseStateAtColumnRow(fromColumn, fromRow, ChessBoardState_ForbidFill);
    level->increaseStateAtColumnRow(toColumn, toRow, ChessBoardState_ForbidFill);
    auto msg = std::make_shared<MsgSwapPieces>(swap->PiecesA, swap->PiecesB, swap->posA, swap->posB);
    msg->forceSwap = forceSwap;
    msg->swapWithEmptyTile = swap->swapWithEmptyTile;
    msg->samePiecesType = swap->isSamePiecesType();
    MsgDispatch::getInstance().postMsg(Msg_SwapPieces, msg);
    return true;
}

// Reserves what a colour bomb will need while the swap is still running. Two bombs take the global
// swap lock, which makes trySwapPieces and taps refuse further input; a bomb with another suitable
// piece marks one type as aimed at and locks the pieces of that type.
void PiecesOperateControl::processColorMatchReady(MatchSwap& swap) {
    const PiecesPtr& a = swap.PiecesA;
    const PiecesPtr& b = swap.PiecesB;
    if (!a || !b) return;
    // The first swap to aim at a type marks it. A later one finds the mark and leaves its own aim
    // untouched, so two swaps do not claim the same type.
    const auto aimAt = [&](PiecesType type) {
        bool* aimed = level->normalPiecesTypeColorAim.get(type);
        if (aimed && *aimed) return;
        swap.colorPiecesAimPiecesType = type;
        level->normalPiecesTypeColorAim.insert_or_assign(type, true);
    };
    if (isColourBomb(a) && isColourBomb(b)) {
        level->increaseGlobalSwapLock();
        return;
    }
    const PiecesPtr other = isColourBomb(a) ? b : isColourBomb(b) ? a : nullptr;
    if (!other) return;
    if (other->isNormalEffectPieces()) {
        // A special of PiecesType_None offers no type to aim at, so MatchControl is asked to pick
        // one, and it may answer with none.
        if (other->PiecesType == PiecesType_None) {
            auto* control = MatchControl::getInstance();
            const PiecesType aim = control ? control->getColorAimPiecesType(true, true) : PiecesType_None;
            if (aim != PiecesType_None) aimAt(aim);
        } else {
            aimAt(other->PiecesType);
        }
    } else if (isPlain(other)) {
        aimAt(other->PiecesType);
    } else {
        return;
    }
    colorPiecesLockSwap(swap);
}

// Locks the aimed type across the match zone and records the ID of each piece that got a lock. It
// scans before the exchange and does not itself leave out the bomb's partner. Without a
// MatchControl no piece is locked.
void PiecesOperateControl::colorPiecesLockSwap(MatchSwap& swap) {
    if (swap.colorPiecesAimPiecesType == PiecesType_None) return;
    swap.colorPiecesAimLockSwapID.clear();
    const auto* control = MatchControl::getInstance();
    for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c) {
        for (int32_t r = MatchDataPool::MZ_StartRow; r <= MatchDataPool::MZ_EndRow; ++r) {
            const PiecesPtr pieces = level->getPiecesWithPos(c, r);
            if (!pieces || pieces->PiecesType != swap.colorPiecesAimPiecesType) continue;
            if (!control || !control->isPiecesCouldAimedByColorEffect(pieces)) continue;
            pieces->increaseSwapLock();
            swap.colorPiecesAimLockSwapID.push_back(pieces->ObjUUID());
        }
    }
}

// ---------------------------------------------------------------- swaps in flight

void PiecesOperateControl::update(float dTime) {
    // A committed swap may start another control's work, never a new swap of this list.
    for (std::size_t i = 0; i < inSwappingList.size(); ++i) {
        // The copied pointer keeps the swap alive while the handlers it sets off run.
        const auto swap = inSwappingList[i];
        swap->swapWaitTime -= dTime;
        if (swap->swapWaitTime <= 0.0f) handleSwapPieces(swap);
    }
    // Erasing after the loop keeps the indices steady. Until then a finished swap still counts in
    // inSwappingList, and so in the step check.
    std::erase_if(inSwappingList, [](const std::shared_ptr<MatchSwap>& swap) { return swap->swapStep == -1; });
}

void PiecesOperateControl::setBeInSwapping(MatchSwap& swap, bool inSwapping) {
    if (swap.PiecesA) swap.PiecesA->BeInSwapping = inSwapping;
    if (swap.PiecesB) swap.PiecesB->BeInSwapping = inSwapping;
}

// The -1 also makes a repeated handleSwapPieces call return at once, so the fill holds are
// released only once.
void PiecesOperateControl::finishSwap(MatchSwap& swap) {
    swap.swapStep = -1;
    setBeInSwapping(swap, false);
    level->decreaseStateAtColumnRow(swap.posA.column, swap.posA.row, ChessBoardState_ForbidFill);
    level->decreaseStateAtColumnRow(swap.posB.column, swap.posB.row, ChessBoardState_ForbidFill);
}

// Called when a wait has run out. A swap without a match passes here twice: step 0 exchanges the
// cells back and starts the second wait, step 1 finishes it.
void PiecesOperateControl::handleSwapPieces(const std::shared_ptr<MatchSwap>& swapPtr) {
    MatchSwap& swap = *swapPtr;
    if (swap.swapStep == 1) {
        finishSwap(swap);
        return;
    }
    if (swap.swapStep != 0) return;
    // Cleared so that the match test sees both pieces unmarked, then set again because the swap
    // may still have to run back.
    setBeInSwapping(swap, false);
    const bool triggers = isSwapTriggerMatch(swap);
    setBeInSwapping(swap, true);
    auto director = GameDirector::getInstanceIfExists();
    if (triggers) {
        // Flags and holds go before MatchControl and the director take over, so their work starts
        // on cells this swap no longer claims.
        finishSwap(swap);
        if (auto* control = MatchControl::getInstance()) {
            control->setPiecesCombieFirst(swap.PiecesA);
            control->setPiecesCombieFirst(swap.PiecesB);
            if (swap.effectPiecesSwapMatch) {
                control->increaseEffectSwapWaitMatch(swapPtr);
                control->MatchBonus(0);
            }
        }
        if (director) director->operatePiecesStrikeMatch(swap.forceSwap);
        return;
    }
    // An unforced swap without a match goes back; a forced one stays exchanged unless both pieces
    // are of the same type. The director is not called for a swap that goes back.
    if (!swap.forceSwap || swap.isSamePiecesType()) {
        level->performSwap(swap);
        auto msg = std::make_shared<MsgSwapPieces>(swap.PiecesA, swap.PiecesB, swap.posA, swap.posB);
        msg->swapBack = true;
        msg->swapWithEmptyTile = swap.swapWithEmptyTile;
        MsgDispatch::getInstance().postMsg(Msg_SwapPieces, msg);
        swap.swapStep = 1;
        swap.swapWaitTime = MatchConfig::Cof_SwapBackPiecesTime;
        return;
    }
    finishSwap(swap);
    if (director) director->operatePiecesStrikeMatch(true);
}

// More than a test: a special pairing is written into the swap, and handleSwapPieces reads it
// right afterwards. Pairings are tried before lines, and a forced swap can trigger only by a line
// or square.
bool PiecesOperateControl::isSwapTriggerMatch(MatchSwap& swap) {
    const PiecesPtr& a = swap.PiecesA;
    const PiecesPtr& b = swap.PiecesB;
    // Bomb with bomb is covered by the last pairing, since PiecesEffect_Color is the upper end of
    // its range.
    if (!swap.forceSwap && a && b &&
        ((isColourBomb(a) && isPlain(b)) || (isColourBomb(b) && isPlain(a)) || (carriesFishToColor(a) && carriesFishToColor(b)))) {
        swap.effectPiecesSwapMatch = true;
        return true;
    }
    if (!swap.forceSwap && MatchConfig::Cof_EffectWithColor == 2) {
        // One special is enough here, even when the other side is an empty cell. a is looked at
        // first, so it is the one recorded if both qualify.
        for (const PiecesPtr& special : {a, b}) {
            if (special && special->isNormalEffectPieces()) {
                swap.noneColorEffectPieces = special;
                swap.effectPiecesSwapMatch = true;
                swap.noneColorEffectSwapWithNormal = true;
                return true;
            }
        }
    }
    return (a && isExistNormalMatchThreeAtColumnRow(a->Column, a->Row)) ||
           (b && isExistNormalMatchThreeAtColumnRow(b->Column, b->Row));
}

// Finds only matches that include this cell, so each swapped piece is tested at its own position.
bool PiecesOperateControl::isExistNormalMatchThreeAtColumnRow(int32_t column, int32_t row) const {
    const auto* control = MatchControl::getInstance();
    const PiecesPtr p = level->isValidColumnRow(column, row) ? level->getPiecesWithPos(column, row) : nullptr;
    if (!control || !control->piecesCouldMatchByNormal(p, false)) return false;
    const auto sameAt = [&](int32_t c, int32_t r) {
        if (!level->isMatchZoneColumnRow(c, r, true)) return false;
        const PiecesPtr q = level->getPiecesWithPos(c, r);
        return control->piecesCouldMatchByNormal(q, false) && q->PiecesType == p->PiecesType;
    };
    // Counts equal neighbours in one direction without the cell itself. sameAt is false outside
    // the match zone, which ends the walk at the edge.
    const auto runLength = [&](int32_t dc, int32_t dr) {
        int32_t n = 0;
        while (sameAt(column + dc * (n + 1), row + dr * (n + 1))) ++n;
        return n;
    };
    // One equal piece on each side gives 1 + 1 + 1 = 3, and so do two on one side: 1 + 2 + 0.
    if (1 + runLength(-1, 0) + runLength(1, 0) >= 3) return true;
    if (1 + runLength(0, -1) + runLength(0, 1) >= 3) return true;
    if (MatchConfig::Cof_MatchSquare != 2) return false;
    return std::any_of(checkSquareMatchOffsetList.begin(), checkSquareMatchOffsetList.end(), [&](const auto& triple) {
        return std::all_of(triple.begin(), triple.end(),
                           [&](const CoordinateInt& d) { return sameAt(column + d.column, row + d.row); });
    });
}

// ---------------------------------------------------------------- a tap on a special

bool PiecesOperateControl::tryClickEffectPiecesMatch(int32_t column, int32_t row) {
    // A tap passes the same gates as a swap, a free step included, but makes no MatchSwap: nothing
    // is posted until MatchControl has accepted the piece.
    if (!isCurrrentSwapPiecesEnable() || level->isGlobalSwapLocked() || allMissionsComplete()) return false;
    if (!stepsLeftForAnotherSwap()) return false;
    auto* control = MatchControl::getInstance();
    if (!control || !level->isValidColumnRow(column, row)) return false;
    if (!control->tryClickEffectPiecesMatch(level->getPiecesWithPos(column, row))) return false;
    postWillChange();
    control->MatchBonus(0);
    if (auto director = GameDirector::getInstanceIfExists()) director->operatePiecesStrikeMatch(false);
    return true;
}

}  // namespace MatchThree
