#pragma once
// Drills: each counts matched pieces of its colour; once full it waits for the view's start
// signal (or its own timer) and then bores a straight line from its cell to the edge of the
// match zone, hitting everything on its way, one cell per interval.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class DrillMatchDelay;
class ItemDrill;
class MatchChain;
class MatchInfoDef;
class Pieces;

class DrillControl : public ElementControlBase {
public:
    // Rests while no drill waits to strike: only a collected piece sets one waiting.
    explicit DrillControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), {}) {}

    void initData() override;
    void deleteData() override;
    void update(float dTime) override;
    bool handleComplete() override;
    bool mayRest() const override { return waitStrikeDrillList.empty(); }

    void completePiecesCollect(const std::shared_ptr<Pieces>& pieces);
    void completePiecesCollectWithChain(MatchChain& chain);
    // The drill view's signal that the drill with that id starts to move.
    void drillStartStrike(uint64_t drillId);
    void drillStartStrike(const std::shared_ptr<ItemDrill>& itemDrill);
    // Advances the running strikes; driven by the match control's effect-timeline update.
    void handleDrillMatchDelay(float dTime);
    void fixedPosHappenDrillStrike(const std::shared_ptr<MatchInfoDef>& matchInfo, int32_t column, int32_t row);

    struct WaitingDrill {
        std::shared_ptr<ItemDrill> drill;
        float remainTime;
    };
    // Full drills waiting to strike, in the order their counts filled.
    std::vector<WaitingDrill> waitStrikeDrillList;
    std::vector<std::shared_ptr<DrillMatchDelay>> drillMatchDelayList;

private:
    void boreStep(DrillMatchDelay& strike);
};

}  // namespace MatchThree
