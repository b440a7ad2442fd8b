#pragma once
// Shakes the board's root object after strong matches and some props: every second frame the
// object jumps to a random offset around where it started, the amplitude shrinking each step
// until it is back at its start.

#include "engine/foundation/CoordinateInt.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

class ChessBoardShake : public platform::Component {
public:
    void StartShake(float shakeRange);
    // A shake pushed towards one board quadrant (a diagonal direction).
    void StartPieceShake(MatchThree::CoordinateInt direction, float shake_range);
    void Shake();

    float Amplitude() const { return shake; }
    bool IsShaking() const { return shakeSwitch; }
    platform::Vector3 OriginalPosition() const { return originalPos; }

protected:
    void Start() override;
    void Update() override;

private:
    float shake = 1.0f;
    bool shakeSwitch = false;
    platform::Vector3 originalPos;
    int64_t time = 0;
};
