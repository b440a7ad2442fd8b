/*
 * Keeps the aimed cell of each board prop until a matching frame asks for it, then turns it into
 * strikes on the match control. A prop's cell is first tested against the layers lying on it, then
 * stored, which raises one shared flag. Once the flag is up, firePending runs the handlers in
 * turn; each takes its stored target, clears it and reports a match. The random-hit prop differs:
 * its cells are picked through the fish targeting and handed over together as one delayed match.
 */
#include "engine/turn/EliminatePropUseControl.h"

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/controls/FishControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchEffectDelay.h"
#include "engine/turn/MatchEffectTimeline.h"

namespace MatchThree {

EliminatePropUseControl::EliminatePropUseControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) {}

// Clears targets and flag together, so that nothing aimed in an earlier level fires in the new
// one.
void EliminatePropUseControl::initData() {
    for (CoordinateInt* pos : {&hammerMatchPos, &crossMatchPos, &bombPropMatchPos, &horPropMatchPos, &verPropMatchPos})
        *pos = CoordinateInt(-1, -1);
    randomMatchPosList.clear();
    mayBePending = false;
}

// The highest occupied layer decides alone: top item, then pieces-order item, then the piece, then
// the bottom item. With a normal piece lying on a bottom item the answer comes from the piece, and
// the bottom item is never asked.
bool EliminatePropUseControl::checkEffectEnableAtColumnRow(int32_t column, int32_t row) const {
    if (!level->isMatchZoneColumnRow(column, row, true) || !level->isMatchValidAtColumnRow(column, row)) return false;
    const auto& items = level->_items(column, row);
    if (items && items->getTopOrderItem()) return items->getTopOrderItem()->itemNeedEffectMatch();
    if (items && items->getPiecesOrderItem()) return items->getPiecesOrderItem()->itemNeedEffectMatch();
    if (const auto pieces = level->getPiecesWithPos(column, row)) return !pieces->isCollectionTypePieces();
    if (items && items->getBottomOrderItem()) return items->getBottomOrderItem()->itemNeedEffectMatch();
    return false;
}

bool EliminatePropUseControl::checkHorPropEnalbeAtRow(int32_t row) const {
    // Both zone bounds are inclusive, and a single cell that can be hit is enough to allow the
    // whole line.
    for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn; ++column) {
        if (checkEffectEnableAtColumnRow(column, row)) return true;
    }
    return false;
}

bool EliminatePropUseControl::checkVerPropEnalbeAtColumn(int32_t column) const {
    for (int32_t row = MatchDataPool::MZ_StartRow; row <= MatchDataPool::MZ_EndRow; ++row) {
        if (checkEffectEnableAtColumnRow(column, row)) return true;
    }
    return false;
}

void EliminatePropUseControl::useHorPropAtRow(int32_t row) {
    aim(horPropMatchPos, CoordinateInt(MatchDataPool::MZ_StartColumn, row));
}

void EliminatePropUseControl::useVerPropAtColumn(int32_t column) {
    aim(verPropMatchPos, CoordinateInt(column, MatchDataPool::MZ_StartRow));
}

// Returns the whole pending list, not just the new picks. Two uses before a matching frame would
// return up to 4 and then up to 8 cells.
std::vector<CoordinateInt> EliminatePropUseControl::useRandomMatchProp() {
    auto* control = MatchControl::getInstance();
    FishControl* targeting = control ? control->getFishControl() : nullptr;
    if (!targeting) return randomMatchPosList;
    for (int32_t i = 0; i < RandomMatchPosCount; ++i) {
        FishFlyInfo flight(PiecesType_None, FishMix_None, -1, -1);
        const CoordinateInt cell = targeting->findTargetPos(flight, {});
        // No cell left: nothing off the board is reserved or struck.
        if (!level->isValidColumnRow(cell.column, cell.row)) continue;
        randomMatchPosList.push_back(cell);
        mayBePending = true;
        // Reserving happens inside the loop, so the search for the next cell already runs with
        // this one marked.
        targeting->strikeTargetPos(cell.column, cell.row, MatchConfig::Cof_UsePropRandomMatchWaitTime);
    }
    return randomMatchPosList;
}

