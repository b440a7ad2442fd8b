#pragma once
// Honey, the bears in it and jam: a sprite per level on the shared sprite object. Honey also
// lies on a floor of corner tiles that shrinks as honey is cleared; a freed bear flies to its
// mission icon; jam is drawn at board drawing and wherever the engine spreads it, and is never
// taken off by its view.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "battle/elements/ElementViewControl.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class ItemBase;
class MsgCreateJam;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

class ElementHoneyControl final : public SpriteElementControl<ElementHoneyControl> {
public:
    static constexpr int32_t kSound = 65;

    ElementHoneyControl();
    void gameExit() override;

    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    // Also used by the honey skill to show a raised level.
    void viewObject(platform::GameObject* object, int32_t level);
    void clear(const MatchThree::ItemBase& item) override;

    // Draws the floor under the honey on the board now; later honey gets none.
    void DrawTile();
    int32_t getHoneyDrawID(int32_t column, int32_t row) const;
    bool isHaveHoney(int32_t column, int32_t row) const;
    // Re-picks or removes the tile of the corner after honey has gone; the floor never grows.
    void onHoneyDrawChange(int32_t column, int32_t row);

    platform::GameObject* TileRoot() const { return mRootObject_Tile.Get(); }
    // The floor tile of a corner, or null.
    platform::GameObject* TileAt(int32_t column, int32_t row) const;
    std::size_t TileCount() const { return tileDic.size(); }

private:
    platform::ObjectRef<platform::GameObject> mRootObject_Tile;
    std::unordered_map<int32_t, platform::ObjectRef<platform::GameObject>> tileDic;
};

class ElementHoneyBearControl final : public SpriteElementControl<ElementHoneyBearControl> {
public:
    static constexpr float fly_time = 0.8f;

    ElementHoneyBearControl();
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void viewObject(platform::GameObject* object, int32_t level);
    // The bear is freed: it flies to the mission icon and keeps its element-map entry until it lands.
    void clear(const MatchThree::ItemBase& item) override;
};

class ElementJamControl final : public ElementViewControl<ElementJamControl> {
public:
    static constexpr int32_t kSound = 81;

    ElementJamControl();
    // The position is the caller's to apply.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item, platform::Vector3 position);
    void viewObject(platform::GameObject* object, int32_t level);

private:
    // Draws each jam the engine has spread, with its grow animation and sound.
    void spread(const MatchThree::MsgCreateJam& created);
};
