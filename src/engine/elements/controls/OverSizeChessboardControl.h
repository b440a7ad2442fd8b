#pragma once
// Boards larger than the view: play moves through the level's focus points in order. Each
// mission has a zone target, the number of its objects the zones seen so far hold; once every
// mission reaches it and no collectable of the zone still has to leave, swaps are locked and the
// director moves the view to the next point.

#include <cstdint>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/elements/controls/ElementControlBase.h"
#include "engine/foundation/MatchEnums.h"
#include "engine/foundation/OrderedMap.h"

namespace MatchThree {

class OverSizeChessboardControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    void initData() override;
    void readyAfterInitChessBoard() override { setCurrentMissionTarget(); }
    void update(float dTime) override;

    // The zone is done and a next point exists.
    bool isWillChangeFocus() const;
    // Moves to the next point; false when not waiting or already at the last one.
    bool checkMoveChessboardFocus();
    void addMissionTargetNum(MissionTypeEnum missionType, int32_t count);

    void setFocusData(int32_t index);
    void setCurrentMissionTarget();
    bool isCurrentMissionComplete();
    bool isCurrentMissionDropCollectComplete();
    // Objects of the kind in the zone (earlier windows included), only those at fixedLevel when
    // it is not negative; each counts 1, or its level with multiLevel.
    int32_t getElementCountInChessboard(MyElement eleType, bool multiLevel, int32_t fixedLevel);

    int32_t focusIndex = 0;
    OrderedMap<MissionTypeEnum, int32_t> currentTargetList;
    bool isWaitIntoNextZone = false;
};

}  // namespace MatchThree
