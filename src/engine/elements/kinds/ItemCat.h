#pragma once
// A cat sitting in a nest. When its nest is hit it hides for a while; its control then shows it
// again in a nest.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemCat : public ItemPolicyBase {
public:
    ItemCat();
    static const ItemPolicy Policy;

    // A visible cat hides for the hide time; a hidden one keeps its remaining time.
    void intoHide();
    void cancleHide();
    bool getIsHide() const { return isHide; }
    float getHideRemainTime() const { return hideRemainTime; }
    // No floor: the control reads the time below 0 as over.
    void decreaseHideRemainTime(float dTime) { hideRemainTime -= dTime; }

private:
    bool isHide = false;
    float hideRemainTime = 0.0f;
};

}  // namespace MatchThree
