#pragma once
// The cycle that magic boxes and rocket shells share: a hit at level 1 puts the element into a
// short wait (its kind's hit rule); when the wait has run out it strikes, then recovers
// for a while and comes back at its full level. The controls hold the turn while any element of
// their kind is out of its idle state.

#include <memory>
#include <vector>

#include "engine/foundation/BlockBase.h"

namespace MatchThree {

template <typename State>
struct RechargeStates {
    State idle;
    State waiting;
    State recovering;
    int32_t fullLevel;
};

// One frame of the cycle for every element of the record, in record order.
template <typename Kind, typename State, typename StateOf, typename Strike>
void runRechargeCycle(const std::vector<std::shared_ptr<BlockBase>>& record, const RechargeStates<State>& states,
                      float recoverTime, float dTime, StateOf stateOf, Strike strike) {
    // Copied: a strike may reach the record.
    const auto elements = record;
    for (const auto& block : elements) {
        auto element = std::dynamic_pointer_cast<Kind>(block);
        if (!element) continue;
        State& state = stateOf(*element);
        if (state == states.recovering) {
            if (!element->decreaseCDTime(dTime)) {
                element->ItemLevel(states.fullLevel);
                state = states.idle;
            }
        } else if (state == states.waiting) {
            if (!element->decreaseCDTime(dTime)) {
                strike(element);
                state = states.recovering;
                element->CutDownTime = recoverTime;
            }
        }
    }
}

template <typename Kind, typename State, typename StateOf>
bool allIdle(const std::vector<std::shared_ptr<BlockBase>>& record, State idle, StateOf stateOf) {
    for (const auto& block : record) {
        auto* element = dynamic_cast<Kind*>(block.get());
        if (element && stateOf(*element) != idle) return false;
    }
    return true;
}

}  // namespace MatchThree
