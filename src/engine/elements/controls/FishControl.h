#pragma once
// Target finder of flying fish, owned by the match control, one per battle. A fish prefers, in
// this order: its fixed target from the level file, the level's open missions, the colour an
// open curtain still collects, a fixed list of obstacle kinds, any occupied cell, any cell with a
// tile. Each chosen cell is marked as struck before the next fish is targeted, so the fish of one
// strike spread out. Every random choice comes from the board stream.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchEnums.h"
#include "engine/foundation/MatchRecords.h"

namespace MatchThree {

class BlockBase;
class MatchDataPool;

class FishControl {
public:
    explicit FishControl(std::shared_ptr<MatchDataPool> level);

    // Binds each fish piece standing on a fixed-target cell of the level file to its target.
    void readyAfterInitChessBoard();
    void increasePosNeverBeFishTarget(const std::vector<CoordinateInt>& posList);
    // Writes the chosen cell into the record and returns it; (-1, -1) when no cell qualifies.
    CoordinateInt findTargetPos(FishFlyInfo& fishFlyInfo, const std::vector<CoordinateInt>& excludePosList);
    // Marks a chosen cell as struck; duration is the flight time in seconds.
    void strikeTargetPos(int32_t column, int32_t row, float duration);

    std::shared_ptr<MatchDataPool> level;
    // Fish piece id -> packed target cell; each entry is used at most once.
    std::unordered_map<uint64_t, int32_t> fishFixedTargetInfoMap;
    // Packed cells no fish may target for the rest of the battle.
    std::vector<int32_t> neverBeTargetPosList;
    // Per packed board cell: whether the current search excludes it.
    std::vector<char> currentNotBeTargetPosList;
    // Candidates of one element search; empty between searches.
    std::vector<std::shared_ptr<BlockBase>> elementInMatchZoneList;
    bool prepareFlag = false;

private:
    using Cell = std::optional<CoordinateInt>;

    void prepareForFind(const FishFlyInfo& fishFlyInfo, const std::vector<CoordinateInt>& excludePosList);
    void excludeCell(int32_t column, int32_t row);
    bool isExcluded(int32_t column, int32_t row) const;
    bool isFree(int32_t column, int32_t row) const;

    Cell findFixedTarget(const FishFlyInfo& fishFlyInfo);
    Cell findTargetPosWithMission(FishFlyInfo& fishFlyInfo);
    Cell findTargetPosWithMission(MissionTypeEnum missionType);
    Cell findTargetPosWithCurtain();
    Cell findTargetPosWithOtherFixedEle();
    Cell findTargetPosWithElement(MyElement eleType);
    Cell findTargetPosWithPiecesType(PiecesType piecesType);
    Cell findTargetPosWithMissionCollect();
    Cell findTargetPosWithNoneJam();
    Cell randomTargetPosWhole();
    Cell forceRandomNotEmptyTargetPos();
    Cell findValidSlatMoveTargetPos(int32_t column, int32_t row);
    // Rotating scan over the kinds with an element search as the test.
    Cell findWithElementKinds(const std::vector<MyElement>& kinds);
    // The downstream cells of a collectable that a fish may hit to bring it down, in two lists.
    void traceCollectablePath(const CoordinateInt& start, std::vector<CoordinateInt>& preferred,
                              std::vector<CoordinateInt>& plain);
    Cell scanFreeCells(const std::vector<CoordinateInt>& cells);
    bool passesElementGate(const BlockBase& candidate, MyElement eleType) const;
    static bool isItemMultiLinkBeTargetEnable(const BlockBase& cellObject);
};

}  // namespace MatchThree
