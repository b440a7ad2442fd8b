#pragma once
// The collection creator: a 2 x 2 box hit down from level 4 to 1 that then throws a collectable
// onto a cell, once for each creation it holds, and leaves after the last.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "battle/elements/ElementItem.h"
#include "battle/elements/curtains/ComponentControl.h"
#include "platform/core/Object.h"

namespace MatchThree {
class ItemBase;
class MsgCollectionCreate;
}  // namespace MatchThree

namespace platform {
class GameObject;
class SkeletonPlayer;
}  // namespace platform

namespace ElementItem {

class CollectionCreator final : public IElementItem<CollectionCreator, MatchThree::ItemBase> {
public:
    static constexpr int32_t DefaultStartLevel = 4;
    static constexpr float kJumpTime = 0.5f;
    static constexpr float kClearSoundDelay = 0.4f;
    // Idle animation by item level, and hit animation by the level after the hit ("": none).
    static constexpr std::array<const char*, 5> CreatorItemLevelAnimations{"", "", "lv3_breath", "lv2_breath", "lv1_breath"};
    static constexpr std::array<const char*, 5> CreatorMatchAnimations{"", "lv3_4", "lv2_3", "lv1_2", ""};

    // The body takes the order; the remain count and the step effects keep their own.
    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;

    void SetItemLevel(int32_t level, bool appendAnimation);
    void UpdateCreatorNumDisplay(int32_t remain);
    void PlayCollectionCreating(int32_t curLevel);
    void ProcessCreatorComplete(const std::shared_ptr<MatchThree::ItemBase>& item, bool appendAnimation);
    void PerformCollectionCreate(const MatchThree::MsgCollectionCreate& message);

    // Fields: the child paths "rootChild", "body", "remain", "flyCollection", "flyStartSlot",
    // "effectStep1", "effectStep2", "effectStepFinalOut".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    platform::GameObject* part(const std::string& key) const;
    platform::SkeletonPlayer* skeletonOf(const std::string& key) const;

    std::unordered_map<std::string, std::string> paths;
    std::unordered_map<std::string, platform::ObjectRef<platform::GameObject>> parts;
    ClearCallback onItemClear;
};

}  // namespace ElementItem

class EelementCollectionCreatorControl final
    : public ComponentControl<EelementCollectionCreatorControl, ElementItem::CollectionCreator, true> {
public:
    static constexpr const char* kKindName = "collection creator";

    EelementCollectionCreatorControl();
    // The creator's real (top-left) cell only; its other cells have no object.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void OnItemMatch(platform::GameObject* sceneObject, const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel);

private:
    void hit(const std::shared_ptr<MatchThree::ItemBase>& item);
    void creates(const MatchThree::MsgCollectionCreate& create);
};
