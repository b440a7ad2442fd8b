#pragma once
// The component on the cup-holder template: an empty holder or one with its cup, the hit and
// floor effects, and the floor pictures the group floor copies its tiles from. Its parts are
// children of the template, found by name; a missing part is skipped.

#include <cstdint>
#include <memory>

#include "battle/elements/ElementItem.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

namespace ElementItem {

class CupHolder final : public IElementItem<CupHolder, MatchThree::ItemBase> {
public:
    static constexpr const char* kShakeState = "cupholder_shake_anim";
    // The latest start point of the shake, as a share of its clip, so the group does not shake in step.
    static constexpr float kShakeStartSpread = 0.15f;

    // The parts, children of the template.
    platform::GameObject* ObjLevel0() const;  // the empty holder
    platform::GameObject* ObjLevel1() const;  // the holder with its cup; carries the shake animation
    platform::GameObject* Spot() const;
    platform::GameObject* Cup() const;
    platform::GameObject* EffectCup() const;
    platform::GameObject* EffectTile() const;
    // The floor picture of piece 1 to 15 ("templates/tile" + piece), inactive on the template.
    platform::GameObject* TilePicture(int32_t piece) const;

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    // Shows the new level and restarts the cup effect. The holder leaves with its group, so the
    // clear callback is never called from here.
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    // Hides every part and effect, forgets the callback and drops a floor tile's copied picture.
    void Reset() override;
    void SetItemLevel(int32_t level);
    void PlayCupEffect();
    // Only a holder that still has its cup shakes.
    void PlayShakeAnim();
    void PlayTileEffect();
    // Every enabled sprite renderer of the object and its descendants.
    static void SetChildSortingOrder(platform::GameObject* object, int32_t order);

private:
    platform::GameObject* part(const char* path) const;

    ClearCallback onItemClear;
};

}  // namespace ElementItem
