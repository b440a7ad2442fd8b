#pragma once
// Custom marks: a flag on ordinary pieces that a script switches on for a battle. Each move may
// add a pending mark; pending marks go onto new plain pieces as the refill brings them; a marked
// piece used up in any way has its mark collected and reported with one reused message.

#include <cstdint>
#include <memory>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/foundation/messages/ProgressMessages.h"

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

struct CustomMarkInfo {
    // Chance per move of a new pending mark, 0 to 1.
    float createProbability = 0.0f;
    // Pending marks not yet placed.
    int32_t needCreateNum = 0;
};

class CustomMarkControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    void setCustomMarkInfo(float createProbability) { customMarkInfo.createProbability = createProbability; }
    void happenConsumeStep() override { tryCreateMarkInPool(); }
    void tryCreateMarkInPool();
    void tryAddMarkOnPieces(const std::shared_ptr<Pieces>& pieces);
    void tryCollectMarkWithFixedPieces(const std::shared_ptr<Pieces>& pieces, CustomMarkCollectTypeEnum type);
    void tryCollectMarkWithChainMatch(MatchChain& chain);

    CustomMarkInfo customMarkInfo;
    // The one instance posted; receivers copy what they keep.
    const std::shared_ptr<MsgCustomMarkCollect> msgCustomMarkCollect = std::make_shared<MsgCustomMarkCollect>();

private:
    void resetMessage();
    void postMessage();
};

}  // namespace MatchThree
