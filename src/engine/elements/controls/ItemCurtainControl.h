#pragma once
// Curtains that open after enough pieces of their colour were collected.
// Until its turn rules are built it keeps the contract's default answers.
#include <cstdint>
#include <memory>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {
class MatchChain;
class Pieces;

class ItemCurtainControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // The curtain view's signal that the curtain with that id is gone.
    void completeCurtainDestroy(uint64_t /*curtainId*/) {}
    void completePiecesCollectWithChain(MatchChain& /*chain*/) {}
    void completePiecesCollect(const std::shared_ptr<Pieces>& /*pieces*/) {}
};

}  // namespace MatchThree
