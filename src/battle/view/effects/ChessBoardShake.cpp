/*
 * Jolts the object around the position saved in Start. The two start methods set the amplitude and
 * the switch, and Update then calls Shake on odd frames until the amplitude fades out.
 */
#include "battle/view/effects/ChessBoardShake.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

void ChessBoardShake::Start() { originalPos = transform().position(); }

void ChessBoardShake::Update() {
    ++time;
    if (shakeSwitch && time % 2 == 1) Shake();
}

void ChessBoardShake::StartShake(float shakeRange) {
    shake = shakeRange;
    shakeSwitch = true;
}

void ChessBoardShake::StartPieceShake(MatchThree::CoordinateInt direction, float shake_range) {
    // A weaker push never lowers a running shake: with shake at 0.5, a range of 0.6 asks for 0.3
    // and 0.5 stays.
    shake = std::max(shake, shake_range * 0.5f);
    shakeSwitch = true;
    const bool diagonal = (direction.column == 1 || direction.column == -1) && (direction.row == 1 || direction.row == -1);
    if (diagonal) {
        const float half = shake / 2;
        const float r1 = direction.column < 0 ? engine().random().Range(-half, 0.0f) : engine().random().Range(0.0f, half);
        const float r2 = direction.row > 0 ? engine().random().Range(0.0f, half) : engine().random().Range(-half, 0.0f);
        transform().SetPosition({originalPos.x + r1, originalPos.y + r2, originalPos.z});
    }
    shake /= 1.07f;
}

void ChessBoardShake::Shake() {
    const float half = shake / 2;
    transform().SetPosition({originalPos.x + engine().random().Range(-half, half), originalPos.y + engine().random().Range(-half, half), originalPos.z});
    shake /= 1.085f;
    // From an amplitude of 1, dividing by 1.085 takes 37 steps to fall below 0.05; the last one
    // restores the exact start position.
    if (shake < 0.05f) {
        shake = 0.0f;
        shakeSwitch = false;
        transform().SetPosition(originalPos);
    }
}
