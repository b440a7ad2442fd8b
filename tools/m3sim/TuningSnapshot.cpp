/*
 * Copies the thread's match settings into a value object and writes them back. Scalars go through
 * the key list of MatchConfig and lists and maps by name, so a setting of the second sort has to
 * appear in both capture and restore.
 */
#include "TuningSnapshot.h"

#include "engine/foundation/MatchConfig.h"

namespace m3sim {

TuningSnapshot TuningSnapshot::capture() {
    TuningSnapshot snapshot;
    for (const MatchConfig::ScalarKey& key : MatchConfig::scalarKeys())
        std::visit([&](const auto* target) { snapshot.scalars.emplace_back(*target); }, key.target);
    snapshot.excludePiecesType = MatchConfig::Cof_ExcludePiecesType;
    snapshot.bombRange = MatchConfig::Cof_Match_Bomb_Range;
    snapshot.bombWithBombRange = MatchConfig::Cof_Match_BombWithBomb_Range;
    snapshot.missionDelays = MatchConfig::Cof_CompleteMissionDelayTimeInfo;
    snapshot.stepToEffectWeight = MatchConfig::Cof_StepToEffectWeight;
    return snapshot;
}

void TuningSnapshot::restore() const {
    const std::vector<MatchConfig::ScalarKey> keys = MatchConfig::scalarKeys();
    // Values pair with keys by position, so the key list must keep the order and types it had at
    // capture: std::get throws std::bad_variant_access when a slot holds another type.
    for (std::size_t i = 0; i < keys.size() && i < scalars.size(); ++i) {
        std::visit(
            [&](auto* target) {
                using T = std::remove_pointer_t<decltype(target)>;
                *target = std::get<T>(scalars[i]);
            },
            keys[i].target);
    }
    MatchConfig::Cof_ExcludePiecesType = excludePiecesType;
    MatchConfig::Cof_Match_Bomb_Range = bombRange;
    MatchConfig::Cof_Match_BombWithBomb_Range = bombWithBombRange;
    MatchConfig::Cof_CompleteMissionDelayTimeInfo = missionDelays;
    MatchConfig::Cof_StepToEffectWeight = stepToEffectWeight;
}

}  // namespace m3sim
