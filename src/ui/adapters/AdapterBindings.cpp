/*
 * Exposes the adapter components in two separate steps. One binds their fields and methods into a
 * given script state, so it is needed for each state that uses them; the other enters the types in
 * the shared component registry under their scene names. The names are plain strings that scripts
 * and scenes refer to, so renaming a class does not change them.
 */
#include "ui/adapters/AdapterBindings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"
#include "ui/adapters/ButtonAdapter.h"
#include "ui/adapters/DoubleChildContentFilterAdapter.h"
#include "ui/adapters/ScreenAdapterCamera.h"
#include "ui/adapters/ScreenAdapterCanvas.h"
#include "ui/adapters/TitleAdapter.h"
#include "ui/adapters/UIScaler.h"

void RegisterAdapterBindings(platform::LuaState& lua) {
    using Listener = ScreenAdapterCamera::CameraSizeAdaptCompleteDelegate;
    // After a fit, scripts that read designResolutionSize get the fitted size. The two listener
    // methods wrap the script function in a new delegate on each call; removal still finds the
    // entry because delegates are compared by the function they refer to.
    platform::ClassBinder<ScreenAdapterCamera>(lua, "ScreenAdapterCamera")
        .base<platform::Component>()
        .property("designResolutionSize", &ScreenAdapterCamera::designResolutionSize)
        .property("designScaleMultiper", &ScreenAdapterCamera::designScaleMultiper)
        .property("maxCameraOrthographicSize", &ScreenAdapterCamera::maxCameraOrthographicSize)
        .method("RegisterCameraAdaptCompleteListener",
                [](ScreenAdapterCamera& c, platform::LuaFunction f) { c.RegisterCameraAdaptCompleteListener(Listener::FromScript(f)); })
        .method("RemoveCameraAdaptCompleteListener",
                [](ScreenAdapterCamera& c, platform::LuaFunction f) { c.RemoveCameraAdaptCompleteListener(Listener::FromScript(f)); });
    platform::ClassBinder<ScreenAdapterCanvas>(lua, "ScreenAdapterCanvas").base<platform::Component>().method("Adapt", &ScreenAdapterCanvas::Adapt);
    platform::ClassBinder<UIScaler>(lua, "UIScaler")
        .base<platform::Component>()
        .property("fitOnlyTheScaleIncrease", &UIScaler::fitOnlyTheScaleIncrease)
        .property("fitParentHeight", &UIScaler::fitParentHeight)
        .property("fitParentWidth", &UIScaler::fitParentWidth);
    // The shared base is bound before the button and title adapters, which name it as their base
    // and take useAdapter and Adapt from it. Changing useAdapter has no effect until Adapt runs.
    platform::ClassBinder<LabelBackgroundAdapter>(lua, "LabelBackgroundAdapter")
        .base<platform::Component>()
        .property("useAdapter", &LabelBackgroundAdapter::useAdapter)
        .method("Adapt", &LabelBackgroundAdapter::Adapt);
    platform::ClassBinder<ButtonAdapter>(lua, "ButtonAdapter")
        .base<LabelBackgroundAdapter>()
        .property("LimitToChangeTo1", &ButtonAdapter::LimitToChangeTo1)
        .property("LimitToChangeTo2", &ButtonAdapter::LimitToChangeTo2)
        .property("defaultButtonLevel", &ButtonAdapter::defaultButtonLevel);
    platform::ClassBinder<TitleAdapter>(lua, "TitleAdapter")
        .base<LabelBackgroundAdapter>()
        .property("LimitToChange", &TitleAdapter::LimitToChange);
    // Writing 2 or more to the counter from a script starts another pair of layout toggles.
    platform::ClassBinder<DoubleChildContentFilterAdapter>(lua, "DoubleChildContentFilterAdapter")
        .base<platform::Component>()
        .property("refreshCounter", &DoubleChildContentFilterAdapter::refreshCounter);
}

// LabelBackgroundAdapter is left out because it is abstract and cannot be created from a scene;
// its two concrete subclasses are registered instead.
void RegisterAdapterComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<ScreenAdapterCamera>("ScreenAdapterCamera");
    registry.Register<ScreenAdapterCanvas>("ScreenAdapterCanvas");
    registry.Register<UIScaler>("UIScaler");
    registry.Register<ButtonAdapter>("ButtonAdapter");
    registry.Register<TitleAdapter>("TitleAdapter");
    registry.Register<DoubleChildContentFilterAdapter>("DoubleChildContentFilterAdapter");
}
