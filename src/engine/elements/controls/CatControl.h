#pragma once
// Cats that hide in their nests.
// Until its turn rules are built it keeps the contract's default answers.

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class CatControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;
};

}  // namespace MatchThree
