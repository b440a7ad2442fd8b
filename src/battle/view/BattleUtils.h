#pragma once
// Sprite and sorting-order setters for battle scene objects. A missing sprite leaves the
// renderer as it is; a missing renderer is logged; nothing throws.

#include <cstdint>
#include <string>

#include "battle/view/BattleOrderInLayer.h"

namespace platform {
class GameObject;
}  // namespace platform

class BattleUtils {
public:
    static void SetSprite(platform::GameObject* target, const std::string& spriteName);
    static void SetSpriteSortingOrder(platform::GameObject* target, BattleOrderInLayer order);
    static void SetSpriteSortingOrderNumber(platform::GameObject* target, int32_t order);
    // The piece's own order and, when it has attached nodes (signs), order + 1 for them.
    static void SetPieceSortingOrder(platform::GameObject* target, int32_t order);
    // Every enabled renderer of the target and its active descendants.
    static void SetParticleSortingOrder(platform::GameObject* target, int32_t order);

    // App-clock milliseconds of the last coin feedback.
    static inline int64_t lastTime = 0;
};
