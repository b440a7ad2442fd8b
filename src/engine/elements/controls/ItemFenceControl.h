#pragma once
// Fences between cells, broken by hits on their side.
// Until its turn rules are built it keeps the contract's default answers.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/CoordinateInt.h"

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {
class MatchInfoDef;

class ItemFenceControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Hits the fence on the given side of the cell; nothing yet.
    void tryMatchItemFence(const std::shared_ptr<MatchInfoDef>& /*matchInfo*/, int32_t /*column*/, int32_t /*row*/,
                           const CoordinateInt& /*diretionType*/) {}
    void tryMatchItemFence(const std::shared_ptr<MatchInfoDef>& /*matchInfo*/, int32_t /*column*/, int32_t /*row*/,
                           const std::vector<CoordinateInt>& /*diretionTypes*/) {}
};

}  // namespace MatchThree
