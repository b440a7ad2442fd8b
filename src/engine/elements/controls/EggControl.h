#pragma once
// Eggs that brood new pieces.
// Until its turn rules are built it keeps the contract's default answers.

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class EggControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Whether any egg brooded.
    bool checkEggBrood() { return false; }
};

}  // namespace MatchThree
