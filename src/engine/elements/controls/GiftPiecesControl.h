#pragma once
// Gift pieces: a hit gift is queued by the turn engine instead of matched; in the next frame of
// the matching phase this control deletes it and fills its cell with one content drawn by weight
// from the level's gift table (a special, an obstacle piece, chocolate, marshmallow, ...).

#include <memory>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/elements/controls/ElementControlBase.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class BlockBase;
struct GiftPiecesRandomEle;

class GiftPiecesControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    void update(float dTime) override;
    bool handleComplete() override;

    void handleGiftPiecesRandomCreate();
    static PiecesEffectType getEffectTypeWithEleType(MyElement eleType);
    // The effect of a piece created under an obstacle, drawn over the table's special entries.
    PiecesEffectType randomEffectTypeUnderEle();

    // Pause after a batch of gifts; runs while above 0.001.
    float giftPiecesMatchWaitTime = 0.0f;

private:
    // Fills the cell by the winning entry; what was created, in creation order.
    std::vector<std::shared_ptr<BlockBase>> fillCell(const CoordinateInt& cell, const GiftPiecesRandomEle& entry);
    // A piece of a random colour of the level; null when no colour can be drawn.
    std::shared_ptr<BlockBase> createRandomColourPieces(const CoordinateInt& cell, PiecesEffectType effect);
};

}  // namespace MatchThree
