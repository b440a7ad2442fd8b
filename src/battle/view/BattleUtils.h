#pragma once
// Sprite and sorting-order setters for battle scene objects. A missing sprite leaves the
// renderer as it is; a missing renderer is logged; nothing throws.

#include <cstdint>
#include <functional>
#include <string>

#include "battle/view/BattleOrderInLayer.h"

namespace platform {
class GameObject;
class SkeletonPlayer;
class TrackEntry;
struct TimedEvent;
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
    // Whether the target's renderers (its children's too) show only inside the board's clip
    // rectangle, the sprite mask on the element root.
    static void ClipToBoard(platform::GameObject* target, bool clipped);
    // The orders that lie between the board's back and front masks, where a moving piece or item
    // is clipped to the board.
    static bool IsBoardMaskedOrder(int32_t order);

    using SkeletonEventListener = std::function<void(platform::TrackEntry&, const platform::TimedEvent&)>;
    // Given the entry that completed; none when there was no component to play on.
    using SkeletonCompleteListener = std::function<void(platform::TrackEntry*)>;
    // Plays (or with append, queues after the current entry) the animation on track 0. onComplete
    // hears the first completion of that animation only (a loop's first lap), after which both
    // listeners are taken off the component again (also when the animation is replaced or cleared
    // before it completes). Without a component it is logged and
    // onComplete is still called, so a caller waiting for the end goes on.
    static void PlaySkeletonAnimation(platform::SkeletonPlayer* skeleton, const std::string& animation, bool loop,
                                      bool append, SkeletonEventListener onEvent, SkeletonCompleteListener onComplete);

    // A one-off object (not pooled) from the template of that name, in the bundle of the same
    // name; null, logged, when there is none.
    static platform::GameObject* InstantiateTemplate(const std::string& name);

    // App-clock milliseconds of the last coin feedback.
    static inline int64_t lastTime = 0;
};
