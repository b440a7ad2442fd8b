// The match control's side of swaps and taps: swapped specials and tapped specials fire early in
// the next update, and a pair of specials picks its combination.
//
// A combination credits its swap mission and score; the effect timeline starts its pieces
// matching and plays its timed phases.

#include <algorithm>

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchEffectTimeline.h"
#include "engine/turn/MatchSwap.h"
#include "engine/turn/MissionControl.h"
#include "engine/turn/ScoreControl.h"

namespace MatchThree {

namespace {

using PiecesPtr = MatchControl::PiecesPtr;

// A null pointer must be ruled out before any of these tests, because they take the piece by
// reference.
bool isSpecial(const Pieces& p) { return p.isNormalEffectPieces(); }
bool isLine(const Pieces& p) {
    return p.getEffectType() == PiecesEffect_Vertical || p.getEffectType() == PiecesEffect_Horizontal;
}
bool isColourBomb(const Pieces& p) { return p.getEffectType() == PiecesEffect_Color; }
bool isPlain(const Pieces& p) { return p.isCouldNormalMatchType(); }
// Relies on the declaration order of the effect enum: every value from PiecesEffect_Fish through
// PiecesEffect_Color counts, so inserting or reordering values changes which pieces get locked.
bool carriesFishToColor(const Pieces& p) {
    return p.getEffectType() >= PiecesEffect_Fish && p.getEffectType() <= PiecesEffect_Color;
}

// The combination of two specials: its swap type, its mission and the cell it is credited at.
struct Combination {
    // A type left at EffectSwap_None is the sign that no combination was found; both pointers are
    // then null.
    EffectSwapEnum type = EffectSwap_None;
    MissionTypeEnum mission = Mission_None;
    PiecesPtr first;
    PiecesPtr second;
};

// The colour bomb goes first whichever side it was swapped from. Vertical and horizontal partners
// share one mission but keep separate swap types, and any effect not named here falls to the bomb
// row.
Combination colourWithSpecial(const PiecesPtr& colour, const PiecesPtr& other) {
    switch (other->getEffectType()) {
        case PiecesEffect_Fish: return {EffectSwap_ColorWithFish, Mission_SwapColorFish, colour, other};
        case PiecesEffect_Vertical: return {EffectSwap_ColorWithVer, Mission_SwapColorHorVer, colour, other};
        case PiecesEffect_Horizontal: return {EffectSwap_ColorWithHor, Mission_SwapColorHorVer, colour, other};
        default: return {EffectSwap_ColorWithBomb, Mission_SwapColorBomb, colour, other};
    }
}

// Rows in the order they are tested; a colour bomb A takes the special test first, a colour
// bomb B the plain test first.
Combination chooseCombination(const PiecesPtr& a, const PiecesPtr& b) {
    const auto fish = [](const Pieces& p) { return p.getEffectType() == PiecesEffect_Fish; };
    const auto bomb = [](const Pieces& p) { return p.getEffectType() == PiecesEffect_Bomb; };
    // The first row that fits wins, and the result order is independent of the swap order: fish
    // goes before line and bomb, bomb before line. With a line as A and a fish as B, the row for
    // line and fish returns b, a, so the fish's cell gets the mission credit.
    if (fish(*a) && isLine(*b)) return {EffectSwap_FishWithLine, Mission_SwapFishHorVer, a, b};
    if (fish(*a) && fish(*b)) return {EffectSwap_FishWithFish, Mission_SwapFishFish, a, b};
    if (fish(*a) && bomb(*b)) return {EffectSwap_FishWithBomb, Mission_SwapFishBomb, a, b};
    if (bomb(*a) && isLine(*b)) return {EffectSwap_BombWithLine, Mission_SwapBombHorVer, a, b};
    if (bomb(*a) && fish(*b)) return {EffectSwap_FishWithBomb, Mission_SwapFishBomb, b, a};
    if (bomb(*a) && bomb(*b)) return {EffectSwap_BombWithBomb, Mission_SwapBombBomb, a, b};
    if (isLine(*a) && isLine(*b)) return {EffectSwap_LineWithLine, Mission_SwapHorVer, a, b};
    if (isLine(*a) && fish(*b)) return {EffectSwap_FishWithLine, Mission_SwapFishHorVer, b, a};
    if (isLine(*a) && bomb(*b)) return {EffectSwap_BombWithLine, Mission_SwapBombHorVer, b, a};
    if (isColourBomb(*a) && isSpecial(*b)) return colourWithSpecial(a, b);
    if (isColourBomb(*a) && isPlain(*b)) return {EffectSwap_ColorWithNormal, Mission_None, a, b};
    // Two colour bombs get this far only if isSpecial and isPlain are both false for a colour
    // bomb, since the two rows above would otherwise take the pair.
    if (isColourBomb(*a) && isColourBomb(*b)) return {EffectSwap_ColorWithColor, Mission_SwapColorColor, a, b};
    if (isPlain(*a) && isColourBomb(*b)) return {EffectSwap_ColorWithNormal, Mission_None, b, a};
    if (isSpecial(*a) && isColourBomb(*b)) return colourWithSpecial(b, a);
    return {};
}

}  // namespace

// ---------------------------------------------------------------- swapped specials

void MatchControl::increaseEffectSwapWaitMatch(const SwapPtr& swap) {
    // Locks are taken at queueing time, so the pieces are held until the queue is worked through
    // in handleEffectSwapMatches.
    for (const auto& pieces : {swap->PiecesA, swap->PiecesB})
        if (pieces && carriesFishToColor(*pieces)) pieces->increaseSwapLock();
    effectSwapWaitMatchList.push_back(swap);
}

// The flag sits on the piece itself, while the record keeps only its id and so does not keep the
// piece alive.
void MatchControl::setPiecesCombieFirst(const PiecesPtr& pieces) {
    if (!pieces) return;
    pieces->CombineFirst = true;
    combieFirstPiecesRecord.push_back(pieces->ObjUUID());
}

void MatchControl::handleEffectSwapMatches(bool& existMatch) {
    for (const auto& swap : effectSwapWaitMatchList) {
        // A special swapped with a plain piece matches alone as if struck; any other queued swap
        // is resolved as a pair.
        if (swap->noneColorEffectSwapWithNormal && swap->noneColorEffectPieces) {
            const PiecesPtr& special = swap->noneColorEffectPieces;
            // If the special is PiecesA, its partner's cell is posB, otherwise posA. A fixed jam
            // on that cell is what lets jam be tried at the special's own cell, and this happens
            // before the special is matched.
            const CoordinateInt& partnerCell = special == swap->PiecesA ? swap->posB : swap->posA;
            const auto& partnerItems = level->_items(partnerCell.column, partnerCell.row);
            if (partnerItems && partnerItems->isHaveFixedItem(Ele_Jam)) tryCreateJamAtColumnRow(special->Column, special->Row, true);
            tryMakePiecesMatch(special,
                               std::make_shared<MatchInfoDef>(special->getMatchTypeWhenStriked(), MatchWay_SwapEffectWithNormal));
        } else {
            effectPiecesSwapToMatch(*swap);
        }
        // Pieces are looked up again by id because they may have left the level since they were
        // locked; a missing piece, or one already in a match state, is skipped. Clearing the list
        // afterwards keeps the same lock from being released twice.
        for (const uint64_t id : swap->colorPiecesAimLockSwapID) {
            const auto pieces = level->getPiecesWithID(id);
            if (pieces && pieces->isMatchStateNone()) pieces->decreaseSwapLock();
        }
        swap->colorPiecesAimLockSwapID.clear();
        // Set for each queued swap, whatever its outcome. It is never set to false here, so the
        // caller has to initialise it.
        existMatch = true;
    }
    effectSwapWaitMatchList.clear();
}

void MatchControl::effectPiecesSwapToMatch(MatchSwap& swap) {
    // These copies keep both pieces alive through the whole routine, whatever later happens to the
    // swap's own pointers.
    const PiecesPtr a = swap.PiecesA;
    const PiecesPtr b = swap.PiecesB;
    if (!a || !b) return;
    // Done before the combination is chosen, so normal matching is also off for a pair that yields
    // none.
    a->NormalMatchEnable = false;
    b->NormalMatchEnable = false;
    const Combination combination = chooseCombination(a, b);
    if (combination.type == EffectSwap_None) return;
    const PiecesPtr& first = combination.first;
    const PiecesPtr& second = combination.second;
    // Must come before the timeline starts, which needs the result as an argument.
    const bool jamArmed =
        handleNormalMatchCreateJam({CoordinateInt(first->Column, first->Row), CoordinateInt(second->Column, second->Row)});
    // Without a director the mission and score are skipped, but the combination still plays.
    if (auto director = GameDirector::getInstanceIfExists()) {
        if (combination.mission != Mission_None)
            director->getMissionControl()->completeFixedTypeMission(combination.mission, first->Column, first->Row);
        // When a colour bomb leads, the score call receives only that bomb and a null partner.
        const bool colourRoutine = isColourBomb(*first);
        director->getScoreControl()->swapEffectGetScore(combination.type, first, colourRoutine ? nullptr : second);
    }
    MatchEffectTimeline(*this).startSwapCombination(combination.type, swap, first, second, jamArmed);
}

// ---------------------------------------------------------------- tapped specials

bool MatchControl::isPiecesCouldDoubleClickMatch(const PiecesPtr& pieces) const {
    // The null test has to stay first, as the later tests dereference the piece. A
    // Cof_EffectWithColor of 1 turns tapping off for every special.
    if (!pieces || MatchConfig::Cof_EffectWithColor == 1 || !pieces->isMatchStateNone()) return false;
    if (!isSpecial(*pieces) || pieces->BeInSwapping || pieces->BeInCombining || pieces->isSwapLocked()) return false;
    const auto& cell = level->_items(pieces->Column, pieces->Row);
    // A cell without an items object does not block the tap; only an item of top order does.
    return !(cell && cell->isHaveTopOrderItem());
}

// True means the tap was accepted and queued; the match itself is made later by
// handleEffectDoubleClickMatches.
bool MatchControl::tryClickEffectPiecesMatch(const PiecesPtr& pieces) {
    if (!isPiecesCouldDoubleClickMatch(pieces)) return false;
    increaseEffectDoubleClickWaitMatch(pieces);
    return true;
}

// The locks hold the piece still while it waits. The swap lock is also tested by
// isPiecesCouldDoubleClickMatch, which keeps a second tap from queueing the piece again.
void MatchControl::increaseEffectDoubleClickWaitMatch(const PiecesPtr& pieces) {
    pieces->increaseBeEffectMatchLock();
    pieces->increaseSwapLock();
    pieces->increaseDropLock(1);
    effectDoubleClickWaitMatchList.push_back(pieces);
}

void MatchControl::handleEffectDoubleClickMatches(bool& existMatch) {
    for (const auto& pieces : effectDoubleClickWaitMatchList) {
        // Released just before the match attempt; the swap and drop locks taken at queueing are
        // still held when tryMakePiecesMatch runs.
        pieces->decreaseBeEffectMatchLock();
        tryMakePiecesMatch(pieces, std::make_shared<MatchInfoDef>(pieces->getMatchTypeWhenStriked(), MatchWay_DoubleClick));
        existMatch = true;
    }
    effectDoubleClickWaitMatchList.clear();
}

}  // namespace MatchThree
