#pragma once
// What every board object is: a piece or an element. Holds the cell, the match, recover and
// drop states with their timers, the move data the drop models and views read, the match-lock
// counter and the object id.
//
// Plain properties are public fields; the virtual properties are pairs of member functions,
// Name() to read and Name(value) to write, so element kinds can answer for all their cells.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/BlockStateFields.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchVec2.h"

namespace MatchThree {

class BlockBase : public std::enable_shared_from_this<BlockBase> {
public:
    BlockBase();
    virtual ~BlockBase() = default;
    BlockBase(const BlockBase&) = delete;
    BlockBase& operator=(const BlockBase&) = delete;

    BlockTypeEnum BlockType = Block_None;
    int32_t Column = -1;
    int32_t Row = -1;
    MatchThree::DropType DropType = DropType_None;
    CoordinateInt MoveDirection{0, 0};
    CoordinateInt LastMoveDirection{0, 0};
    float MatchProcessTime = 0.0f;
    float MatchRecoverTime = 0.0f;
    float OverToDeleteTime = 0.0f;
    float MoveSpeed = 0.0f;
    float SpeedX = 0.0f;
    float SpeedY = 0.0f;
    MatchVec2 CurrentPos{0.0f, 0.0f};
    // 1 while the piece waits in the auto-match queue. Watched: the final-matching scan rereads
    // the board only after a write.
    WatchedState<int32_t, AlsoCounts<AutoMatchKind>> Tag{0};
    int32_t CustomMark = 0;

    virtual MyElement ElementType() const { return elementType; }
    virtual void ElementType(MyElement value) { elementType = value; }
    virtual int32_t ItemLevel() const { return _itemLevel; }
    virtual void ItemLevel(int32_t value) { _itemLevel = value; }
    virtual uint64_t ObjUUID() const { return objUUID; }
    virtual void ObjUUID(uint64_t value) { objUUID = value; }

    virtual void reset() { init(); }
    // Called when the board is torn down.
    virtual void onDelete() {}
    virtual bool isMatchStateNone() const { return MatchState == MatchState_None; }
    virtual bool isMatchRecoverStateNone() const { return MatchRecoverState == MatchRecover_None; }
    virtual bool isDropStateNone() const { return DropState == DropState_None; }
    virtual void increaseBeMatchLock() { ++beMatchLockedTimes; }
    // No lower bound: a count below 0 reads as unlocked until enough increases come.
    virtual void decreaseBeMatchLock() { --beMatchLockedTimes; }
    virtual bool isBeMatchLocked() const { return beMatchLockedTimes > 0; }

    void init();
    // The view picks the move animation by it.
    bool isMoveStraight() const;

    // Broken-id history of elements that lose at most one level to any one effect.
    bool checkBrokenIDRepeat(uint64_t matchID) const;
    void recordBrokenID(uint64_t matchID);

protected:
    // Element kinds that keep a broken-id history create it with a fixed capacity.
    void createBrokenIDHistory(std::size_t capacity) { recordBrokenIDList.emplace(capacity, 0); }

    MyElement elementType = Ele_Init;
    int32_t _itemLevel = 0;
    int32_t beMatchLockedTimes = 0;
    std::optional<std::vector<uint64_t>> recordBrokenIDList;
    int32_t brokenIdIndex = -1;
    uint64_t objUUID = 0;

public:
    // The states the per-frame scans read of every piece, declared last: they lie next to the
    // piece's own fields those scans read with them (Pieces declares those first), so that a scan
    // reads few memory lines a piece.
    //
    // Counted: the match-timer walk is skipped while every block of the thread is at rest. Part
    // of a piece's chain key; read by the final-matching scan.
    CountedState<MatchThree::MatchState, MatchState_None, MatchThree::MatchState, AlsoCounts<ChainKeyKind, AutoMatchKind>>
        MatchState;
    CountedState<MatchThree::MatchRecoverState, MatchRecover_None> MatchRecoverState;
    // Counted (and so watched, as are the piece fields chains depend on): the chain pass rereads
    // the board only after a write, and the drop's completion test needs no walk while nothing drops.
    CountedState<MatchThree::DropState, DropState_None> DropState;
    // Watched: the drop walks skip a frame in which nothing they read has changed.
    WatchedState<bool> ArriveTargetPos{false};
};

}  // namespace MatchThree
