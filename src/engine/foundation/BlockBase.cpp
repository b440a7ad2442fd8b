/*
 * Gives every board object its resting state, at construction and again on reset, and keeps the
 * list of effect ids that have already hit it.
 */
#include "engine/foundation/BlockBase.h"

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchUUIDCreator.h"

namespace MatchThree {

BlockBase::BlockBase() {
    init();
    ObjUUID(MatchUUIDCreator::getInstance().getUUID());
}

// Leaves the object id, the match-lock count and the broken-id history untouched, so these survive
// a reset().
void BlockBase::init() {
    BlockType = Block_None;
    ElementType(Ele_Init);
    ItemLevel(0);
    Column = -1;
    Row = -1;
    // Assigning a counted state, even with an unchanged value, also ends an earlier retire().
    MatchState = MatchState_None;
    MatchRecoverState = MatchRecover_None;
    DropState = DropState_None;
    DropType = DropType_None;
    MoveDirection = CoordinateInt(0, 0);
    LastMoveDirection = CoordinateInt(0, 0);
    MatchProcessTime = 0.0f;
    MatchRecoverTime = 0.0f;
    OverToDeleteTime = 0.0f;
    MoveSpeed = 0.0f;
    ArriveTargetPos = false;
    SpeedX = 0.0f;
    SpeedY = 0.0f;
    CurrentPos = MatchVec2(0.0f, 0.0f);
    Tag = 0;
    CustomMark = 0;
}

bool BlockBase::isMoveStraight() const {
    if (MatchConfig::Cof_DropModel == 1) return DropType == DropType_Vertical;
    // A direction of (0, 0) counts as straight, (1, -1) does not.
    return MoveDirection.column == 0 || MoveDirection.row == 0;
}

bool BlockBase::checkBrokenIDRepeat(uint64_t matchID) const {
    if (!recordBrokenIDList) return false;
    // brokenIdIndex is the last slot in use, -1 while nothing is recorded, so unused zero slots
    // are never compared.
    for (int32_t i = 0; i <= brokenIdIndex; ++i)
        if ((*recordBrokenIDList)[static_cast<std::size_t>(i)] == matchID) return true;
    return false;
}

void BlockBase::recordBrokenID(uint64_t matchID) {
    if (!recordBrokenIDList) return;
    // A full history keeps what it has: every recorded hit costs a level, so callers never get here.
    if (static_cast<std::size_t>(brokenIdIndex + 1) >= recordBrokenIDList->size()) return;
    ++brokenIdIndex;
    (*recordBrokenIDList)[static_cast<std::size_t>(brokenIdIndex)] = matchID;
}

}  // namespace MatchThree
