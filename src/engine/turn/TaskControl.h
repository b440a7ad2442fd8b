#pragma once
// Delayed changes of a cell's state counters; the board counts as busy until they are applied.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/BaseControl.h"
#include "engine/foundation/BoardEnums.h"

namespace MatchThree {

class MatchDataPool;

struct ChangeStateTask {
    float delay;
    int32_t column;
    int32_t row;
    ChessBoardStateEnum stateType;
    // Lower the counter when due, else raise it.
    bool decrease;
};

class TaskControl : public BaseControl {
public:
    explicit TaskControl(std::shared_ptr<MatchDataPool> level);

    void addTaskChangeState(float delay, int32_t column, int32_t row, ChessBoardStateEnum stateType, bool decrease);
    void update(float dTime) override;
    bool handleComplete() override { return changeStateTaskList.empty(); }
    // Rests with no task queued: only addTaskChangeState queues one.
    bool mayRest() const override { return changeStateTaskList.empty(); }

    std::shared_ptr<MatchDataPool> level;
    std::vector<ChangeStateTask> changeStateTaskList;
};

}  // namespace MatchThree
