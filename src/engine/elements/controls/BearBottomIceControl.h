#pragma once
// Bears under ice, freed when every cell of them lost its ice.
// Until its turn rules are built it keeps the contract's default answers.

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class BearBottomIceControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Whether any bear was freed.
    bool checkBearBottomIceCollect() { return false; }
};

}  // namespace MatchThree
