#pragma once
// A colour stone filling a cell: only matches of its own colour beside it wear it down (and
// colour-bomb effects of that colour); any effect on its cell does too.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemColourStone : public ItemPolicyBase {
public:
    ItemColourStone(int32_t level, PiecesType matchPiecesType);
    static const ItemPolicy Policy;

    PiecesType MatchPiecesType;

    bool itemNeedPiecesRoundMatch(PiecesType piecesType) const override { return piecesType == MatchPiecesType; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override {
        return matchType == MatchType_Color && piecesType == MatchPiecesType;
    }
};

}  // namespace MatchThree
