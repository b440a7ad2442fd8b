/*
 * Works out the timing of a matched piece's flight into a collector and starts it. Fly takes its
 * start from the piece's object, sends either that object or a fresh sprite along the curve, and
 * on landing gives it back to the pool before calling onArrive.
 */
#include "battle/elements/curtains/CollectorFlight.h"

#include "battle/elements/ElementControl.h"
#include "battle/elements/ElementViewControl.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/flight/CurveAnimation.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "platform/core/GameObject.h"

namespace {
constexpr float kUnitTime = 0.016f;
}  // namespace

// Flight 0 lasts 0.9 s and each further number adds 0.096 s, so number 5 lasts 1.38 s.
float CollectorFlight::Duration(int32_t num) { return static_cast<float>(num) * kUnitTime * 6.0f + 0.9f; }

float CollectorFlight::Delay(bool isCombineMatch, int32_t num) {
    return (isCombineMatch ? kCombinedPieceDelay : kPieceDelay) * static_cast<float>(num);
}

bool CollectorFlight::Fly(const CollectTarget& target, uint64_t piecesId, bool isCombineMatch, int32_t num, std::function<void()> onArrive) {
    BattleManager* battle = BattleManager::getInstance();
    platform::GameObject* piece = battle ? battle->getElementObject(piecesId) : nullptr;
    // Even a combined match needs the piece's object, for its position; when this returns false,
    // onArrive is not called.
    if (!piece || !target.scoreSlot) return false;
    const platform::Vector3 from = piece->transform().position();
    platform::GameObject* flying = piece;
    if (isCombineMatch) {
        flying = BattlePoolManager::getInstance().spawnSpriteElement();
        if (!flying) return false;
        // Parented first, so the world position set next holds.
        flying->SetParent(battle->ElementRootObject.Get(), false);
        flying->transform().SetPosition(from);
        BattleUtils::SetSprite(flying, BattleCommon::GetPiecesSpriteName(target.colour, MatchThree::PiecesEffect_None, 0));
    } else {
        ElementControl::getInstance()->leaveToView(piecesId);
    }
    const SpawnedRef flown(flying);
    CurveAnimation::CollectCurtainTarget(
        flying, from, target.scoreSlot->transform().position(), Duration(num), num,
        [flown, piecesId, isCombineMatch, onArrive = std::move(onArrive)] {
            if (platform::GameObject* landed = flown.Get()) BattlePoolManager::getInstance().despawnObject(landed);
            if (BattleManager* current = BattleManager::getInstance(); current && !isCombineMatch) current->removeElementObject(piecesId);
            // Called even when the flown object is already gone, so the collector's count still
            // moves on.
            if (onArrive) onArrive();
        },
        target.curve, Delay(isCombineMatch, num));
    return true;
}
