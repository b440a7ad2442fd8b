/*
 * Turns one ItemPolicy row into an element's behaviour. The constructor copies the placement flags
 * and the score into the base object once, while the hit questions and times consult the row at
 * each call. loseOneLevel is the shared step for kinds with their own hit rule.
 */
#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

// The row is held by reference and must outlive the element.
ItemPolicyBase::ItemPolicyBase(ItemTypeEnum itemType, MyElement element, int32_t level, const ItemPolicy& policy)
    : ItemBase(itemType, level), policy_(policy) {
    ElementType(element);
    OrderType(policy.slot);
    IsOccupyTerrain = policy.occupyTerrain;
    EnableWithTransBoard = policy.ridesConveyor;
    IsForbidPiecesDrop(policy.forbidDrop);
    IsForbidPiecesSwap(policy.forbidSwap);
    IsForbidPiecesNormalMatch = policy.forbidNormalMatch;
    IsOverCoverPieces = policy.overCover;
    MatchBaseScore = policy.score ? policy.score() : 0;
}

bool ItemPolicyBase::itemNeedPiecesRoundMatch(PiecesType) const { return policy_.piecesRoundMatch; }

bool ItemPolicyBase::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType) const {
    switch (policy_.effectRoundMatch) {
        case EffectRoundRule::Always:
            return true;
        case EffectRoundRule::ColourBombOnly:
            return matchType == MatchType_Color;
        case EffectRoundRule::Never:
            break;
    }
    return false;
}

bool ItemPolicyBase::isFishFirstMatchTarget() const { return policy_.fishTargetWhileIdle && isMatchStateNone(); }

float ItemPolicyBase::itemMatchProcessTime() const { return policy_.processTime ? policy_.processTime() : 0.0f; }

float ItemPolicyBase::itemMatchRecoverTime() const { return policy_.recoverTime ? policy_.recoverTime() : 0.0f; }

// Doesn't check the level: the caller must make sure one can be lost, since level 1 would drop to
// 0 and still start recovery.
bool ItemPolicyBase::loseOneLevel() {
    ItemLevel(ItemLevel() - 1);
    itemIntoMatchRecover();
    return true;
}

}  // namespace MatchThree
