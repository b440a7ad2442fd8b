#pragma once
// What the jelly bomb and the jelly cake share: a four-cell element that is worn down explodes.
// The control hands the explosion to the match control's effect timeline as a timed record,
// holds one global swap lock for its duration, and finishes the element when the timeline reports
// the explosion over. Either at the end of a turn (one element per check, so the next explodes
// only after the board has settled) or, with the immediate setting, as soon as it is ready.

#include <memory>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/controls/ControlLinks.h"
#include "engine/elements/controls/ElementControlBase.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchEffectDelay.h"

namespace MatchThree {

// Kind: the element class; Delay: its effect record; StartMsg: the message of the start.
template <typename Kind, typename Delay, typename StartMsg, MyElement Element, MsgDispatchType StartType>
class JellySquareExplosion : public ElementControlBase {
public:
    static constexpr WatchedRecord kWatched[] = {WatchedRecord(Element)};

    explicit JellySquareExplosion(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), kWatched) {}

    void update(float /*dTime*/) override {
        if (MatchConfig::Cof_JellyBombTriggerImmediately) checkTrigger();
    }
    // With none of its kind on record a trigger check finds nothing to explode.
    bool mayRest() const override { return !anyRecorded(*level, kWatched); }

protected:
    // Whether the element is ready to explode (beyond being a reality at level 0, not recovering).
    virtual bool allCellsWornDown(const Kind& /*reality*/) const { return true; }

    bool checkTrigger() {
        auto& record = elementRecord(*level, Element);
        bool exploded = false;
        while (!record.empty()) {
            std::shared_ptr<Kind> reality;
            for (const auto& block : record) {
                auto candidate = std::dynamic_pointer_cast<Kind>(block);
                if (candidate && candidate->isReality() && candidate->ItemLevel() <= 0 &&
                    candidate->isMatchRecoverStateNone() && allCellsWornDown(*candidate)) {
                    reality = candidate;
                    break;
                }
            }
            if (!reality) return exploded;
            explode(reality);
            exploded = true;
            if (!MatchConfig::Cof_JellyBombTriggerImmediately) return true;
        }
        return exploded;
    }

    void bombOver(const std::shared_ptr<Kind>& reality) {
        if (!reality) return;
        for (const auto& cell : reality->getLinkedObject()) cell->MatchState = MatchState_MatchOver;
        reality->MatchState = MatchState_MatchOver;
        level->decreaseGlobalSwapLock();
    }

private:
    // The element ends through the timeline's callback, not by this timer.
    static constexpr float kExplosionProcessTime = 99999.0f;

    void explode(const std::shared_ptr<Kind>& reality) {
        reality->MatchState = MatchState_Matching;
        reality->MatchProcessTime = kExplosionProcessTime;
        level->removeElementRecord(reality);
        std::vector<std::shared_ptr<Kind>> otherCells;
        for (const auto& linked : reality->getLinkedObject()) {
            auto cell = std::static_pointer_cast<Kind>(linked);
            otherCells.push_back(cell);
            cell->MatchState = MatchState_Matching;
            cell->MatchProcessTime = kExplosionProcessTime;
            level->removeElementRecord(cell);
        }
        auto record = std::make_shared<Delay>(reality->Column, reality->Row, reality,
                                              MatchConfig::Cof_JellyCakeBombMatchWaitTime);
        if (MatchControl* matchControl = ControlLinks::matchControl()) matchControl->increaseDelayMatch(record);
        bool jamOnEveryCorner = true;
        for (const auto& [corner, cell] : record->cornerPosList) {
            const MatchItem* items = cellItems(*level, cell.column, cell.row);
            jamOnEveryCorner = jamOnEveryCorner && items && items->isHaveFixedItem(Ele_Jam);
        }
        record->matchInfo->attackJam = jamOnEveryCorner;
        // No swap is accepted until the explosion ends.
        level->increaseGlobalSwapLock();
        MsgDispatch::getInstance().postMsg(StartType, std::make_shared<StartMsg>(reality, std::move(otherCells)));
    }
};

}  // namespace MatchThree
