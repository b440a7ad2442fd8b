/*
 * Makes the two typing components and the label with built-in reveal usable from Lua and from
 * scenes. Finish callbacks arrive as Lua functions and are wrapped in ScriptCallback, which the
 * components hold as an ordinary std::function. Each component keeps one callback, so a second
 * registration replaces the first.
 */
#include "ui/text/TextEffectBindings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "ui/ScriptCallback.h"
#include "ui/text/Typewriter.h"
#include "ui/text/TypewriterEffect.h"
#include "ui/text/TypewriterText.h"

void RegisterTextEffectBindings(platform::LuaState& lua) {
    using Type = TypewriterText::DisplyaType;
    // A charsPerSecond of 0.05 is a wait of 0.05 seconds, so at most 20 steps a second. OnFinish
    // does nothing when no run is active.
    platform::ClassBinder<TypewriterEffect>(lua, "TypewriterEffect")
        .base<platform::Component>()
        .property("charsPerSecond", &TypewriterEffect::charsPerSecond)
        .method("StartEffect", &TypewriterEffect::StartEffect)
        .method("OnEffectFinish", [](TypewriterEffect& e, platform::LuaFunction f) { e.OnEffectFinish(ScriptCallback<>(f)); })
        .method("OnFinish", &TypewriterEffect::OnFinish);
    // These properties go through getter and setter pairs, so scripts change the label by the same
    // calls that Typewriter uses.
    platform::ClassBinder<TypewriterText>(lua, "TypewriterText")
        .base<platform::Text>()
        .property("DisplayType", &TypewriterText::DisplayType, &TypewriterText::SetDisplayType)
        .property("VisibleCharacterCount", &TypewriterText::VisibleCharacterCount, &TypewriterText::SetVisibleCharacterCount)
        .property("HeadCharSmoothIndex", &TypewriterText::HeadCharSmoothIndex, &TypewriterText::SetHeadCharSmoothIndex)
        .property("FadeCharLength", &TypewriterText::FadeCharLength, &TypewriterText::SetFadeCharLength);
    // The spelling DisplyaType is part of the script name and must stay the same for scripts that
    // use it.
    platform::EnumBinder<Type>(lua, "TypewriterText.DisplyaType").value("OneByOne", Type::OneByOne).value("SmoothFade", Type::SmoothFade);
    // Register the callback before StartEffect: a disabled component, or an empty text in OneByOne
    // mode, finishes inside that call.
    platform::ClassBinder<Typewriter>(lua, "Typewriter")
        .base<platform::Component>()
        .property("smoothFadeSpeed", &Typewriter::smoothFadeSpeed)
        .method("StartEffect", &Typewriter::StartEffect)
        .method("FinishEffect", &Typewriter::FinishEffect)
        .method("OnEffectFinish", [](Typewriter& t, platform::LuaFunction f) { t.OnEffectFinish(ScriptCallback<>(f)); });
}

void RegisterTextEffectComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<TypewriterEffect>("TypewriterEffect");
    registry.Register<TypewriterText>("TypewriterText");
    registry.Register<Typewriter>("Typewriter");
}