// The target is cleared before the caller strikes, so one aim fires once. existMatch is only ever
// raised here; a match reported by another source stays reported.
bool EliminatePropUseControl::takePending(CoordinateInt& pos, CoordinateInt& taken, bool& existMatch) {
    if (!isPending(pos)) return false;
    taken = pos;
    pos = CoordinateInt(-1, -1);
    existMatch = true;
    return true;
}

bool EliminatePropUseControl::anyPending() const {
    return isPending(hammerMatchPos) || isPending(crossMatchPos) || isPending(bombPropMatchPos) ||
           isPending(horPropMatchPos) || isPending(verPropMatchPos) || !randomMatchPosList.empty();
}

void EliminatePropUseControl::firePending(bool& existMatch) {
    handleHammerMatch(existMatch);
    handleCrossMatch(existMatch);
    handleBombPropMatch(existMatch);
    handleRandomPropMatch(existMatch);
    handleHorPropMatch(existMatch);
    handleVerPropMatch(existMatch);
    // Without a match control nothing fired and the targets wait; a target stored while firing waits too.
    mayBePending = anyPending();
}

namespace {

// Strikes the single target cell, with a fresh match info that carries the prop's match way.
void blast(MatchControl& control, MatchWayEnum matchWay, const CoordinateInt& cell) {
    control.fixedPosHappenEffectMatch(std::make_shared<MatchInfoDef>(MatchType_None, matchWay), cell.column, cell.row, false);
}

}  // namespace

void EliminatePropUseControl::handleHammerMatch(bool& existMatch) {
    CoordinateInt cell;
    auto* control = MatchControl::getInstance();
    // The control is tested first, because takePending clears the target: in the other order a
    // missing control would lose the prop.
    if (!control || !takePending(hammerMatchPos, cell, existMatch)) return;
    blast(*control, MatchWay_HammerProp, cell);
}

void EliminatePropUseControl::handleCrossMatch(bool& existMatch) {
    CoordinateInt cell;
    auto* control = MatchControl::getInstance();
    if (!control || !takePending(crossMatchPos, cell, existMatch)) return;
    blast(*control, MatchWay_CrossProp, cell);
    // The cell itself was struck above; the row and the column through it follow as two separate
    // effects with the same match way.
    control->effectHorizontalPiecesMatch(cell.column, cell.row, EffectSwap_None, MatchWay_CrossProp);
    control->effectVerticalPiecesMatch(cell.column, cell.row, EffectSwap_None, MatchWay_CrossProp);
}

void EliminatePropUseControl::handleBombPropMatch(bool& existMatch) {
    CoordinateInt cell;
    auto* control = MatchControl::getInstance();
    if (!control || !takePending(bombPropMatchPos, cell, existMatch)) return;
    MatchEffectTimeline(*control).effectBombPropMatch(cell.column, cell.row);
}

void EliminatePropUseControl::handleRandomPropMatch(bool& existMatch) {
    auto* control = MatchControl::getInstance();
    if (!control || randomMatchPosList.empty()) return;
    // The list must go into the delay before it is cleared, or the delay would be built from an
    // empty list.
    control->increaseDelayMatch(std::make_shared<RandomPropMatchDelay>(randomMatchPosList));
    randomMatchPosList.clear();
    existMatch = true;
}

void EliminatePropUseControl::handleHorPropMatch(bool& existMatch) {
    CoordinateInt cell;
    auto* control = MatchControl::getInstance();
    if (!control || !takePending(horPropMatchPos, cell, existMatch)) return;
    // The cell is the zone's first column in the aimed row, so the strike and the row effect both
    // start there.
    blast(*control, MatchWay_LineProp, cell);
    control->effectHorizontalPiecesMatch(cell.column, cell.row, EffectSwap_None, MatchWay_LineProp);
}

void EliminatePropUseControl::handleVerPropMatch(bool& existMatch) {
    CoordinateInt cell;
    auto* control = MatchControl::getInstance();
    if (!control || !takePending(verPropMatchPos, cell, existMatch)) return;
    blast(*control, MatchWay_LineProp, cell);
    control->effectVerticalPiecesMatch(cell.column, cell.row, EffectSwap_None, MatchWay_LineProp);
}

}  // namespace MatchThree
