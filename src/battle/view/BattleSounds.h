#pragma once
// The sound clips a battle preloads: those every battle needs, then those of the element kinds
// the level uses. Views and engine messages later play them by id.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/OrderedMap.h"

class BattleSounds {
public:
    struct Clip {
        int32_t id = 0;
        std::string name;
        // Kept in the resource cache when caches are cleared.
        bool dontrelease = false;
        friend bool operator==(const Clip&, const Clip&) = default;
    };

    // The clips to load for a level whose element kinds (with their counts) are given, in order.
    static std::vector<Clip> PreloadList(const OrderedMap<MatchThree::MyElement, int32_t>& levelElements);
    // Plays a battle clip by id after delay seconds, at the current effect volume, not looped.
    static void Play(int32_t id, float delay = 0.0f);
};
