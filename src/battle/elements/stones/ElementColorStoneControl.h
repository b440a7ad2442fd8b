#pragma once
// Colour stones: a sprite stone of one piece colour that shows its level, with the hit effects
// of its colour; the last hit hides the stone and it leaves a second later.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "battle/elements/stones/ClearingElementItem.h"
#include "battle/elements/ElementComponentControl.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/foundation/BoardEnums.h"

namespace ElementItem {

class ColorStone final : public ClearingElementItem<ColorStone> {
public:
    static constexpr SkeletonType PoolKey = SkeletonType::ColorStone;
    // The colour word of each piece colour.
    static const std::map<MatchThree::PiecesType, std::string>& stoneColors();

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;
    void SetBodySprite(const MatchThree::ItemBase& item, int32_t level);
    void SetEffect(const std::string& colorWord);
    static void PlayEffectFx(platform::GameObject* effect);

    const std::string& Color() const { return color; }
    int32_t CurItemLevel() const { return curItemLevel; }
    platform::GameObject* MatchFxLevelV1V2() const { return matchFxLevel_v1v2.Get(); }
    platform::GameObject* MatchFxLevelV3() const { return matchFxLevel_v3.Get(); }

    // Fields: the child paths "body" (sprite and frame animation) and "effect" (one child per
    // colour word).
    void ReadFields(const nlohmann::json& fields) override;

private:
    platform::GameObject* body() const { return gameObject()->FindChild(bodyPath); }
    platform::GameObject* effect() const { return gameObject()->FindChild(effectPath); }

    std::string bodyPath = "body";
    std::string effectPath = "effect";
    platform::ObjectRef<platform::GameObject> matchFxLevel_v1v2;
    platform::ObjectRef<platform::GameObject> matchFxLevel_v3;
    int32_t curItemLevel = 0;
    std::string color;
};

}  // namespace ElementItem

class ElementColorStoneControl final
    : public ElementComponentControl<ElementColorStoneControl, ElementItem::ColorStone, MatchThree::ItemType_ColourStone,
                                     static_cast<int32_t>(BattleOrderInLayer::ColourStone)> {
public:
    ElementColorStoneControl()
        : ElementComponentControl(ElementViewKind{MatchThree::ItemType_ColourStone, "ColorStone", "element_colorstone", BattleOrderInLayer::ColourStone}) {}
};
