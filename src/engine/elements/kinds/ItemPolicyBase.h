#pragma once
// Most single-cell kinds answer the hit questions with constants of their kind and differ only
// in those constants and their settings. Such a kind is an ItemPolicyBase with one ItemPolicy
// row; a kind overrides an answer only where its rule depends on its own state.

#include <cstdint>

#include "engine/elements/kinds/ItemBase.h"

namespace MatchThree {

// How an element answers an effect match in a neighbour cell.
enum class EffectRoundRule { Never, ColourBombOnly, Always };

struct ItemPolicy {
    using TimeSetting = float (*)();
    using ScoreSetting = int32_t (*)();

    OrderTypeEnum slot = OrderType_None;
    bool occupyTerrain = false;
    bool ridesConveyor = false;
    bool forbidDrop = false;
    bool forbidSwap = false;
    bool forbidNormalMatch = false;
    bool overCover = false;
    bool effectMatch = false;
    bool piecesRoundMatch = false;
    EffectRoundRule effectRoundMatch = EffectRoundRule::Never;
    bool breakJamSpread = false;
    // Flying fish prefer the cell while the element is idle.
    bool fishTargetWhileIdle = false;
    bool attachPieces = false;
    // Settings are read at each use, so a changed tuning file takes effect at once; null is 0.
    TimeSetting processTime = nullptr;
    TimeSetting recoverTime = nullptr;
    ScoreSetting score = nullptr;
};

class ItemPolicyBase : public ItemBase {
public:
    ItemPolicyBase(ItemTypeEnum itemType, MyElement element, int32_t level, const ItemPolicy& policy);

    bool itemNeedEffectMatch() const override { return policy_.effectMatch; }
    bool itemNeedPiecesRoundMatch(PiecesType piecesType) const override;
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return policy_.breakJamSpread; }
    bool isFishFirstMatchTarget() const override;
    bool isAttachPieces() const override { return policy_.attachPieces; }
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;

protected:
    // Exactly one level goes, whatever the hit asked for; then the element recovers.
    bool loseOneLevel();
    // For kinds that latch a wait at their last level instead of losing it: refused unless the
    // state is the idle one; at level 1 the latched state starts with the given wait; otherwise
    // one level goes.
    template <typename State>
    bool latchAtLastLevel(State& state, State idle, State latched, float& cutDownTime, float wait) {
        if (state != idle || ItemLevel() <= 0) return false;
        if (ItemLevel() > 1) return loseOneLevel();
        state = latched;
        cutDownTime = wait;
        return true;
    }

private:
    const ItemPolicy& policy_;
};

}  // namespace MatchThree
