/*
 * Makes the toolkit's components known to the scene system and to Lua. RegisterUIToolkit is the
 * entry point: it enters the component types in the registry under their names and hands
 * RegisterUIToolkitBindings to LuaMananger. That second function needs a Lua state and binds the
 * engine's UI classes first, then the toolkit's own. Script functions passed as completions go
 * through Callback, which turns them into plain C++ callbacks.
 */
#include "ui/UIToolkit.h"

#include "app/lua/LuaMananger.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/lua/LuaFunction.h"
#include "platform/ui/UIBindings.h"
#include "ui/UITransitionController.h"
#include "ui/WindowAnimationStatue.h"
#include "ui/adapters/AdapterBindings.h"
#include "ui/decorations/DecorationBindings.h"
#include "ui/input/InputBindings.h"
#include "ui/lists/collection/CollectionScrollBindings.h"
#include "ui/lists/head/HeadScrollBindings.h"
#include "ui/lists/machine/MachinePartScrollBindings.h"
#include "ui/lists/rank/RankBindings.h"
#include "ui/lists/carousel/CarouselBindings.h"
#include "ui/lists/pass/PassScrollBindings.h"
#include "ui/lists/relic/RelicTreasureBindings.h"
#include "ui/motion/MotionBindings.h"
#include "ui/privacy/PrivacyContentPopup.h"
#include "ui/tags/TagBindings.h"
#include "ui/text/TextEffectBindings.h"

namespace {

// A script completion as a callback; its failure goes to the script log.
std::function<void()> Callback(const platform::LuaFunction& function) {
    // An unset script function becomes an empty std::function rather than a wrapper around
    // nothing, so the receiver can tell with a simple test that there is no completion to run.
    if (!function) return nullptr;
    // The function is captured by value, so the callback keeps its own LuaFunction after the bound
    // call has returned.
    return [function] { function.tryCall(); };
}

}  // namespace

void RegisterUIToolkitBindings(platform::LuaState& lua) {
    // The labels of the toolkit derive from the engine layer's; binding those again only adds.
    platform::RegisterUIBindings(lua);
    using Type = UITransitionController::AnimType;
    // The methods that take a completion are bound through lambdas, because a LuaFunction has to
    // be converted before the controller can accept it. FadeImmediately takes none and is bound
    // directly.
    platform::ClassBinder<UITransitionController>(lua, "UITransitionController")
        .base<platform::Component>()
        .property("curAnimType", &UITransitionController::curAnimType)
        .method("OpenCurrent", [](UITransitionController& c, platform::LuaFunction f) { c.OpenCurrent(Callback(f)); })
        .method("CloseCurrent", [](UITransitionController& c, platform::LuaFunction f) { c.CloseCurrent(Callback(f)); })
        .method("SmoothFade", [](UITransitionController& c, float from, float to, float duration, platform::LuaFunction f) {
            c.SmoothFade(from, to, duration, Callback(f));
        })
        .method("FadeImmediately", &UITransitionController::FadeImmediately);
    // After the class, whose table holds it.
    platform::EnumBinder<Type>(lua, "UITransitionController.AnimType")
        .value("Normal", Type::Normal)
        .value("Advance", Type::Advance)
        .value("Fade", Type::Fade)
        .value("Empty", Type::Empty);
    // InitLuaFunction converts its two completions separately, so one of them may be unset while
    // the other still works.
    platform::ClassBinder<WindowAnimationStatue>(lua, "WindowAnimationStatue")
        .base<platform::Component>()
        .method("InitLuaFunction", [](WindowAnimationStatue& w, platform::LuaFunction showOver, platform::LuaFunction hideOver) {
            w.InitLuaFunction(Callback(showOver), Callback(hideOver));
        })
        .method("Show", &WindowAnimationStatue::Show)
        .method("Close", &WindowAnimationStatue::Close)
        .method("ShowOver", &WindowAnimationStatue::ShowOver)
        .method("HideOver", &WindowAnimationStatue::HideOver);
    // From here each feature binds its own classes. The same features appear again in
    // RegisterUIToolkit with their components; a new feature needs an entry in both lists if
    // scenes are to hold its components and scripts are to call them.
    RegisterMotionBindings(lua);
    RegisterTextEffectBindings(lua);
    RegisterAdapterBindings(lua);
    RegisterInputBindings(lua);
    RegisterTagBindings(lua);
    RegisterDecorationBindings(lua);
    RegisterHeadScrollBindings(lua);
    RegisterCollectionScrollBindings(lua);
    RegisterMachinePartScrollBindings(lua);
    RegisterRankBindings(lua);
    RegisterCarouselBindings(lua);
    RegisterPassScrollBindings(lua);
    RegisterRelicTreasureBindings(lua);
}

void RegisterUIToolkit() {
    // The initializer of a static local runs once, even with several threads, so later calls
    // neither register the types again nor add the bindings a second time.
    static const bool registered = [] {
        auto& registry = platform::ComponentRegistry::Instance();
        // The text is the name the type is registered under. For this type and the next it equals
        // the name of the Lua class, so a change to one should be made to the other.
        registry.Register<UITransitionController>("UITransitionController");
        registry.Register<WindowAnimationStatue>("WindowAnimationStatue");
        // The two privacy popups are registered as components but get no class binding of their
        // own in RegisterUIToolkitBindings.
        registry.Register<AndroidCN::PrivacyContentPopup>("PrivacyContentPopup");
        registry.Register<AndroidCN::PrivacyTipPopup>("PrivacyTipPopup");
        RegisterMotionComponents();
        RegisterTextEffectComponents();
        RegisterAdapterComponents();
        RegisterInputComponents();
        RegisterTagComponents();
        RegisterDecorationComponents();
        RegisterHeadScrollComponents();
        RegisterCollectionScrollComponents();
        RegisterMachinePartScrollComponents();
        RegisterRankComponents();
        RegisterCarouselComponents();
        RegisterPassScrollComponents();
        RegisterRelicTreasureComponents();
        // The function is passed on, not called, since there is no Lua state at this point.
        LuaMananger::AddBindings(RegisterUIToolkitBindings);
        // The value carries no result; it gives the static something to hold.
        return true;
    }();
    (void)registered;
}
