/*
 * Holds changes to cell counters until their delay has run out, then applies each one to the level
 * by a step of 1 and drops it.
 */
#include "engine/turn/TaskControl.h"

#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

TaskControl::TaskControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) { restWhileUnrecorded({}); }

void TaskControl::addTaskChangeState(float delay, int32_t column, int32_t row, ChessBoardStateEnum stateType, bool decrease) {
    changeStateTaskList.push_back(ChangeStateTask{delay, column, row, stateType, decrease});
    wake();
}

void TaskControl::update(float dTime) {
    for (auto it = changeStateTaskList.begin(); it != changeStateTaskList.end();) {
        const float left = it->delay - dTime;
        // A delay that comes out at exactly zero is due: 0.5 less a dTime of 0.5 applies the
        // change in this update.
        if (left > 0.0f) {
            it->delay = left;
            ++it;
            continue;
        }
        if (it->decrease)
            level->decreaseStateAtColumnRow(it->column, it->row, it->stateType, 1);
        else
            level->increaseStateAtColumnRow(it->column, it->row, it->stateType, 1);
        it = changeStateTaskList.erase(it);
    }
}

}  // namespace MatchThree
