/*
 * Counts used steps, turns them into growth flags and keeps grown elements locked until their
 * animation time is over. happenConsumeStep and afterHandleComplete let the derived class raise
 * its flags through checkNeedGrowth, and runFlaggedGrowths carries them out, either at the
 * end-of-turn check or in a later update. Growths started with startGrowing enter growingList,
 * which advanceGrowths counts down, while waitTime keeps handleComplete false.
 */
#include "engine/elements/controls/GrowthControlBase.h"

#include <algorithm>

#include "engine/elements/kinds/ItemChocolate.h"
#include "engine/elements/kinds/ItemMarshmallowLump.h"
#include "engine/elements/kinds/ItemMarshmallowNet.h"
#include "engine/elements/kinds/ItemWhiteChoc.h"
#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

void setElementGrowing(BlockBase& element, bool growing) {
    if (auto* chocolate = dynamic_cast<ItemChocolate*>(&element)) chocolate->IsGrowing = growing;
    else if (auto* white = dynamic_cast<ItemWhiteChoc*>(&element)) white->IsGrowing = growing;
    else if (auto* lump = dynamic_cast<ItemMarshmallowLump*>(&element)) lump->IsGrowing = growing;
    else if (auto* net = dynamic_cast<ItemMarshmallowNet*>(&element)) net->IsGrowing = growing;
}

bool GrowthControlBase::growthDue(bool& hadMatched, int32_t& createdNum) {
    const bool due = !hadMatched && createdNum <= 0;
    // Both marks are cleared even when no growth is due, so a hit holds back only one check:
    // hadMatched true with createdNum 0 gives false, and the next call without new marks gives
    // true.
    hadMatched = false;
    createdNum = 0;
    return due;
}

void GrowthControlBase::happenConsumeStep() {
    ++usedStep;
    // A second step before the end-of-turn check: its growth runs in the next frame.
    if (usedStep > 1) checkNeedGrowth();
    wake();
}

void GrowthControlBase::advanceGrowths(float dTime) {
    if (waitTime > 0.0f) waitTime -= dTime;
    for (auto it = growingList.begin(); it != growingList.end();) {
        if (it->remainTime > 0.0f) it->remainTime -= dTime;
        if (it->remainTime <= 0.0f) {
            finishGrowing(*it->element);
            // erase returns the entry after the removed one, so the iterator is advanced only in
            // the other branch.
            it = growingList.erase(it);
        } else {
            ++it;
        }
    }
    // Runs after the loop because startGrowing appends to growingList, which could invalidate the
    // iterator used there.
    runFlaggedGrowths();
}

bool GrowthControlBase::handleComplete() { return !anyGrowthFlagged() && waitTime <= 0.0f; }

bool GrowthControlBase::afterHandleComplete() {
    if (usedStep == 0) return false;
    checkNeedGrowth();
    // Without this reset a repeated call in the same turn would check for growth again instead of
    // returning false.
    usedStep = 0;
    wake();
    return runFlaggedGrowths();
}

void GrowthControlBase::setDiffusionWaitTime(float NTime) {
    waitTime = std::max(waitTime, NTime);
    wake();
}

void GrowthControlBase::finishGrowing(BlockBase& element) {
    // Undoes the one lock taken in startGrowing; an override has to release it too, or the element
    // stays locked.
    element.decreaseBeMatchLock();
    setElementGrowing(element, false);
}

void GrowthControlBase::startGrowing(const std::shared_ptr<BlockBase>& element, float growTime) {
    element->increaseBeMatchLock();
    setElementGrowing(*element, true);
    setDiffusionWaitTime(growTime);
    growingList.push_back({element, growTime});
}

std::shared_ptr<ItemBase> GrowthControlBase::growElement(MyElement kind, const CoordinateInt& cell, float growTime) {
    auto created = level->createElementAtColumnRow(cell.column, cell.row, kind, 1);
    if (created) startGrowing(created, growTime);
    return created;
}

bool GrowthControlBase::isInPlay(const BlockBase& element) const {
    return level->isMatchZoneColumnRow(element.Column, element.Row, true) &&
           level->isMatchValidAtColumnRow(element.Column, element.Row);
}

const CoordinateInt* GrowthControlBase::firstSourceNeighbour(const CoordinateInt& cell,
                                                             const std::vector<CoordinateInt>& sources) const {
    std::vector<CoordinateInt> neighbours;
    level->getSingleRoundPos(cell, neighbours, false);
    for (const CoordinateInt& neighbour : neighbours) {
        auto found = std::find_if(sources.begin(), sources.end(),
                                  [&](const CoordinateInt& s) { return s.equal(neighbour.column, neighbour.row); });
        // Points into sources, so the result is valid only while that vector is left unchanged.
        if (found != sources.end()) return &*found;
    }
    return nullptr;
}

}  // namespace MatchThree
