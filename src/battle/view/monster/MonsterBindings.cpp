#include "battle/view/monster/MonsterBindings.h"

#include "app/lua/LuaMananger.h"
#include "battle/view/monster/MonsterPlayControl.h"
#include "battle/view/monster/ZarnBattleAniControl.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"

namespace {

void RegisterMonsterBindings(platform::LuaState& lua) {
    platform::ClassBinder<MonsterPlayControl>(lua, "MonsterPlayControl")
        .base<platform::Component>()
        .method("PlayLoop", &MonsterPlayControl::PlayLoop)
        .method("Play", &MonsterPlayControl::Play)
        .method("LoopAfterPlay", &MonsterPlayControl::LoopAfterPlay)
        .method("LoopAfterPlayNpc", &MonsterPlayControl::LoopAfterPlayNpc)
        .method("Fade", &MonsterPlayControl::Fade)
        .method("FadeColor", &MonsterPlayControl::FadeColor);
    platform::ClassBinder<ZarnBattleAniControl>(lua, "ZarnBattleAniControl")
        .base<platform::Component>()
        .method("SetNerversStatus", &ZarnBattleAniControl::SetNerversStatus)
        .method("SetTimeZero", &ZarnBattleAniControl::SetTimeZero)
        .method("PlayAniByName", &ZarnBattleAniControl::PlayAniByName)
        .property("interval_time", &ZarnBattleAniControl::interval_time);
}

}  // namespace

void RegisterMonsterViews() {
    static const bool registered = [] {
        platform::ComponentRegistry::Instance().Register<MonsterPlayControl>("MonsterPlayControl");
        platform::ComponentRegistry::Instance().Register<ZarnBattleAniControl>("ZarnBattleAniControl");
        LuaMananger::AddBindings(RegisterMonsterBindings);
        return true;
    }();
    (void)registered;
}
