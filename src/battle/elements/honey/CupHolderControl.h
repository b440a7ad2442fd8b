#pragma once
// Cup holders: each a cup-holder template on its cell, belonging to a group with a floor of its
// own. A hit shows the emptied holder and shakes the group's full ones; when the engine reports
// the group broken, its holders go at once and its floor after its effect.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/elements/ElementViewControl.h"
#include "engine/foundation/OrderedMap.h"
#include "platform/core/Object.h"

namespace MatchThree {
class ItemBase;
class ItemCupHolder;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

namespace ElementItem {
class CupHolder;
}  // namespace ElementItem

class ElementCupHolderControl final : public ElementViewControl<ElementCupHolderControl> {
public:
    using Holders = std::vector<std::shared_ptr<MatchThree::ItemCupHolder>>;
    // Seconds a broken group's floor tiles stay for their effect.
    static constexpr float kTileEffectTime = 1.0f;

    ElementCupHolderControl();
    void gameExit() override;

    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void clear(const MatchThree::ItemBase& item);
    void ClearGroup(int32_t groupID);
    void OnItemMatch(platform::GameObject* object, const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel);
    // The holder's object and its element-map entry go back.
    void OnItemClear(ElementItem::CupHolder* component, const std::shared_ptr<MatchThree::ItemBase>& item);
    // The group of the holder on the item's cell; 0 when none.
    int32_t GetGroupID(const MatchThree::ItemBase& item) const;

    // Draws each group's floor; groups that touch draw their own tiles at a shared corner.
    void DrawTile();
    platform::GameObject* SpawnTile(int32_t column, int32_t row, const Holders& holders);
    int32_t getCupHolderDrawID(int32_t column, int32_t row, const Holders& holders) const;
    bool isHaveCupHolder(int32_t column, int32_t row) const;
    static bool isSameGroup(int32_t column, int32_t row, const Holders& holders);
    static bool HasStoredInGroup(const std::unordered_map<int32_t, platform::GameObject*>& placed, int32_t column, int32_t row);

    platform::GameObject* TileRoot() const { return mRootObject_Tile.Get(); }
    // The floor tiles a group has now (those of a broken group are gone from here at once).
    std::vector<platform::GameObject*> GroupTiles(int32_t groupID) const;

private:
    void hit(const std::shared_ptr<MatchThree::ItemBase>& item) { clear(*item); }
    void broken(const MatchThree::MsgCupHolderBroken& msg) { ClearGroup(msg.groupID); }

    platform::ObjectRef<platform::GameObject> mRootObject_Tile;
    // The engine's groups as they stood when the floor was drawn; the items are shared, not copied.
    OrderedMap<int32_t, Holders> CupHolders;
    std::unordered_map<int32_t, std::vector<platform::ObjectRef<platform::GameObject>>> CupHolderTiles;
};
