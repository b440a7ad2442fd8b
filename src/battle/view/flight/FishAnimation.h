#pragma once
// The flight component of a flying fish or collected object: every frame it advances its
// FishFlight by the frame time and puts its object where the flight says. A fish flight ends with
// the fish's blast at the target; the object goes back to the pool 0.6 s later. A plain Bézier
// flight leaves the object where it lands for its caller.

#include <cstdint>

#include "battle/view/flight/FishFlight.h"
#include "platform/core/Component.h"

class FishAnimation : public platform::Component {
public:
    // The child hidden between the fish's arrival and its return to the pool.
    static constexpr const char* kRocketChild = "fx_rocketfly/rocket";
    static constexpr float kReturnDelay = 0.6f;

    void initdata() { flight.initdata(transform().position()); }
    // angle is accepted for the scripts' sake and not used.
    void Play(platform::Vector3 target, platform::Vector3 start, MatchThree::FishMixType MixType, int32_t FishFish_Numb, float angle = 0.0f);
    void PlayBezierFly(platform::Vector3 target, platform::Vector3 start, float fly_time);
    void PlayBezierRewardFly(platform::Vector3 target, platform::Vector3 start, float fly_time);
    void SetEaseInOutQuadCubic() { flight.SetEaseInOutQuadCubic(); }
    void SetEaseInOutSine() { flight.SetEaseInOutSine(); }

    FishFlight flight;

protected:
    void Update() override;

private:
    // The fish reached its target: its blast, then its return to the pool.
    void arrive();
};
