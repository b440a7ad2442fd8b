#pragma once
// Potion: a 2 x 2 box of up to four coloured bottles. A hit empties the bottles whose colour the
// engine has cleared, each with its own clear effect and the box's click; when the last bottle is
// empty the box clears and leaves half a second later.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "battle/elements/ElementItem.h"
#include "battle/elements/ElementComponentControl.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/foundation/BoardEnums.h"

namespace ElementItem {

class Potion final : public IElementItem<Potion, MatchThree::ItemBase> {
public:
    static constexpr SkeletonType PoolKey = SkeletonType::Potion;
    static constexpr int32_t BottleCount = 4;
    static constexpr const char* PotionClickAnimationName = "click";
    static constexpr float kLeaveDelay = 0.5f;
    using Colours = std::array<MatchThree::PiecesType, BottleCount>;

    // The skin of a colour's bottle ("default" for a colour without one).
    static std::string BottleSkin(MatchThree::PiecesType colour);
    // The clear-effect template of a colour; empty for a colour without one.
    static std::string BottleClearEffect(MatchThree::PiecesType colour);
    static bool IsEmpty(const Colours& colours);

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemGo, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;
    void SetChildOffset(platform::Vector3 offset);
    void ClearBottle(int32_t index, const std::shared_ptr<MatchThree::ItemBase>& item);
    platform::GameObject* GetBottleSlot(int32_t index) const;
    platform::GameObject* Bottle(int32_t index) const;
    // "click" on the box and every bottle still shown but the one left out.
    void PlayPotionClickAnimation(int32_t leftOut);

    const Colours& CurrentColours() const { return curPotionPiecesTypes; }

private:
    platform::GameObject* part(const std::string& name) const;

    ClearCallback onItemClear;
    Colours curPotionPiecesTypes{};
};

}  // namespace ElementItem

class ElementPotionControl final : public ElementComponentControl<ElementPotionControl, ElementItem::Potion, MatchThree::ItemType_Potion,
                                                                  static_cast<int32_t>(BattleOrderInLayer::Potion)> {};
