#pragma once
// Cup holders that break in groups.
// Until its turn rules are built it keeps the contract's default answers.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/OrderedMap.h"

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {
class ItemCupHolder;

class CupHolderControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Group id -> the cup holders of the group.
    OrderedMap<int32_t, std::vector<std::shared_ptr<ItemCupHolder>>> itemCupHolderGroupList;
};

}  // namespace MatchThree
