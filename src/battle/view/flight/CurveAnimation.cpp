#include "battle/view/flight/CurveAnimation.h"

#include <algorithm>
#include <cmath>

#include "battle/view/flight/BezierHelper.h"

using platform::Vector3;

float CurveAnimation::MissionTargetEndTime(float delay) {
    return std::max(kMissionWait + kMissionFlyTime, delay + kMissionScaleTime);
}

CurveAnimation::CurtainControls CurveAnimation::CurtainTargetControls(Vector3 from, Vector3 to) {
    const float across = std::fabs(from.x - to.x);
    return {{from.x, from.y - std::fabs(from.y - to.y), from.z},
            {from.x >= to.x ? to.x + 0.3f * across : to.x - 0.3f * across, to.y - 4.7f, to.z}};
}

float CurveAnimation::TrailTime(Vector3 from, Vector3 to) { return BezierHelper::Length(to - from) * kTrailSecondsPerUnit; }
