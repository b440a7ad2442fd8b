#pragma once
// The mascot of the battle screen: keeps breathing, plays an idle gesture after a stretch of
// player inactivity, and plays the gestures and the nervous loop that scripts ask for. The
// scene sets new_plan, which selects the current behaviour over the older one.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class SkeletonGraphic;
}  // namespace platform

class ZarnBattleAniControl : public platform::Component {
public:
    void SetNerversStatus(bool status);
    // The player acted: the idle gesture is postponed.
    void SetTimeZero();
    void PlayAniByName(const std::string& name);

    float interval_time = 0.0f;
    bool new_plan = false;

    float WaitTime() const { return wait_time; }
    bool IsPlaying() const { return is_playing; }

    // Fields: "new_plan".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    platform::SkeletonGraphic* skeleton() const;
    float drawOldInterval();

    platform::ObjectRef<platform::SkeletonGraphic> graphic;
    float wait_time = 0.0f;
    bool is_playing = false;
    bool loop_nervers = false;
    // The completion listener of the gesture now playing.
    std::optional<uint64_t> gestureListener;
};
