#pragma once
// Collectables that leave the board through the collection exits.
// Until its turn rules are built it keeps the contract's default answers.

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class CollectPiecesControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Lists the collectables standing on an exit; nothing yet.
    void checkCollect() {}
};

}  // namespace MatchThree
