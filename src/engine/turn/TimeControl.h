#pragma once
// An extra wait that the director honours before the all-complete pause begins.

#include <memory>

#include "engine/foundation/BaseControl.h"

namespace MatchThree {

class MatchDataPool;

class TimeControl : public BaseControl {
public:
    explicit TimeControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) {}

    // Raises the wait to delayTime; a smaller value changes nothing.
    void setTimeWithDelayCompleteMission(float delayTime) {
        if (delayTime > timeWithDelayCompleteMission) timeWithDelayCompleteMission = delayTime;
    }
    float getTimeWithDelayCompleteMission() const { return timeWithDelayCompleteMission; }
    void update(float dTime) override {
        if (timeWithDelayCompleteMission > 0.0001f)
            timeWithDelayCompleteMission = timeWithDelayCompleteMission - dTime > 0.0f ? timeWithDelayCompleteMission - dTime : 0.0f;
    }
    bool handleComplete() override { return true; }

    std::shared_ptr<MatchDataPool> level;
    float timeWithDelayCompleteMission = 0.0f;
};

}  // namespace MatchThree
