#pragma once
// Lamps that upgrade at the end of a turn.
// Until its turn rules are built it keeps the contract's default answers.

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class LampControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;
};

}  // namespace MatchThree
