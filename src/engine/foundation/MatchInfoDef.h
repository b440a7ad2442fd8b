#pragma once
// The descriptor of one hit, carried from its cause to every cell it reaches. The hit pipeline
// changes its public fields after construction.

#include <cstdint>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/MatchEnums.h"

namespace MatchThree {

class MatchInfoDef {
public:
    explicit MatchInfoDef(MatchTypeEnum _matchType) : matchType(_matchType) {}
    MatchInfoDef(MatchTypeEnum _matchType, MatchWayEnum _matchWay) : matchType(_matchType), matchWay(_matchWay) {}
    MatchInfoDef(MatchTypeEnum _matchType, MatchWayEnum _matchWay, EffectSwapEnum _effectSwapType)
        : matchType(_matchType), matchWay(_matchWay), effectSwapType(_effectSwapType) {}

    MatchTypeEnum matchType;
    MatchWayEnum matchWay = MatchWay_Normal;
    EffectSwapEnum effectSwapType = EffectSwap_None;
    // The effect spreads jam to the cells it reaches.
    bool attackJam = false;
    // Colour of the chain or piece that caused a neighbour hit.
    PiecesType matchPiecesType = PiecesType_None;
    // Match id of the effect; 0 for none. One effect breaks a multi-cell element once.
    uint64_t matchUUID = 0;
};

}  // namespace MatchThree
