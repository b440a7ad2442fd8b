#pragma once
// Mushrooms that match as a whole.
// Until its turn rules are built it keeps the contract's default answers.

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class MushroomControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;
};

}  // namespace MatchThree
