#pragma once
// Boards larger than the view window, played one focus window after another.
// Until its turn rules are built it keeps the contract's default answers.
#include <cstdint>

#include "engine/foundation/MatchEnums.h"

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class OverSizeChessboardControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // The control waits to move to the next window and one exists.
    bool isWillChangeFocus() const { return false; }
    // Moves to the next window; whether it moved.
    bool checkMoveChessboardFocus() { return false; }
    void addMissionTargetNum(MissionTypeEnum /*mission*/, int32_t /*count*/) {}
};

}  // namespace MatchThree
