#pragma once
// Marks on pieces that the player collects.
// Until its turn rules are built it keeps the contract's default answers.
#include <memory>

#include <cstdint>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {
class MatchChain;
class Pieces;

// How a mark was collected.
enum CustomMarkCollectTypeEnum : int32_t {
    CustomMarkCollect_None = 0,
    CustomMarkCollect_ChainMatch = 1,
    CustomMarkCollect_SingleMatch = 2,
    CustomMarkCollect_ChocoalteSwallow = 3,
    CustomMarkCollect_PutIntoBooster = 4,
    CustomMarkCollect_StepChange = 5,
    CustomMarkCollect_ColorEffectChange = 6,
    CustomMarkCollect_ChangeToCollection = 7,
};

class CustomMarkControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    void setCustomMarkInfo(float createProbability) { markProbability = createProbability; }
    void tryCollectMarkWithFixedPieces(const std::shared_ptr<Pieces>& /*pieces*/, CustomMarkCollectTypeEnum /*type*/) {}
    void tryCollectMarkWithChainMatch(MatchChain& /*chain*/) {}
    void tryAddMarkOnPieces(const std::shared_ptr<Pieces>& /*pieces*/) {}

private:
    float markProbability = 0.0f;
};

}  // namespace MatchThree
