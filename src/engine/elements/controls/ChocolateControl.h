#pragma once
// Chocolate that spreads and grows at the end of a turn.
// Until its turn rules are built it keeps the contract's default answers.

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class ChocolateControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;
};

}  // namespace MatchThree
