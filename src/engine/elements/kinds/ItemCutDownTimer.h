#pragma once
// The wait of a kind that strikes, launches or hatches after a delay; its control counts it down.

namespace MatchThree {

struct ItemCutDownTimer {
    float CutDownTime = 0.0f;

    // Counts down while time is left (it may end below 0); false once it has run out.
    bool decreaseCDTime(float dTime) {
        if (CutDownTime <= 0.0f) return false;
        CutDownTime -= dTime;
        return true;
    }
};

}  // namespace MatchThree
