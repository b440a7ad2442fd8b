#pragma once
// Equality comparers of tables keyed by an enumeration: equal when the values are, hashed by
// the value itself. Usable as the Hash and KeyEqual of unordered containers.

#include <cstddef>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/MatchEnums.h"

namespace MatchThree {

template <typename Enum>
struct EnumCompare {
    bool Equals(Enum x, Enum y) const { return x == y; }
    int GetHashCode(Enum v) const { return static_cast<int>(v); }

    bool operator()(Enum x, Enum y) const { return Equals(x, y); }
    std::size_t operator()(Enum v) const { return static_cast<std::size_t>(GetHashCode(v)); }
};

using SquareCornerTypeCompare = EnumCompare<SquareCornerTypeEnum>;
using MyElementCompare = EnumCompare<MyElement>;
using MissionTypeEnumCompare = EnumCompare<MissionTypeEnum>;
using PiecesEffectTypeCompare = EnumCompare<PiecesEffectType>;
using StatisticTypeEnumCompare = EnumCompare<StatisticTypeEnum>;
using ChessBoardStateEnumCompare = EnumCompare<ChessBoardStateEnum>;
using DropElementTypeEnumCompare = EnumCompare<DropElementTypeEnum>;

}  // namespace MatchThree
