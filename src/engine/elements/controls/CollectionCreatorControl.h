#pragma once
// Creators that release collectables.
// Until its turn rules are built it keeps the contract's default answers.

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class CollectionCreatorControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;
};

}  // namespace MatchThree
