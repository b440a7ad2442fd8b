/*
 * Exposes the input components to Lua and to scene data. The first function binds classes,
 * wrapping each script function in a ScriptCallback so that it fits the C++ callback or event it
 * is stored in. The second registers the types by the names that scenes use.
 */
#include "ui/input/InputBindings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/ui/RectTransform.h"
#include "ui/ScriptCallback.h"
#include "ui/input/AnySinglePressListener.h"
#include "ui/input/CustomInputField.h"
#include "ui/input/DummyPointerEvent.h"
#include "ui/input/PageView.h"
#include "ui/input/PointerPressListener.h"

void RegisterInputBindings(platform::LuaState& lua) {
    using platform::GameObject;
    using platform::LuaFunction;
    // Component references cross to Lua as plain pointers: the getter reads the weak reference at
    // each access, and the setter stores a new one. Assigning onClick replaces the previous
    // callback instead of adding to it.
    platform::ClassBinder<DummyPointerEvent>(lua, "DummyPointerEvent")
        .base<platform::Component>()
        .property("targetObject", [](const DummyPointerEvent& d) { return d.targetObject.Get(); },
                  [](DummyPointerEvent& d, GameObject* o) { d.targetObject = o; })
        .setter("onClick", [](DummyPointerEvent& d, LuaFunction f) { d.onClick = ScriptCallback<>(f); })
        .method("ExecuteClick", &DummyPointerEvent::ExecuteClick);
    // OnSinglePress has a setter alone, so scripts can assign the callback but get no getter for
    // it here.
    platform::ClassBinder<AnySinglePressListener>(lua, "AnySinglePressListener")
        .base<platform::Component>()
        .setter("OnSinglePress", [](AnySinglePressListener& a, LuaFunction f) { a.OnSinglePress = ScriptCallback<>(f); })
        .property("ExcludeRect", [](const AnySinglePressListener& a) { return a.ExcludeRect.Get(); },
                  [](AnySinglePressListener& a, platform::RectTransform* r) { a.ExcludeRect = r; });
    platform::ClassBinder<PointerPressListener>(lua, "PointerPressListener")
        .base<platform::Component>()
        .method("AddPressListener", [](PointerPressListener& p, LuaFunction f) {
            // A nil function is ignored, so no empty callback enters the event. Each call adds a
            // listener and leaves those added before in place.
            if (f) p.OnPress.AddListener(ScriptCallback<>(f));
        });
    // The text goes through a small lambda that takes the string by value and moves it into
    // SetText. The keyboard property has a getter only and reads as false.
    platform::ClassBinder<CustomInputField>(lua, "CustomInputField")
        .base<platform::Component>()
        .property("text", &CustomInputField::text, [](CustomInputField& c, std::string s) { c.SetText(std::move(s)); })
        .property("interactable", &CustomInputField::interactable, &CustomInputField::SetInteractable)
        .property("touchScreenKeyboard", &CustomInputField::hasTouchScreenKeyboard)
        .method("ActivateInputField", &CustomInputField::ActivateInputField)
        .method("DeactivateInputField", &CustomInputField::DeactivateInputField)
        .method("AddValueChangedListener", [](CustomInputField& c, LuaFunction f) {
            // The argument type has to agree with the event's own, here a string reference, for
            // the wrapped function to be accepted as a listener.
            if (f) c.onValueChanged.AddListener(ScriptCallback<const std::string&>(f));
        })
        .method("AddEndEditListener", [](CustomInputField& c, LuaFunction f) {
            if (f) c.onEndEdit.AddListener(ScriptCallback<const std::string&>(f));
        });
    // The page callback receives one integer and, like the other setters, holds a single function.
    // The quoted names are the ones scripts write, so they must stay as spelled even if a C++
    // member is renamed.
    platform::ClassBinder<PageView>(lua, "PageView")
        .base<platform::Component>()
        .property("smooting", &PageView::smooting)
        .property("sensitivity", &PageView::sensitivity)
        .property("currentPage", &PageView::currentPage)
        .setter("OnPageChanged", [](PageView& p, LuaFunction f) { p.OnPageChanged = ScriptCallback<int32_t>(f); })
        .method("pageTo", &PageView::pageTo);
}

// A component needs its entry here to be found by name in scene data; the Lua binding above does
// not provide it. A new input component that is used both ways therefore needs a line in each
// function.
void RegisterInputComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<DummyPointerEvent>("DummyPointerEvent");
    registry.Register<AnySinglePressListener>("AnySinglePressListener");
    registry.Register<PointerPressListener>("PointerPressListener");
    registry.Register<CustomInputField>("CustomInputField");
    registry.Register<PageView>("PageView");
}
