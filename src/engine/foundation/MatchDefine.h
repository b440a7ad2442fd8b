#pragma once
// Fixed constants of the engine: the neighbour directions and the direction lists whose order
// fixes the order of every neighbour scan.

#include <cstdint>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class MatchDefine {
public:
    static constexpr int32_t MachineRunLimitStep = 60;
    static constexpr int32_t BaseTinctPiecesType = 6;
    // Length of the per-colour tables indexed by PiecesType 0 to 6.
    static constexpr int32_t NumPiecesType = 7;

    static inline const CoordinateInt CoorDirection_Top{0, 1};
    static inline const CoordinateInt CoorDirection_Bottom{0, -1};
    static inline const CoordinateInt CoorDirection_Left{-1, 0};
    static inline const CoordinateInt CoorDirection_Right{1, 0};
    static inline const CoordinateInt CoorDirection_TopLeft{-1, 1};
    static inline const CoordinateInt CoorDirection_TopRight{1, 1};
    static inline const CoordinateInt CoorDirection_BottomLeft{-1, -1};
    static inline const CoordinateInt CoorDirection_BottomRight{1, -1};

    static inline const std::vector<CoordinateInt> FourCoorDirectionList{
        CoorDirection_Top, CoorDirection_Bottom, CoorDirection_Left, CoorDirection_Right};
    static inline const std::vector<CoordinateInt> EightCoorDirectionList{
        CoorDirection_Top,     CoorDirection_Bottom,   CoorDirection_Left,       CoorDirection_Right,
        CoorDirection_TopLeft, CoorDirection_TopRight, CoorDirection_BottomLeft, CoorDirection_BottomRight};
    static inline const std::vector<CoordinateInt> FourSlatDirectionList{
        CoorDirection_TopLeft, CoorDirection_TopRight, CoorDirection_BottomLeft, CoorDirection_BottomRight};

    // Scripts may read or replace it; the engine uses the data pool's own colour order.
    std::vector<PiecesType> NormalPiecesTypeOrder;
};

}  // namespace MatchThree
