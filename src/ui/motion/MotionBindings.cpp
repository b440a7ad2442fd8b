#include "ui/motion/MotionBindings.h"

#include <array>
#include <string_view>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "ui/motion/BoneWorldScaleFollower.h"
#include "ui/motion/Delay.h"
#include "ui/motion/EaseControl.h"
#include "ui/motion/Floating.h"
#include "ui/motion/PositionDeltaTracker.h"
#include "ui/motion/PositionFollower.h"
#include "ui/motion/Rotate.h"
#include "ui/motion/UVAnim.h"

namespace {

// The names of EaseControl.Method, by value.
constexpr std::array<std::string_view, 46> kMethodNames{
    "Linear", "EaseIn", "EaseOut", "EaseInOut", "BounceIn", "BounceOut",
    "QuadEaseOut", "QuadEaseIn", "QuadEaseInOut", "QuadEaseOutIn",
    "ExpoEaseOut", "ExpoEaseIn", "ExpoEaseInOut", "ExpoEaseOutIn",
    "CubicEaseOut", "CubicEaseIn", "CubicEaseInOut", "CubicEaseOutIn",
    "QuartEaseOut", "QuartEaseIn", "QuartEaseInOut", "QuartEaseOutIn",
    "QuintEaseOut", "QuintEaseIn", "QuintEaseInOut", "QuintEaseOutIn",
    "CircEaseOut", "CircEaseIn", "CircEaseInOut", "CircEaseOutIn",
    "SineEaseOut", "SineEaseIn", "SineEaseInOut", "SineEaseOutIn",
    "ElasticEaseOut", "ElasticEaseIn", "ElasticEaseInOut", "ElasticEaseOutIn",
    "BounceEaseOut", "BounceEaseIn", "BounceEaseInOut", "BounceEaseOutIn",
    "BackEaseOut", "BackEaseIn", "BackEaseInOut", "BackEaseOutIn",
};

// An index into kMethodNames is cast straight to Method, so the table must keep the enum's order:
// a name inserted in the middle would shift every later curve. For example, index 6 is QuadEaseOut
// and index 10 is ExpoEaseOut.
void RegisterEaseControl(platform::LuaState& lua) {
    using Method = EaseControl::Method;
    // The binder is a named object here because the loop below keeps adding functions to it; the
    // other classes are bound in one chained expression.
    platform::ClassBinder<EaseControl> ease(lua, "EaseControl");
    // GetEaseProgress takes the method as a plain integer and casts it unchecked, so scripts must
    // pass a value from EaseControl.Method.
    ease.base<platform::Component>()
        .staticFunction("GetEaseProgress", [](int32_t method, float p) { return EaseControl::GetEaseProgress(static_cast<Method>(method), p); })
        .staticFunction("Linear", &EaseControl::Linear);
    // One (t, b, c, d) function per curve after the first six values.
    for (size_t value = 6; value < kMethodNames.size(); ++value) {
        // Captured by value, since the bound function runs long after this loop variable is gone.
        const auto method = static_cast<Method>(value);
        ease.staticFunction(kMethodNames[value], [method](float t, float b, float c, float d) { return EaseControl::Ease(method, t, b, c, d); });
    }
    // The enum lists all 46 names, including the first six that get no (t, b, c, d) function in
    // the loop above.
    platform::EnumBinder<Method> methods(lua, "EaseControl.Method");
    for (size_t value = 0; value < kMethodNames.size(); ++value) methods.value(kMethodNames[value], static_cast<Method>(value));
}

}  // namespace

// Needs a live Lua state, unlike RegisterMotionComponents, which works on the process-wide
// registry.
void RegisterMotionBindings(platform::LuaState& lua) {
    RegisterEaseControl(lua);
    using platform::GameObject;
    platform::ClassBinder<Floating>(lua, "Floating")
        .base<platform::Component>()
        .property("perRadian", &Floating::perRadian)
        .property("radius", &Floating::radius);
    // The speed is a compile-time constant, so Rotate adds nothing to the base members.
    platform::ClassBinder<Rotate>(lua, "Rotate").base<platform::Component>();
    platform::ClassBinder<UVAnim>(lua, "UVAnim")
        .base<platform::Component>()
        .property("xspeed", &UVAnim::xspeed)
        .property("yspeed", &UVAnim::yspeed);
    platform::ClassBinder<BoneWorldScaleFollower>(lua, "BoneWorldScaleFollower")
        .base<platform::Component>()
        .property("boneName", &BoneWorldScaleFollower::boneName)
        .property("followSkeletonFlip", &BoneWorldScaleFollower::followSkeletonFlip)
        .method("SetBone", &BoneWorldScaleFollower::SetBone);
    // The target setter assigns the reference directly and does not mark the follower valid, so a
    // follower that has never had a target needs SetTarget before Step does anything. The script's
    // LateUpdate maps to the public Step, because the C++ LateUpdate is protected.
    platform::ClassBinder<PositionFollower>(lua, "PositionFollower")
        .base<platform::Component>()
        .property("target", [](const PositionFollower& f) { return f.target.Get(); }, [](PositionFollower& f, GameObject* o) { f.target = o; })
        .property("followXPosition", &PositionFollower::followXPosition)
        .property("followYPosition", &PositionFollower::followYPosition)
        .property("followZPosition", &PositionFollower::followZPosition)
        .property("useLocalPosition", &PositionFollower::useLocalPosition)
        .method("SetTarget", &PositionFollower::SetTarget)
        .method("SetPosition", [](PositionFollower& f, float x, float y, float z) { f.SetPosition({x, y, z}); })
        .method("LateUpdate", &PositionFollower::Step);
    // A script that calls LateUpdate itself does not double the movement: Step has already
    // advanced its stored reading, so a second call finds no difference until the target moves
    // again.
    platform::ClassBinder<PositionDeltaTracker>(lua, "PositionDeltaTracker")
        .base<platform::Component>()
        .property("trackX", &PositionDeltaTracker::trackX)
        .property("trackY", &PositionDeltaTracker::trackY)
        .property("trackZ", &PositionDeltaTracker::trackZ)
        .property("useLocalPosition", &PositionDeltaTracker::useLocalPosition)
        .method("TrackTarget", &PositionDeltaTracker::TrackTarget)
        .method("LateUpdate", &PositionDeltaTracker::Step);
    // isPlayed has a getter and no setter, which makes it read-only for scripts.
    platform::ClassBinder<Delay>(lua, "Delay")
        .base<platform::Component>()
        .property("delayTime", &Delay::delayTime)
        .property("isPlayed", [](const Delay& d) { return d.isPlayed; });
}

// These strings are the lookup keys for the types, so renaming one breaks any data that still uses
// the old name.
void RegisterMotionComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<EaseControl>("EaseControl");
    registry.Register<Floating>("Floating");
    registry.Register<Rotate>("Rotate");
    registry.Register<UVAnim>("UVAnim");
    registry.Register<BoneWorldScaleFollower>("BoneWorldScaleFollower");
    registry.Register<PositionFollower>("PositionFollower");
    registry.Register<PositionDeltaTracker>("PositionDeltaTracker");
    registry.Register<Delay>("Delay");
}
