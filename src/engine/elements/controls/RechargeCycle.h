#pragma once
// The cycle that magic boxes and rocket shells share: a hit at level 1 puts the element into a
// short wait (its kind's hit rule); when the wait has run out it strikes, then recovers for a
// while and comes back at its full level. The control holds the turn while any element of its
// kind is out of its idle state.
//
// Cycle describes the kind: its element id, its state field with the idle, waiting and
// recovering values, its full level and its recovery time.

#include <memory>
#include <vector>

#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

template <typename Kind, typename Cycle>
class RechargeControl : public ElementControlBase {
public:
    static constexpr WatchedRecord kWatched[] = {WatchedRecord(Cycle::element)};

    explicit RechargeControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), kWatched) {}

    // Its elements keep all of its state.
    bool mayRest() const override { return !anyRecorded(*level, kWatched); }

    void update(float dTime) override {
        if (elementRecord(*level, Cycle::element).empty()) return;
        // Copied: a strike may reach the record.
        const auto elements = elementRecord(*level, Cycle::element);
        for (const auto& block : elements) {
            auto element = std::dynamic_pointer_cast<Kind>(block);
            if (!element) continue;
            auto& state = Cycle::stateOf(*element);
            if (state == Cycle::recovering) {
                if (!element->decreaseCDTime(dTime)) {
                    element->ItemLevel(Cycle::fullLevel);
                    state = Cycle::idle;
                }
            } else if (state == Cycle::waiting && !element->decreaseCDTime(dTime)) {
                strike(element);
                state = Cycle::recovering;
                element->CutDownTime = Cycle::recoverTime();
            }
        }
    }

    bool handleComplete() override {
        for (const auto& block : elementRecord(*level, Cycle::element)) {
            auto* element = dynamic_cast<Kind*>(block.get());
            if (element && Cycle::stateOf(*element) != Cycle::idle) return false;
        }
        return true;
    }

protected:
    virtual void strike(const std::shared_ptr<Kind>& element) = 0;
};

}  // namespace MatchThree
