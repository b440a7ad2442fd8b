/*
 * Connects the tag components to the two places that look them up by name. RegisterTagBindings
 * gives Lua the tag operations, the tag values and three component classes, while
 * RegisterTagComponents enters the component types in the registry under their scene names. The
 * two lists are separate: UIShiny has a scene name but gets no script class here.
 */
#include "ui/tags/TagBindings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "ui/tags/PassUserTagEffect.h"
#include "ui/tags/StarFlowLightSequence.h"
#include "ui/tags/StarSetFlowLightMaterial.h"
#include "ui/tags/UIShiny.h"
#include "ui/tags/UserTag.h"

void RegisterTagBindings(platform::LuaState& lua) {
    using Tag = UserTag::TagValue;
    // The operations work on plain integers and change nothing in place, so a script must store
    // the result. AddPassUserTag(1) returns 3, IsPassUser(3) is true, and RemovePassUserTag(3)
    // returns 1.
    platform::ClassBinder<UserTag>(lua, "UserTag")
        .staticFunction("IsPassUser", [](int32_t tag) { return UserTag::IsPassUser(tag); })
        .staticFunction("GetPassUserTag", [] { return UserTag::GetPassUserTag(); })
        .staticFunction("AddPassUserTag", [](int32_t tag) { return UserTag::AddPassUserTag(tag); })
        .staticFunction("RemovePassUserTag", [](int32_t tag) { return UserTag::RemovePassUserTag(tag); });
    platform::EnumBinder<Tag>(lua, "UserTag.TagValue").value("None", Tag::None).value("Vip", Tag::Vip).value("Pass", Tag::Pass);
    platform::ClassBinder<PassUserTagEffect>(lua, "PassUserTagEffect")
        .base<platform::Component>()
        .property("isEffectOn", &PassUserTagEffect::isEffectOn)
        .property("NameObject", &PassUserTagEffect::NameObject)
        .method("SetVisible", &PassUserTagEffect::SetVisible)
        .method("DestroyEffect", &PassUserTagEffect::DestroyEffect);
    // LoopTime and OffsetTime are read by the component's Update, so a changed value affects the
    // timing of a sweep already running.
    platform::ClassBinder<StarSetFlowLightMaterial>(lua, "StarSetFlowLightMaterial")
        .base<platform::Component>()
        .property("LoopTime", &StarSetFlowLightMaterial::LoopTime)
        .property("OffsetTime", &StarSetFlowLightMaterial::OffsetTime)
        .method("Flow", &StarSetFlowLightMaterial::Flow)
        .method("IsStarted", &StarSetFlowLightMaterial::IsStarted);
    platform::ClassBinder<StarFlowLightSequence>(lua, "StarFlowLightSequence")
        .base<platform::Component>()
        .property("TurnInterval", &StarFlowLightSequence::TurnInterval);
}

// The strings are lookup keys for scene data, so a changed string no longer matches scenes that
// use the old one.
void RegisterTagComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<PassUserTagEffect>("PassUserTagEffect");
    registry.Register<StarSetFlowLightMaterial>("StarSetFlowLightMaterial");
    registry.Register<StarFlowLightSequence>("StarFlowLightSequence");
    registry.Register<UIShiny>("UIShiny");
}
