/*
 * Makes the flight components known to the scene's component registry and exposes FishAnimation's
 * calls to scripts. RegisterFlight does the registering and hands over RegisterFlightBindings as a
 * callback that fills a script environment.
 */
#include "battle/view/flight/FlightBindings.h"

#include "app/lua/LuaMananger.h"
#include "battle/view/flight/FishAnimation.h"
#include "battle/view/flight/FlyingFish.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"

// Play goes through a lambda because scripts pass the mix type as an integer, which is cast to the
// enum here. The quoted names are what scripts call, so renaming one breaks them.
void RegisterFlightBindings(platform::LuaState& lua) {
    platform::ClassBinder<FishAnimation>(lua, "FishAnimation")
        .base<platform::Component>()
        .method("initdata", &FishAnimation::initdata)
        .method("Play", [](FishAnimation& fish, platform::Vector3 target, platform::Vector3 start, int32_t mixType, int32_t number,
                           float angle) { fish.Play(target, start, static_cast<MatchThree::FishMixType>(mixType), number, angle); })
        .method("PlayBezierFly", &FishAnimation::PlayBezierFly)
        .method("PlayBezierRewardFly", &FishAnimation::PlayBezierRewardFly)
        .method("SetEaseInOutQuadCubic", &FishAnimation::SetEaseInOutQuadCubic)
        .method("SetEaseInOutSine", &FishAnimation::SetEaseInOutSine);
}

void RegisterFlight() {
    // The initialiser of a local static runs once, so repeated calls register nothing twice.
    static const bool registered = [] {
        platform::ComponentRegistry::Instance().Register<FishAnimation>("FishAnimation");
        platform::ComponentRegistry::Instance().Register<FlyingFish>("FlyingFish");
        LuaMananger::AddBindings(RegisterFlightBindings);
        return true;
    }();
    (void)registered;
}
