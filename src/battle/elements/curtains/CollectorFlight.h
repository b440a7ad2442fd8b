#pragma once
// The flight of a matched piece into a collector (a curtain or a drill): what it lands in, the
// colour the collector counts and the easing of its flights.

#include <cstdint>
#include <functional>

#include "engine/foundation/BoardEnums.h"
#include "platform/tween/Ease.h"

namespace platform {
class GameObject;
}  // namespace platform

struct CollectTarget {
    platform::GameObject* scoreSlot = nullptr;
    MatchThree::PiecesType colour = MatchThree::PiecesType_None;
    platform::EaseCurve curve;
};

class CollectorFlight {
public:
    // Seconds between the take-offs of pieces collected together.
    static constexpr float kPieceDelay = 0.048f;
    static constexpr float kCombinedPieceDelay = 0.1f;

    // Seconds a flight lasts (6 frame units more per running number) and waits before it starts.
    static float Duration(int32_t num);
    static float Delay(bool isCombineMatch, int32_t num);

    // Flies the matched piece's object (for a combined match a fresh sprite of the target's
    // colour, the piece staying where it is) into the target's score slot; onArrive once it has
    // landed and gone back to the pool. False when there is nothing to fly.
    static bool Fly(const CollectTarget& target, uint64_t piecesId, bool isCombineMatch, int32_t num, std::function<void()> onArrive);
};
