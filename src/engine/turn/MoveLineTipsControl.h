#pragma once
// The flow hint of boards whose tiles do not all flow down: once started, it walks every flow
// line from its upstream start towards its end, one cell per step, and posts one message per
// cell so the view can draw an arrow there.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace MatchThree {

class MatchDataPool;

class MoveLineTipsControl {
public:
    explicit MoveLineTipsControl(std::shared_ptr<MatchDataPool> level);

    // Latched on the first call: some tile of the board flows in a direction other than down.
    bool getNeedMoveLineTips();
    // False when no hint is needed or a run is going.
    bool startMoveLineTips();
    // Advances a run by at most one step per call.
    void update(float dTime);
    void handleTipsOneRound();
    void initTileTipsRecord();
    void getMaxTileCountInMoveLine();
    // The longest of the listed flow lines; indices past the end are ignored.
    int32_t getMaxCountInLine(const std::vector<int32_t>& lineIndexList) const;

    const int32_t MoveLineTipsStatus_Wait = 0;
    const int32_t MoveLineTipsStatus_Running = 1;

    std::shared_ptr<MatchDataPool> level;
    int32_t maxTileCountInMoveLine = 0;
    int32_t moveLineTipsStatus = MoveLineTipsStatus_Wait;
    int32_t moveLineTipsTimes = 0;
    float moveLineTipsGapTimeSum = 0.0f;
    bool needTips = false;
    bool hadSetTipsEnable = false;
    // Encoded cell -> shown in the current run.
    std::unordered_map<int32_t, bool> recordTipsHandleWithTile;
    std::vector<int32_t> recordTileEncodePos;
};

}  // namespace MatchThree
