#pragma once
// What the candy and dish views share: their parts found by name on the element templates,
// skeletal and frame plays that tolerate a missing part, sounds, and the collect flight of a
// pooled effect to a mission icon that reports once.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/foundation/MatchEnums.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace platform {
class Animator;
class GameObject;
class SkeletonPlayer;
class TrackEntry;
struct TimedEvent;
}  // namespace platform

namespace ElementParts {

// The named child (a path "a/b" too) of the object, or null.
platform::GameObject* Child(const platform::GameObject* root, const std::string& path);
platform::SkeletonPlayer* SkeletonAt(const platform::GameObject* root, const std::string& path);
platform::Animator* AnimatorAt(const platform::GameObject* root, const std::string& path);

// Plays the animation once on track 0 (queued after the current entry with append); onComplete
// when that animation completes. A missing skeleton plays nothing and calls nothing.
using SkeletonEvent = std::function<void(platform::TrackEntry&, const platform::TimedEvent&)>;
void PlayOnce(platform::SkeletonPlayer* skeleton, const std::string& animation, std::function<void()> onComplete = nullptr,
              SkeletonEvent onEvent = nullptr, bool append = false);
void PlayLoop(platform::SkeletonPlayer* skeleton, const std::string& animation);
void ClearState(platform::SkeletonPlayer* skeleton);
// Shows or hides what the part draws; it keeps playing, so completions still arrive.
void SetDrawn(platform::GameObject* part, bool drawn);
void SetActive(platform::GameObject* part, bool active);
void SetSortingOrder(platform::GameObject* part, int32_t order);
void PlayState(platform::Animator* animator, const std::string& state, float normalizedTime = 0.0f);

void PlaySound(int32_t id);
// The world position of a cell centre (z 0).
platform::Vector3 CellPosition(int32_t column, int32_t row);
// The engine's general random numbers (never the board's seeded streams): uniform in [0, 1].
float RandomValue();
// Milliseconds of the engine's unscaled clock.
int64_t ClockMilliseconds();
bool IsNightmare();
// Whether the battle's mission list has the mission.
bool HasMission(MatchThree::MissionTypeEnum mission);
platform::Vector3 MissionTarget(MatchThree::MissionTypeEnum mission);
void ReportMission(MatchThree::MissionTypeEnum mission, int32_t count);

// Calls back once after delay seconds (unscaled, or scaled), while the battle lasts.
void After(float delay, bool unscaled, std::function<void()> callback);

// A report that reaches the script at most once, however often it is fired.
class OnceReport {
public:
    OnceReport(MatchThree::MissionTypeEnum mission, int32_t count);
    void operator()();

private:
    MatchThree::MissionTypeEnum mission;
    int32_t count;
    std::shared_ptr<bool> sent;
};

// Spawns the collect effect of the key at from and flies it to the mission icon
// (CurveAnimation.CollectMissionTarget with the given scale delay); at the end the mission is
// reported once and the effect goes back to the pool, unless the pool has handed it to someone
// else meanwhile. Null when the pool has no such effect (then nothing is reported).
platform::GameObject* CollectToMission(int32_t poolKey, platform::Vector3 from, MatchThree::MissionTypeEnum mission, int32_t count,
                                       float delay = 0.0f);

}  // namespace ElementParts
