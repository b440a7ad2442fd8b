#pragma once
// Black and white chocolate and the chocolate machine. The engine decides where chocolate spreads
// and how white chocolate grows back; these views draw the new chocolate under its spread and
// appear animations and take the covered piece off the board when the new chocolate shows.

#include <cstdint>
#include <memory>

#include "battle/elements/ElementViewControl.h"

namespace MatchThree {
class ItemBase;
class MsgChocolateSpread;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

// What differs between the spreads of black and white chocolate.
struct ChocolateSpreadLook {
    int32_t spreadSkeleton;  // SkeletonType keys
    int32_t appearSkeleton;
    bool clearAppearTrack;   // the appear skeleton's track 0 is emptied before "arise"
    bool collectsDropWater;  // the covered piece's drop-water sign is collected, not lost
};

// The spread both chocolate views draw: spread and appear animations at the new cell, the new
// chocolate hidden until they are over, then the covered piece goes.
class ChocolateSpreadView {
public:
    // Seconds from the spread message until the new chocolate shows.
    static constexpr float kSpreadTime = 0.5f;
    // Turn (degrees about the screen axis) of the spread animation from the source's cell into the
    // new cell.
    static float SpreadRotation(int32_t sourceColumn, int32_t sourceRow, int32_t column, int32_t row);

protected:
    void spread(const MatchThree::MsgChocolateSpread& msg, platform::GameObject* chocolate, const ChocolateSpreadLook& look) const;
    // Plays the clear particle and sound of a hit at the object's place.
    static void playHit(platform::GameObject* object, int32_t particalType);
};

class ElementChocolateControl final : public ElementViewControl<ElementChocolateControl>, public ChocolateSpreadView {
public:
    ElementChocolateControl();
    // The item is not used: black chocolate has one look.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);

private:
    void spreads(const MatchThree::MsgChocolateSpread& msg);
    void hit(platform::GameObject* object, const std::shared_ptr<MatchThree::ItemBase>& item, int32_t level);
};

class ElementWhiteChocControl final : public ElementViewControl<ElementWhiteChocControl>, public ChocolateSpreadView {
public:
    ElementWhiteChocControl();
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void viewObject(platform::GameObject* object, int32_t level) const;

private:
    void spreads(const MatchThree::MsgChocolateSpread& msg);
    void grows(const std::shared_ptr<const MatchThree::MsgChocolateGrow>& grow);
    void hit(platform::GameObject* object, const std::shared_ptr<MatchThree::ItemBase>& item, int32_t level);
};

// On the bus, but no message changes the machine: it leaves with the general despawn.
class ElementChocolateMachineControl final : public ElementViewControl<ElementChocolateMachineControl> {
public:
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
};
