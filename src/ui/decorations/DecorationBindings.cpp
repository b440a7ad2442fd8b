/*
 * Makes the decorations reachable in two ways: as classes for Lua scripts and as component types
 * for scene data. The two registrations are separate, so a component can be listed in one without
 * the other.
 */
#include "ui/decorations/DecorationBindings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"
#include "ui/decorations/EmptySpriteImage.h"
#include "ui/decorations/Gradient_font.h"
#include "ui/decorations/ImageMixText.h"
#include "ui/decorations/RichTextAlphaAdapter.h"
#include "ui/decorations/TimeClock.h"
#include "ui/decorations/UnderlineText.h"

// Each base call names the C++ parent of the bound class. Only the members listed here are added
// on top of it.
void RegisterDecorationBindings(platform::LuaState& lua) {
    platform::ClassBinder<UnderlineText>(lua, "UnderlineText").base<platform::Text>().property("UnderLineDistance", &UnderlineText::UnderLineDistance);
    platform::ClassBinder<ImageMixText>(lua, "ImageMixText").base<platform::Text>();
    platform::ClassBinder<TimeClock>(lua, "TimeClock").base<platform::Component>().method("SetFinish", &TimeClock::SetFinish);
}

// These strings are keys matched by name, so renaming one cuts off the scenes that use it.
void RegisterDecorationComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<UnderlineText>("UnderlineText");
    registry.Register<Gradient_font>("Gradient_font");
    registry.Register<RichTextAlphaAdapter>("RichTextAlphaAdapter");
    registry.Register<ImageMixText>("ImageMixText");
    registry.Register<EmptySpriteImage>("EmptySpriteImage");
    registry.Register<TimeClock>("TimeClock");
}
