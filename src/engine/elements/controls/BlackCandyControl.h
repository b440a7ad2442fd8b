#pragma once
// Black candies that match in pairs.
// Until its turn rules are built it keeps the contract's default answers.
#include <memory>
#include <utility>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {
class ItemBlackCandy;

class BlackCandyControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    using TwinList = std::vector<std::pair<std::shared_ptr<ItemBlackCandy>, std::shared_ptr<ItemBlackCandy>>>;

    // The pairs of black candies that belong together, for the view.
    TwinList getTwinBlackCandyList() const { return {}; }
};

}  // namespace MatchThree
