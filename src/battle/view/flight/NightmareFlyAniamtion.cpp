/*
 * Turns a mission update of a nightmare battle into trails that fly from the board to the
 * mission's target position. Each unit in the message is split into a limited number of flights,
 * and each flight moves a pooled trail effect by tween. The progress is reported when a trail
 * lands and not when the message comes in, so the counts carried by the flights must add up to the
 * unit's count.
 */
#include "battle/view/flight/NightmareFlyAniamtion.h"

#include <algorithm>

#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/flight/CurveAnimation.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/SpawnedRef.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

std::vector<NightmareFlyAniamtion::Flight> NightmareFlyAniamtion::FlightsOf(const MsgMissionUpdate& msg) {
    std::vector<Flight> flights;
    for (const auto& record : msg.recordList) {
        if (!record) continue;
        for (const MissionUnit& unit : record->missionUnitList) {
            // A count of 0 or less gives no flights.
            const int32_t trails = std::min(unit.count, kMaxTrailsPerUnit);
            // Every trail carries 1 except the last, which takes what remains: a limit of 3 and a
            // count of 5 would give 1, 1 and 3.
            for (int32_t i = 0; i < trails; ++i)
                flights.push_back({unit.column, unit.row, unit.missionType, i + 1 < trails ? 1 : unit.count - (trails - 1)});
        }
    }
    return flights;
}

void NightmareFlyAniamtion::PlayMissionFlights(BattleManager& battle, const MsgMissionUpdate& msg) {
    if (battle.m_battleType != static_cast<int32_t>(BattleType::nightmare)) return;
    for (const Flight& flight : FlightsOf(msg)) {
        platform::Vector3 from = BattleCoordinate::GetPosition(flight.column, flight.row);
        platform::Vector3 to = battle.GetLuaBattleActions().GetMissionTargetPosition(flight.missionType);
        // Keeps the trail's whole path in the z = 0 plane, whatever depth the two positions have.
        from.z = to.z = 0.0f;
        PlayFlyAnimation(from, to, flight.missionType, flight.count);
    }
}

void NightmareFlyAniamtion::PlayFlyAnimation(platform::Vector3 from, platform::Vector3 to, MissionTypeEnum missionType, int32_t count) {
    BattleManager* battle = BattleManager::getInstance();
    platform::Engine* engine = platform::Engine::Current();
    auto& pool = BattlePoolManager::getInstance();
    platform::GameObject* trail = pool.spwanPartical(static_cast<int32_t>(ParticalType::nightmare_trail));
    if (!battle || !engine || !trail) return;
    // Placed before the tween is made, so that the move sets out from the board position.
    trail->transform().SetPosition(from);
    const SpawnedRef spawn(trail);
    battle->scopedTweens([&] {
        auto move = platform::moveTo(platform::tweenManagerOf(*engine), trail->transform(), to, CurveAnimation::TrailTime(from, to));
        move->setTarget(trail, platform::aliveWhile(*trail));
        // Captures by value because it runs after this function has returned.
        move->onComplete([spawn, to, missionType, count] {
            // Only the spawn this flight made goes back: the object may have been handed out again.
            spawn.Release();
            ParticleManager::getInstance()->PlayParticles(to.x, to.y, to.z, static_cast<int32_t>(ParticalType::nightmare_collect));
            // The battle is looked up again at landing, as the one that started the flight may be
            // gone.
            if (BattleManager* current = BattleManager::getInstance()) current->ReportMission(missionType, count);
        });
        return move;
    });
}
