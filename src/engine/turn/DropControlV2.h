#pragma once
// Drop model 2: pieces move cell by cell along the flow lines with acceleration, slide
// diagonally into cells nothing upstream can feed, pass portals shown by a moving copy, and
// short cell locks space the pieces of a stream.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/turn/DropControlBase.h"
#include "engine/turn/DropControlLineGaps.h"
#include "engine/turn/DropControlPlainCells.h"

namespace MatchThree {

// A cell closed to refill for a short time after a piece left it from rest.
struct LockPosTime {
    LockPosTime(CoordinateInt _pos, float _time) : pos(_pos), time(_time) {}

    CoordinateInt pos;
    float time;
};

class DropControlV2 : public DropControlBase {
public:
    // Seconds a cell stays locked after a piece starts from it.
    static constexpr float MoveLockTime = 0.045f;

    explicit DropControlV2(std::shared_ptr<MatchDataPool> level);
    ~DropControlV2() override;

    void initData() override;
    void update(float dTime) override;
    bool handleComplete() override;
    void piecesStartingMove(const std::shared_ptr<Pieces>& pieces, const CoordinateInt& moveDirection) override;

    void updateMovePosUnlock(float dTime);
    void increaseMovePosLock(const CoordinateInt& lockPos);
    void updatePiecesMove(float dTime);
    void checkMovingPiecesArriveTargetPos(Pieces& pieces, float moveDis) const;
    void updateTransmitCopyPiecesMove();
    void piecesIntoTransmit(const std::shared_ptr<Pieces>& transPieces);
    void checkPiecesMove();
    void checkPiecesCreate();
    void checkPiecesSlatMove(const std::vector<CoordinateInt>& linePosList, int32_t startIdx, int32_t endIdx);
    void resumePiecesMovedOverJust();
    void checkPiecesOverMove(float dTime);

    bool checkMoveAtSourcePosBlockByFence(int32_t sourceColumn, int32_t sourceRow) const;

    std::vector<std::shared_ptr<Pieces>> recordMovedOverJustList;
    std::vector<std::shared_ptr<Pieces>> recordMovingList;
    std::vector<LockPosTime> movePosLockList;

private:
    // Whether a moving piece in its cell of the board still drops: then anyPieceDropping holds
    // too, without its walk over the board.
    bool movingPieceDropsOnBoard() const;
    // Brings a piece that arrived (or was stopped) to rest at its cell's centre, marked as just
    // moved over.
    void stopMoving(Pieces& pieces);
    // Moves the piece of one cell into another in the grid; its handle there.
    const std::shared_ptr<Pieces>& movePiecesInGrid(const CoordinateInt& from, const CoordinateInt& to);

    // The fill and slide walks over the flow lines (checkPiecesMove skips them when it can).
    void walkFlowLines();
    // The flow lines' empty cells, for the walks.
    DropControlLineGaps lineGaps;
    // The tiles, sources and line starts of plain cells, for the walks.
    DropControlPlainCells plainCells;
    // The source the fill walk asks for an empty line cell, after the draws it makes there; null
    // when it asks none.
    const CoordinateInt* fillSourceFor(const CoordinateInt& cell);

    // What the walks read, on a board where that is the grid, the cells' counters and element
    // lists and the pieces they ask whether they may move (no layered element, curtain or fence):
    // at an unchanged stamp, with every asked piece as it was, a walk that changed nothing asks the
    // same questions, gets the same answers and changes nothing again, whatever it draws, unless a
    // draw picked among sources.
    struct WalkStamp {
        uint64_t pieceGridWrites = 0;
        uint64_t cellStateWrites = 0;
        uint64_t cellElementChanges = 0;
        uint64_t cellMarks = 0;
        std::size_t spawners = 0;
        bool fixedSeed = false;
        bool operator==(const WalkStamp&) const = default;
    };
    std::optional<WalkStamp> walkStamp() const;
    // What the walks read of a piece to tell whether it may start to drop or move on.
    struct DropView {
        MatchThree::DropState dropState = DropState_None;
        bool matching = false;
        bool combining = false;
        bool moveLocked = false;
        bool swapping = false;
        bool arrived = false;
        bool operator==(const DropView&) const = default;
    };
    static DropView dropViewOf(const Pieces& pieces);
    using AskedPieces = std::vector<std::pair<const Pieces*, DropView>>;
    // Whether the piece may start to drop (starts) or, just arrived and free, move on without
    // stopping; noted among the walk's asked pieces.
    bool askMayMove(const Pieces& pieces, bool& starts);
    // What lets a piece start to drop: its own state, and its cell (no element holding it there,
    // no curtain over it).
    static bool mayStart(const DropView& view);
    bool cellLetsStart(const Pieces& pieces) const;
    AskedPieces askedPieces;
    // The stamp after the last walk that changed nothing, how many draws it made and the pieces it
    // asked (all in the grid, which the stamp holds unchanged, so all alive); read only while kept.
    struct StillWalk {
        WalkStamp stamp;
        uint64_t draws = 0;
        AskedPieces asked;
    };
    StillWalk stillWalk;
    bool stillWalkKept = false;
    // The room of the list of spawners checkPiecesCreate serves, kept from frame to frame.
    std::vector<std::shared_ptr<ItemPiecesCreate>> spawnersToServe;
    // Set by a walk whose draw chose one of several sources.
    bool pickedAmongSources = false;
};

}  // namespace MatchThree
