#pragma once
// Safe boxes: a 2 x 2 element drawn once, from its real cell, by two skeletal animations (the box
// and its match layer high in the effect band) that breathe at the box's level and play one open
// step per hit; the opened box leaves two seconds after its last hit.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/elements/stones/ClearingElementItem.h"
#include "battle/elements/ElementComponentControl.h"
#include "battle/view/pool/PoolKeys.h"

namespace platform {
class SkeletonPlayer;
}  // namespace platform

namespace ElementItem {

class SafeBox final : public ClearingElementItem<SafeBox> {
public:
    static constexpr SkeletonType PoolKey = SkeletonType::SafeBox;
    // Index: level - 1.
    static constexpr std::array<const char*, 5> breathAnimations = {"lv5-breath", "lv4-breath", "lv3-breath", "lv2-breath", "lv1-breath"};
    // Index: the level after the hit.
    static constexpr std::array<const char*, 5> matchAnimations = {"lv5-lv6", "lv4-lv5", "lv3-lv4", "lv2-lv3", "lv1-lv2"};

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;
    void SetItemLevel(int32_t level);
    void DemoteLevel(int32_t curLevel, std::function<void()> onClearComplete);
    void PlayMatchEffect(int32_t curLevel);
    void SetChildOffset(float x, float y, float z);
    int32_t CurLevel() const { return curLevel; }
    // The sound of a hit that leaves the box at the level.
    static int32_t MatchSound(int32_t curLevel);

    // Fields: the child paths "root" (the pictures), "body", "matchBody", "effects", and
    // "matchLevelEffects" (a list of child paths indexed by the new level).
    void ReadFields(const nlohmann::json& fields) override;

private:
    platform::GameObject* child(const std::string& path) const { return gameObject()->FindChild(path); }
    platform::SkeletonPlayer* skeletonAt(const std::string& path) const;
    void playBoth(const std::string& bodyAnimation, const std::string& matchAnimation);

    std::string rootPath = "root";
    std::string bodyPath = "root/body";
    std::string matchBodyPath = "root/match_body";
    std::string effectsPath = "root/effects";
    std::vector<std::string> matchLevelEffects;
    int32_t curLevel = 0;
};

}  // namespace ElementItem

class ElementSafeBoxControl final
    : public ElementComponentControl<ElementSafeBoxControl, ElementItem::SafeBox, MatchThree::ItemType_SafeBox,
                                     static_cast<int32_t>(BattleOrderInLayer::ChocolateMachine)> {
public:
    ElementSafeBoxControl()
        : ElementComponentControl(ElementViewKind{MatchThree::ItemType_SafeBox, "SafeBox", "element_safebox", BattleOrderInLayer::ChocolateMachine}) {}
    // Null for the linked cells of a box.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
};
