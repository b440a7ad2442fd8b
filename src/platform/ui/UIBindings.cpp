/*
 * Exposes the UI classes to Lua scripts as properties, methods and listener registrations. A
 * ClassBinder chain maps script names to C++ getters, setters or lambdas; some lambdas adapt the
 * arguments, such as colours given as four numbers. Script callbacks go through the Listen
 * helpers, which wrap a LuaFunction in a C++ listener. Base classes bound here come before the
 * classes that name them, so a new class belongs after its base.
 */
#include "platform/ui/UIBindings.h"

#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/LuaFunction.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GreyscaleEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextGenerator.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/PointerListener.h"

namespace platform {

namespace {

// A script function as a listener of a UI action; its failures go to the script log.
template <typename... Args>
void Listen(UIAction<Args...>& action, const LuaFunction& function) {
    // An empty function adds no listener, so a script passing none has no effect here.
    if (function) {
        // The function is captured by value, because the reference passed in is to a binding
        // lambda's parameter, which is gone once that lambda returns.
        action.AddListener([function](Args... args) { function.tryCall(args...); });
    }
}

// A plain function is preferred to the template when both match equally, so pointer actions land
// here. Scripts receive only the position and never the event data itself, which therefore needs
// no binding.
void Listen(UIAction<PointerEventData&>& action, const LuaFunction& function) {
    if (function) {
        action.AddListener([function](PointerEventData& data) { function.tryCall(data.position); });
    }
}

}  // namespace

void RegisterUIBindings(LuaState& lua) {
    ClassBinder<Vector2>(lua, "Vector2").constructor<float, float>().property("x", &Vector2::x).property("y", &Vector2::y);
    ClassBinder<RectTransform>(lua, "RectTransform")
        .base<Component>()
        .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
        .method("GetSize", &RectTransform::size)
        .method("GetWorldCorners", [](const RectTransform& r) {
            const auto corners = r.GetWorldCorners();
            return std::vector<Vector3>(corners.begin(), corners.end());
        });
    // Colours cross as four separate floats because this function binds no Color class. Image and
    // Text name Graphic as their base, so these members are declared once for both.
    ClassBinder<Graphic>(lua, "Graphic")
        .base<Component>()
        .property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
        .property("material", &Graphic::material, [](Graphic& g, std::string name) { g.SetMaterial(std::move(name)); })
        .method("SetColor", [](Graphic& g, float r, float gr, float b, float a) { g.SetColor({r, gr, b, a}); })
        .method("CrossFadeColor", [](Graphic& g, float r, float gr, float b, float a, float duration, bool ignoreTimeScale, bool useAlpha) {
            g.CrossFadeColor({r, gr, b, a}, duration, ignoreTimeScale, useAlpha);
        });
    ClassBinder<Image>(lua, "Image")
        .base<Graphic>()
        .property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .property("sprite", &Image::sprite, &Image::SetSprite)
        .property("overrideSprite", &Image::overrideSprite, &Image::SetOverrideSprite)
        .method("SetNativeSize", &Image::SetNativeSize);
    ClassBinder<GreyscaleEffect>(lua, "GreyscaleEffect")
        .base<Component>()
        .staticFunction("SetGreyscale", [](GameObject* root, bool grey) {
            if (root) GreyscaleEffect::SetGreyscale(*root, grey);
        });
    // Reading preferredWidth or preferredHeight parses and measures the whole text again, as Text
    // keeps no copy of that size; a script that needs it repeatedly should hold on to it.
    // EscapeRichText is static and turns "<b>" into "<lt>b>", which a rich-text label shows as
    // "<b>".
    ClassBinder<Text>(lua, "Text")
        .base<Graphic>()
        .property("text", &Text::text, [](Text& t, std::string s) { t.SetText(std::move(s)); })
        .property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .property("preferredWidth", &Text::preferredWidth)
        .property("preferredHeight", &Text::preferredHeight)
        .property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .staticFunction("EscapeRichText", &TextGenerator::EscapeRichText);
    // The shared base of four controls bound below: interactable is declared here once for Button,
    // Toggle, Slider and InputField.
    ClassBinder<Selectable>(lua, "Selectable")
        .base<Component>()
        .property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    // Button is the one class here whose listeners scripts can remove, and the call applies to
    // onClick as a whole rather than to one function. For the others, a listener added from a
    // script cannot be taken off through these bindings.
    ClassBinder<Button>(lua, "Button")
        .base<Selectable>()
        .method("AddClickListener", [](Button& b, LuaFunction f) { Listen(b.onClick, f); })
        .method("RemoveAllClickListeners", [](Button& b) { b.onClick.RemoveAllListeners(); });
    ClassBinder<Toggle>(lua, "Toggle")
        .base<Selectable>()
        .property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .method("AddValueChangedListener", [](Toggle& t, LuaFunction f) { Listen(t.onValueChanged, f); });
    ClassBinder<Slider>(lua, "Slider")
        .base<Selectable>()
        .property("value", &Slider::value, &Slider::SetValue)
        .property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .method("SetRange", &Slider::SetRange)
        .method("AddValueChangedListener", [](Slider& s, LuaFunction f) { Listen(s.onValueChanged, f); });
    // isFocused has no setter; scripts change the focus through ActivateInputField and
    // DeactivateInputField. Value changes and the end of editing are separate actions, so each has
    // its own registration method.
    ClassBinder<InputField>(lua, "InputField")
        .base<Selectable>()
        .property("text", &InputField::text, [](InputField& i, std::string s) { i.SetText(std::move(s)); })
        .property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .property("isFocused", &InputField::isFocused)
        .method("ActivateInputField", &InputField::ActivateInputField)
        .method("DeactivateInputField", &InputField::DeactivateInputField)
        .method("AddValueChangedListener", [](InputField& i, LuaFunction f) { Listen(i.onValueChanged, f); })
        .method("AddEndEditListener", [](InputField& i, LuaFunction f) { Listen(i.onEndEdit, f); });
    ClassBinder<ScrollRect>(lua, "ScrollRect")
        .base<Component>()
        .property("horizontal", &ScrollRect::horizontal)
        .property("vertical", &ScrollRect::vertical)
        .property("inertia", &ScrollRect::inertia)
        .property("content", &ScrollRect::content, &ScrollRect::SetContent)
        .property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .method("StopMovement", &ScrollRect::StopMovement);
    ClassBinder<CanvasGroup>(lua, "CanvasGroup")
        .base<Component>()
        .property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable)
        .property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
    // current is a static property with no setter, so scripts reach the event system through the
    // class and cannot replace it. The lambda calls IsPointerOverGameObject without arguments, so
    // scripts have none to pass.
    ClassBinder<EventSystem>(lua, "EventSystem")
        .base<Component>()
        .staticProperty("current", &EventSystem::current)
        .property("pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::SetPixelDragThreshold)
        .method("IsPointerOverGameObject", [](const EventSystem& e) { return e.IsPointerOverGameObject(); });
    // When the action carries PointerEventData, the script function is called with the position
    // alone.
    ClassBinder<PointerListener>(lua, "PointerListener")
        .base<Component>()
        .method("AddClickListener", [](PointerListener& p, LuaFunction f) { Listen(p.onClick, f); })
        .method("AddDownListener", [](PointerListener& p, LuaFunction f) { Listen(p.onDown, f); })
        .method("AddUpListener", [](PointerListener& p, LuaFunction f) { Listen(p.onUp, f); });
}

}  // namespace platform
