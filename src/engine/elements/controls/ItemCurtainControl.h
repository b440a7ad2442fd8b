#pragma once
// Curtains: a rectangle of cells out of play until enough pieces of the curtain's colour have been
// matched; then it opens, for its opening time or until the view reports the opening done, and
// leaves the record, which gives its cells back to play.

#include <cstdint>
#include <memory>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class MatchChain;
class Pieces;

class ItemCurtainControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    void update(float dTime) override;
    bool handleComplete() override;
    void deleteData() override { level.reset(); }

    void completePiecesCollect(const std::shared_ptr<Pieces>& pieces);
    void completePiecesCollectWithChain(MatchChain& chain);
    // The curtain view's signal that the opening of that curtain is over.
    void completeCurtainDestroy(uint64_t curtainId);

    // Frames for which the turn is held after a curtain was removed.
    int32_t delayFrame = 0;
};

}  // namespace MatchThree
