#pragma once
// Magic boxes that strike chosen cells when charged.
// Until its turn rules are built it keeps the contract's default answers.
#include <memory>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {
class ItemMagicBox;

class MagicBoxControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Chooses the box's targets and strikes them; nothing yet.
    void strikeMatch(const std::shared_ptr<ItemMagicBox>& /*magicBox*/) {}
};

}  // namespace MatchThree
