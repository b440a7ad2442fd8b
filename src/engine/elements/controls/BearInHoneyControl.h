#pragma once
// Bears in honey and the honey around them.
// Until its turn rules are built it keeps the contract's default answers.

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class BearInHoneyControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Whether any honey was struck by the automatic clearing.
    bool strikeHoneyAutoMatch() { return false; }
};

}  // namespace MatchThree
