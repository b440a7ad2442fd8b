#pragma once
// Sprite-per-level blockers: ice cakes, snow, wood boxes, hard stones, ice bricks, ice boxes,
// fences and the ice under a bear. Each is one sprite on the shared sprite object; a hit shows the
// new level or takes the object off the board, plays the kind's particles at the element's cell
// and then its sound. The hard stone first flies to its mission icon.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/elements/ElementViewControl.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

// What the sprite blockers share: dressing by level and the hit. Kinds whose particles depend on
// the level the object showed before its removal keep that level per object.
class SpriteBlockerView : public ElementSpriteView {
public:
    using Particles = std::vector<ParticalType>;

    SpriteBlockerView(ElementViewKind kind, int32_t sound, bool keepsLevels = false);

    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    // Name, the level's sprite (the object keeps its look when there is no such art) and order.
    void viewObject(platform::GameObject* object, int32_t level);
    void clear(const MatchThree::ItemBase& item) override;
    // The level the object was last dressed for by a kind that keeps levels; 0 when none.
    int32_t lastLevel(const platform::GameObject* object) const;

protected:
    virtual std::string spriteName(int32_t level) const;
    // A hit that leaves level > 0, and a removal after the object showed lastLevel.
    virtual Particles hitParticles(int32_t level) const = 0;
    virtual Particles clearParticles(int32_t lastLevel) const = 0;
    // Fences and a bear's ice go at their first hit.
    virtual bool removedBy(int32_t level) const { return level <= 0; }
    // Takes the object off the board and out of the element map.
    virtual void remove(platform::GameObject* object, const MatchThree::ItemBase& item);

    const ElementViewKind kind;

private:
    const int32_t sound;
    const bool keepsLevels;
    // Pooled object -> last dressed level; an entry is overwritten when the object is dressed again.
    std::unordered_map<const platform::GameObject*, int32_t> curLevels;
};

template <typename T>
class SpriteBlockerControl : public ElementViewControl<T>, public SpriteBlockerView {
public:
    SpriteBlockerControl(ElementViewKind kind, int32_t sound, bool keepsLevels = false) : SpriteBlockerView(kind, sound, keepsLevels) {
        this->template onHit<&SpriteBlockerControl::hitOnKind>(kind.kind);
    }

private:
    void hitOnKind(const std::shared_ptr<MatchThree::ItemBase>& item) { clear(*item); }
};

class ElementIceCakeControl final : public SpriteBlockerControl<ElementIceCakeControl> {
public:
    ElementIceCakeControl();

protected:
    Particles hitParticles(int32_t) const override { return {ParticalType::Icecake}; }
    Particles clearParticles(int32_t) const override { return {ParticalType::Icecake}; }
};

class ElementSnowControl final : public SpriteBlockerControl<ElementSnowControl> {
public:
    ElementSnowControl();

protected:
    Particles hitParticles(int32_t level) const override;
    Particles clearParticles(int32_t lastLevel) const override;
};

class ElementWoodBoxControl final : public SpriteBlockerControl<ElementWoodBoxControl> {
public:
    ElementWoodBoxControl();

protected:
    // One picture for every level.
    std::string spriteName(int32_t) const override { return kind.spritePrefix; }
    Particles hitParticles(int32_t level) const override;
    Particles clearParticles(int32_t lastLevel) const override;
};

class ElementHardStoneControl final : public SpriteBlockerControl<ElementHardStoneControl> {
public:
    static constexpr float fly_time = 0.8f;
    static constexpr float unitTime = 0.016f;

    ElementHardStoneControl();

protected:
    Particles hitParticles(int32_t) const override { return {ParticalType::Hardrock}; }
    Particles clearParticles(int32_t) const override { return {ParticalType::Hardrock}; }
    // With a hard-stone mission in an ordinary battle, a shaking stand-in flies to the icon.
    void remove(platform::GameObject* object, const MatchThree::ItemBase& item) override;
};

class ElementIceBrickControl final : public SpriteBlockerControl<ElementIceBrickControl> {
public:
    ElementIceBrickControl();

protected:
    Particles hitParticles(int32_t level) const override;
    Particles clearParticles(int32_t lastLevel) const override;
};

class ElementFenceControl final : public SpriteBlockerControl<ElementFenceControl> {
public:
    ElementFenceControl();
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void viewObject(platform::GameObject* object, MatchThree::CoordinateInt side);

protected:
    Particles hitParticles(int32_t) const override { return {}; }
    Particles clearParticles(int32_t) const override { return {ParticalType::Fence}; }
    bool removedBy(int32_t) const override { return true; }
};

class ElementBearBottomIceControl final : public SpriteBlockerControl<ElementBearBottomIceControl> {
public:
    ElementBearBottomIceControl();

protected:
    // The picture does not change with the level; the board drawing scales and turns it.
    std::string spriteName(int32_t) const override { return kind.spritePrefix; }
    Particles hitParticles(int32_t) const override { return {}; }
    Particles clearParticles(int32_t) const override { return {}; }
    bool removedBy(int32_t) const override { return true; }
    // The penguin plays over the bear, then the bear's object goes.
    void remove(platform::GameObject* object, const MatchThree::ItemBase& item) override;
};

// The ice box rides on its piece: its object goes under the piece's object, and its particle
// plays at its world position. Only levels 1 and 2 have pictures.
class ElementIceBoxControl final : public ElementViewControl<ElementIceBoxControl> {
public:
    static constexpr int32_t kSound = 389;

    ElementIceBoxControl() { onHit<&ElementIceBoxControl::hit>(MatchThree::ItemType_IceBox); }
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void OnItemMatch(platform::GameObject* object, const MatchThree::ItemBase& item, int32_t curLevel);
    void SetItemLevel(platform::GameObject* object, int32_t level);
    void SetItem(platform::GameObject* object, int32_t level);

private:
    void hit(const std::shared_ptr<MatchThree::ItemBase>& item);
};
