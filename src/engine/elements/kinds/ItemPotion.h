#pragma once
// A potion over four cells sharing one level, one colour slot per cell. Matches beside it of a
// colour it still holds hit it; each hit clears one slot and takes one level, and one effect
// reaching several cells counts once (broken-id history).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/elements/kinds/ItemMultiLink.h"

namespace MatchThree {

class ItemPotion : public ItemMultiLink {
public:
    static constexpr int32_t PotionNum = 4;

    ItemPotion(const std::shared_ptr<ItemPotion>& reality, SquareCornerTypeEnum cornerType);

    // The cell's slot in the colour list: LeftTop 0, RightTop 1, LeftBottom 2, RightBottom 3.
    int32_t SortIndex = 0;

    // Stores the colours of slots 0 to 3 on the reality.
    void setPotionType(PiecesType p1, PiecesType p2, PiecesType p3, PiecesType p4);
    const std::array<PiecesType, PotionNum>& getPotionTypeList() const { return realityAs<ItemPotion>().potionTypeList; }
    int32_t getPotionCount() const { return PotionNum; }
    // Whether this object's own list holds the colour (meaningful on the reality). A cleared
    // slot holds no colour, so a colourless hit never counts as contained.
    bool isContainPotion(PiecesType colour) const;
    // The reality's cells in slot order, fixed on the first call.
    const std::array<CoordinateInt, PotionNum>& getPotionCoordinateList();
    // Clears at most one slot: with a colour, the given slot when it holds it, else the first that
    // does; without one, the given slot when it holds a colour, else the first coloured slot from
    // a start drawn from the board stream, wrapping.
    void eliminatePotion(PiecesType colour, int32_t slot);

    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType piecesType) const override;
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;

private:
    // The slot of the cell that the hit under way reached first; -1 between hits.
    static inline thread_local int32_t firstBrokenIndex = -1;

    std::array<PiecesType, PotionNum> potionTypeList{PiecesType_None, PiecesType_None, PiecesType_None,
                                                     PiecesType_None};
    std::optional<std::array<CoordinateInt, PotionNum>> coordinateList;
};

}  // namespace MatchThree
