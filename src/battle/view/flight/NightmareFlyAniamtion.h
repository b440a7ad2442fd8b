#pragma once
// The collect flights of a nightmare battle: a trail flies from each cleared mission unit's cell
// to its mission icon and reports the unit to the script on arrival.

#include <cstdint>
#include <vector>

#include "engine/foundation/MatchEnums.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class MsgMissionUpdate;
}  // namespace MatchThree

class BattleManager;

class NightmareFlyAniamtion {
public:
    // One trail to fly: from a cell, for a mission, reporting count units when it arrives.
    struct Flight {
        int32_t column;
        int32_t row;
        MatchThree::MissionTypeEnum missionType;
        int32_t count;
    };
    // A unit worth more than this many draws no more trails; its last trail reports the rest.
    static constexpr int32_t kMaxTrailsPerUnit = 20;

    // The trails of a mission update, records and units in order: a unit of count n gives n
    // trails of one unit each, so the script hears of every unit it collected; none for a count
    // below 1.
    static std::vector<Flight> FlightsOf(const MatchThree::MsgMissionUpdate& msg);
    // Flies the trails of a mission update in a nightmare battle; nothing for another battle or
    // an update without records.
    static void PlayMissionFlights(BattleManager& battle, const MatchThree::MsgMissionUpdate& msg);
    // The trail of one unit: the pooled trail moves from from to to at 8 units a second; there it
    // goes back to the pool, the collect effect plays and the script hears of count units.
    static void PlayFlyAnimation(platform::Vector3 from, platform::Vector3 to, MatchThree::MissionTypeEnum missionType, int32_t count = 1);
};
