/*
 * Tracks how much of each mission the zones reached so far ask for, and steps the view from one
 * focus point to the next. The targets start at zero and setCurrentMissionTarget fills them, first
 * when the board is ready and again after each move. update compares them with the level's
 * progress; once they are met it raises isWaitIntoNextZone and, if another point follows, takes a
 * global swap lock. checkMoveChessboardFocus then makes the move, releases that lock and lowers
 * the flag, so the two must stay paired.
 */
#include "engine/elements/controls/OverSizeChessboardControl.h"

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/ElementMessages.h"

namespace MatchThree {

void OverSizeChessboardControl::initData() {
    if (!level->focusPointWithOverSizeChessboard.empty()) {
        focusIndex = 0;
        setFocusData(0);
    }
    // A target of 0 counts as reached, so setCurrentMissionTarget has to run before the first
    // update, or the zone could pass as finished at once.
    currentTargetList.clear();
    for (const auto& [mission, target] : level->missionTargetList) currentTargetList.insert_or_assign(mission, 0);
    isWaitIntoNextZone = false;
}

void OverSizeChessboardControl::setFocusData(int32_t index) { level->changeFocusPoint(index); }

void OverSizeChessboardControl::update(float) {
    // The flag is tested first so that a finished zone takes the swap lock once, not on every
    // frame.
    if (isWaitIntoNextZone || !isCurrentMissionComplete()) return;
    isWaitIntoNextZone = true;
    // Swaps wait for the move to the next point; at the last point no move comes, and a lock
    // there would end play with missions still open (zone targets of some missions stay 0).
    if (isWillChangeFocus()) level->increaseGlobalSwapLock();
}

bool OverSizeChessboardControl::isWillChangeFocus() const {
    // The size is made signed before 1 is taken off: an empty list gives -1 and the answer false,
    // where an unsigned size would wrap. With 3 points, indexes 0 and 1 can move on and 2 cannot.
    return isWaitIntoNextZone &&
           focusIndex < static_cast<int32_t>(level->focusPointWithOverSizeChessboard.size()) - 1;
}

bool OverSizeChessboardControl::checkMoveChessboardFocus() {
    // Passing this guard means both that focusIndex + 1 is a valid point and that update has taken
    // the lock released below.
    if (!isWillChangeFocus()) return false;
    focusIndex += 1;
    setFocusData(focusIndex);
    const CoordinateInt& point = level->focusPointWithOverSizeChessboard[static_cast<std::size_t>(focusIndex)];
    MsgDispatch::getInstance().postMsg(Msg_ChessboardFocusChange,
                                       std::make_shared<MsgChessboardFocusChange>(point.column, point.row));
    level->decreaseGlobalSwapLock();
    // Counting asks the level which cells lie in the zone, so it has to come after the focus
    // change.
    setCurrentMissionTarget();
    // From here update checks again, now against the new zone's targets.
    isWaitIntoNextZone = false;
    return true;
}

// Raises a target already in the list; a mission without an entry is ignored, not added.
void OverSizeChessboardControl::addMissionTargetNum(MissionTypeEnum missionType, int32_t count) {
    if (int32_t* target = currentTargetList.get(missionType)) *target += count;
}

int32_t OverSizeChessboardControl::getElementCountInChessboard(MyElement eleType, bool multiLevel, int32_t fixedLevel) {
    int32_t count = 0;
    if (const auto* records = level->getElementList(eleType)) {
        for (const auto& block : *records) {
            if (!level->isMatchZoneColumnRow(block->Column, block->Row, true)) continue;
            if (fixedLevel >= 0 && block->ItemLevel() != fixedLevel) continue;
            // With multiLevel, objects at levels 1, 2 and 3 count 6 instead of 3.
            count += multiLevel ? block->ItemLevel() : 1;
        }
    }
    return count;
}

// Most missions add the zone's count to the old target because progress runs on across zones: if
// the first zone asked for 5 ice and the next count finds 4, the target becomes 9. Branches that
// assign instead use a number that already covers the whole level or is worked out afresh.
void OverSizeChessboardControl::setCurrentMissionTarget() {
    const auto countOf = [this](MyElement type) { return getElementCountInChessboard(type, false, -1); };
    const auto levelsOf = [this](MyElement type) { return getElementCountInChessboard(type, true, -1); };
    for (const auto& [mission, fullTarget] : level->missionTargetList) {
        int32_t* zoneTarget = currentTargetList.get(mission);
        // Covers a mission that had no entry from initData.
        if (!zoneTarget) zoneTarget = &currentTargetList[mission];
        int32_t& target = *zoneTarget;
        switch (mission) {
            case Mission_ColorA:
            case Mission_ColorB:
            case Mission_ColorC:
            case Mission_ColorD:
            case Mission_ColorE:
            case Mission_ColorF:
            // These take the level's full target at once, so the first zone already asks for all
            // of it.
            case Mission_Balloon: target = fullTarget; break;
            case Mission_Ice: target += countOf(Ele_Ice); break;
            case Mission_Snow: target += countOf(Ele_Snow); break;
            case Mission_Chocolate: target += countOf(Ele_Chocolate) + countOf(Ele_WhiteChoc); break;
            case Mission_SecondLevelFly: target += getElementCountInChessboard(Ele_Fly, false, 2); break;
            case Mission_FirstLevelFly: target += getElementCountInChessboard(Ele_Fly, false, 1); break;
            case Mission_ColourStone: target += countOf(Ele_ColourStone); break;
            case Mission_BearBottomIce: target += countOf(Ele_BearBottomIce); break;
            // Jam is measured in cells: each existing tile of the window counts 1, plus the jam
            // already recorded outside the zone. 60 tiles and 12 jams outside make a target of 72.
            case Mission_Jam: {
                int32_t cells = 0;
                for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c)
                    for (int32_t r = MatchDataPool::MZ_StartRow; r <= MatchDataPool::MZ_EndRow; ++r)
                        if (level->isExistTileMatchZone(c, r)) ++cells;
                int32_t jamOutside = 0;
                if (const auto* jams = level->getElementList(Ele_Jam))
                    for (const auto& jam : *jams)
                        if (!level->isMatchZoneColumnRow(jam->Column, jam->Row, true)) ++jamOutside;
                // Assigned, because jam outside the zone is counted anew on each call; adding to
                // the old target would count it twice.
                target = cells + jamOutside;
                break;
            }
            case Mission_Marshmallow: target += countOf(Ele_Marshmallow_Lump); break;
            // Counted by level: one object at level 3 asks for 3.
            case Mission_PoppingCandy: target += levelsOf(Ele_PoppingCandy); break;
            case Mission_BearInHoney: target += countOf(Ele_BearInHoney); break;
            case Mission_HardStone: target += countOf(Ele_HardStone); break;
            // With a drop entry in the level, the pieces now on the board do not settle the
            // number, so the full target applies. Walnuts follow the same rule.
            case Mission_Liquorice:
                if (level->elementDropControlInfoMap.contains(DropElementType_Liquorice))
                    target = fullTarget;
                else
                    target += countOf(Ele_Liquorice);
                break;
            case Mission_Walnut:
                if (level->elementDropControlInfoMap.contains(DropElementType_Walnut))
                    target = fullTarget;
                else
                    target += countOf(Ele_Waltnut);
                break;
            case Mission_Lamp: target += countOf(Ele_Lamp); break;
            // Recorded by their main object, so the main object's cell decides.
            case Mission_FruitDish: target += levelsOf(Ele_FruitDish); break;
            case Mission_Cat: target += countOf(Ele_Cat); break;
            case Mission_Mail:
                // One mailbox in the zone is enough to ask for the full target; without one the
                // earlier target stays.
                if (countOf(Ele_MailBox) > 0) target = fullTarget;
                break;
            case Mission_Pearl: target += countOf(Ele_Shell); break;
            case Mission_SafeBox: target += countOf(Ele_SafeBox); break;
            case Mission_Potion: target += levelsOf(Ele_Potion); break;
            case Mission_WoodBox: target += countOf(Ele_WoodBox); break;
            case Mission_Cup: target += getElementCountInChessboard(Ele_CupHolder, false, 1); break;
            case Mission_Bowling: target += levelsOf(Ele_Bowling); break;
            // Other missions, the two collect ones among them, keep their target, which is 0
            // unless addMissionTargetNum raised it. The collect missions hold the zone through
            // isCurrentMissionDropCollectComplete instead.
            default: break;
        }
    }
}

