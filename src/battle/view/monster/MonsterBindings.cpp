/*
 * Makes the portrait and mascot components known by name to the component registry and describes
 * their members to Lua. RegisterMonsterViews is the entry point: it registers both types, then
 * hands RegisterMonsterBindings to LuaMananger as the function that fills a Lua state. Scripts get
 * hold of a component through Of, starting from a game object.
 */
#include "battle/view/monster/MonsterBindings.h"

#include "app/lua/LuaMananger.h"
#include "battle/view/monster/MonsterPlayControl.h"
#include "battle/view/monster/ZarnBattleAniControl.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"

namespace {

// The first component of the kind on the object or below it (the portrait's control may sit on
// a child of the node the script holds); nil for none.
template <typename T>
T* FirstBelow(platform::GameObject* object) {
    return object ? object->GetComponentInChildren<T>() : nullptr;
}

void RegisterMonsterBindings(platform::LuaState& lua) {
    platform::ClassBinder<MonsterPlayControl>(lua, "MonsterPlayControl")
        .base<platform::Component>()
        .staticFunction("Of", &FirstBelow<MonsterPlayControl>)
        .method("PlayLoop", &MonsterPlayControl::PlayLoop)
        .method("Play", &MonsterPlayControl::Play)
        .method("LoopAfterPlay", &MonsterPlayControl::LoopAfterPlay)
        .method("LoopAfterPlayNpc", &MonsterPlayControl::LoopAfterPlayNpc)
        .method("Fade", &MonsterPlayControl::Fade)
        .method("FadeColor", &MonsterPlayControl::FadeColor);
    // interval_time is bound as a property, so a script can change the mascot's idle wait; without
    // new_plan the next idle gesture draws a new value over it.
    platform::ClassBinder<ZarnBattleAniControl>(lua, "ZarnBattleAniControl")
        .base<platform::Component>()
        .staticFunction("Of", &FirstBelow<ZarnBattleAniControl>)
        .method("SetNerversStatus", &ZarnBattleAniControl::SetNerversStatus)
        .method("SetTimeZero", &ZarnBattleAniControl::SetTimeZero)
        .method("PlayAniByName", &ZarnBattleAniControl::PlayAniByName)
        .property("interval_time", &ZarnBattleAniControl::interval_time);
}

}  // namespace

void RegisterMonsterViews() {
    // The static initialiser runs once, so repeated calls add neither the types nor the bindings a
    // second time.
    static const bool registered = [] {
        platform::ComponentRegistry::Instance().Register<MonsterPlayControl>("MonsterPlayControl");
        platform::ComponentRegistry::Instance().Register<ZarnBattleAniControl>("ZarnBattleAniControl");
        LuaMananger::AddBindings(RegisterMonsterBindings);
        return true;
    }();
    (void)registered;
}
