#pragma once
// Drills that strike along their direction once charged.
// Until its turn rules are built it keeps the contract's default answers.
#include <cstdint>
#include <memory>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {
class MatchChain;
class MatchInfoDef;
class Pieces;

class DrillControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    void completePiecesCollectWithChain(MatchChain& /*chain*/) {}
    void completePiecesCollect(const std::shared_ptr<Pieces>& /*pieces*/) {}
    // The drill view's signal that the drill with that id starts to strike.
    void drillStartStrike(uint64_t /*drillId*/) {}
    // Advances the drill strikes of the effect timeline.
    void handleDrillMatchDelay(float /*dTime*/) {}
    void fixedPosHappenDrillStrike(const std::shared_ptr<MatchInfoDef>& /*matchInfo*/, int32_t /*column*/, int32_t /*row*/) {}
};

}  // namespace MatchThree
