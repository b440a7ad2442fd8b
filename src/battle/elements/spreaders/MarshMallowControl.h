#pragma once
// Marshmallow: a lump on the bottom layer and the net that grows over it, both drawn by one
// template whose component shows either part. A hit plays the part's way out and then gives the
// object back; spreads and grows bring in new parts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle/elements/ElementItem.h"
#include "battle/elements/ElementViewControl.h"
#include "platform/core/Object.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

namespace platform {
class GameObject;
class SkeletonPlayer;
}  // namespace platform

namespace ElementItem {

class MarshMallow final : public IElementItem<MarshMallow, MatchThree::ItemBase> {
public:
    static constexpr int32_t kLumpLevel = 1;
    static constexpr int32_t kNetLevel = 2;

    // The lump and the net keep their own orders whatever is passed.
    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;
    // Level 1 shows the breathing lump, level 2 the breathing net; other levels change nothing.
    void SetItemLevel(int32_t level);
    void PlayLumpSkeletonAnimation(const std::string& name, std::function<void()> onComplete);
    void PlayNetSkeletonAnimation(const std::string& name, std::function<void()> onComplete);

    // Fields: the child paths "lump" and "net", each holding its part's skeleton.
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    void play(platform::SkeletonPlayer* skeleton, const std::string& name, std::function<void()> onComplete);
    platform::SkeletonPlayer* lumpSkeleton() const;
    platform::SkeletonPlayer* netSkeleton() const;

    std::string lumpPath = "lump";
    std::string netPath = "net";
    platform::ObjectRef<platform::GameObject> LumpGameObj;
    platform::ObjectRef<platform::GameObject> NetGameObj;
    ClearCallback onItemClear;
};

}  // namespace ElementItem

class ElementMarshMallowControl final : public ElementViewControl<ElementMarshMallowControl> {
public:
    ElementMarshMallowControl();
    platform::GameObject* createLump(const std::shared_ptr<MatchThree::ItemBase>& item);
    platform::GameObject* createNet(const std::shared_ptr<MatchThree::ItemBase>& item);
    void OnItemClear(ElementItem::MarshMallow* component, const std::shared_ptr<MatchThree::ItemBase>& item);

private:
    void spreads(const MatchThree::MsgMarshmallowSpread& spread);
    void grows(const MatchThree::MsgMarshmallowGrow& grow);
    void hit(platform::GameObject* object, const std::shared_ptr<MatchThree::ItemBase>& item, int32_t level);
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t level);
    // Puts a new part at its cell, lets it come in and enters it in the element map.
    ElementItem::MarshMallow* bringIn(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t level);
};
