#pragma once
// The settings a tuning load writes, as one load on this thread left them. Restoring them puts the
// thread's settings back as loading the same text again would, without parsing it again: a batch
// parses its tuning once per thread and restores it before every run.

#include <cstdint>
#include <variant>
#include <vector>

#include "engine/foundation/OrderedMap.h"

namespace m3sim {

class TuningSnapshot {
public:
    // Takes this thread's settings.
    static TuningSnapshot capture();
    // Puts them back on the thread that captured them.
    void restore() const;

private:
    std::vector<std::variant<int32_t, float, bool>> scalars;
    std::vector<int32_t> excludePiecesType;
    std::vector<int32_t> bombRange;
    std::vector<int32_t> bombWithBombRange;
    OrderedMap<int32_t, float> missionDelays;
    OrderedMap<int32_t, int32_t> stepToEffectWeight;
};

}  // namespace m3sim
