#pragma once
// Counting of matched pieces by collectors (curtains and drills): the first collector of the
// record that still wants the piece's colour and stands in the match zone counts it, and the piece
// carries that collector's mark so that the view flies it there.

#include <cstdint>
#include <memory>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"

namespace MatchThree {

// The collector that counted the piece, or null.
template <typename Collector>
std::shared_ptr<Collector> countCollectedPieces(MatchDataPool& level, MyElement kind, Pieces& pieces) {
    const auto* record = level.getElementList(kind);
    if (!record || record->empty() || pieces.getEffectType() == PiecesEffect_Gift) return nullptr;
    for (const auto& block : *record) {
        auto collector = std::dynamic_pointer_cast<Collector>(block);
        if (!collector || collector->CollectCount <= 0 || collector->CollectType != pieces.PiecesType) continue;
        if (!level.isMatchZoneColumnRow(collector->Column, collector->Row, true)) continue;
        --collector->CollectCount;
        pieces.CompleteElementCollectType = kind;
        pieces.CompleteElementCollectID = collector->ObjUUID();
        return collector;
    }
    return nullptr;
}

// Offers every piece of a matched chain that did not resist it to the count.
template <typename Chain, typename CountOne>
void countCollectedChain(MatchDataPool& level, MyElement kind, const Chain& chain, CountOne countOne) {
    if (level.getElementCount(kind) == 0) return;
    for (const auto& pieces : chain.getPiecesList()) {
        if (pieces && !pieces->ChainMatchBeResist) countOne(pieces);
    }
}

}  // namespace MatchThree