bool OverSizeChessboardControl::isCurrentMissionDropCollectComplete() {
    // A creator in the current window holds the zone whatever the missions say.
    if (level->getElementCountInMatchZone(Ele_CollectionCreator) > 0) return false;
    const int32_t nextPoint = focusIndex + 1;
    for (const auto& [mission, element] : {std::pair{Mission_CollectA, Ele_CollectA}, std::pair{Mission_CollectB, Ele_CollectB}}) {
        if (!level->missionTargetList.contains(mission)) continue;
        if (const auto* records = level->getElementList(element)) {
            for (const auto& block : *records) {
                if (!block->isMatchStateNone() || !level->isMatchZoneColumnRow(block->Column, block->Row, true)) continue;
                // A collectable that also lies in the next point's zone does not hold this one,
                // since it can still be collected after the move.
                if (!level->isInFixedFocusZoneColumnRow(block->Column, block->Row, nextPoint)) return false;
            }
        }
    }
    return true;
}

bool OverSizeChessboardControl::isCurrentMissionComplete() {
    if (!isCurrentMissionDropCollectComplete()) return false;
    for (const auto& [mission, target] : currentTargetList) {
        // Missing progress reads as 0, which passes a target of 0 and fails a target of 1.
        const int32_t* progress = level->missionProgressList.get(mission);
        if ((progress ? *progress : 0) < target) return false;
    }
    return true;
}

}  // namespace MatchThree
