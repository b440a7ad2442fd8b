/*
 * Makes the race record and the race row usable from scripts, and the row usable in scenes.
 * Registering the component types also queues the script bindings, which take effect when the
 * queued function is called with a Lua state. A script can then read or build records, get the row
 * from its object, fill it and set its callbacks.
 */
#include "world/speedrace/SpeedraceBindings.h"

#include "app/lua/LuaMananger.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "world/speedrace/PlayerItemUIInit.h"

using Speedrace::Airship::PlayerItemData;
using Speedrace::Airship::PlayerItemUIInit;

void RegisterSpeedraceBindings(platform::LuaState& lua) {
    // Properties reach the record's fields directly, but InitItemData copies the record, so
    // changes a script makes afterwards appear only when it is passed in again.
    platform::ClassBinder<PlayerItemData>(lua, "Speedrace.Airship.PlayerItemData")
        .constructor<>()
        .staticFunction("ReadList", &PlayerItemData::ReadList)
        .property("name", &PlayerItemData::name)
        .property("avatar", &PlayerItemData::avatar)
        .property("clanId", &PlayerItemData::clanId)
        .property("clanname", &PlayerItemData::clanname)
        .property("rank", &PlayerItemData::rank)
        .property("userTag", &PlayerItemData::userTag)
        .property("lastScore", &PlayerItemData::lastScore)
        .property("curScore", &PlayerItemData::curScore)
        .property("maxScore", &PlayerItemData::maxScore)
        .property("isSelf", &PlayerItemData::isSelf);
    // The quoted names are what scripts call, so their spelling must stay in step with the scripts
    // even if a C++ method is renamed. Of gives null both for a null object and for one without
    // the row component.
    platform::ClassBinder<PlayerItemUIInit>(lua, "Speedrace.Airship.PlayerItemUIInit")
        .base<platform::Component>()
        .staticFunction("Of", [](platform::GameObject* object) { return object ? object->GetComponent<PlayerItemUIInit>() : nullptr; })
        .method("InitItemData", &PlayerItemUIInit::InitItemData)
        .method("UpdateEndlineMedal", &PlayerItemUIInit::UpdateEndlineMedal)
        .method("UpdataEndlineBox", &PlayerItemUIInit::UpdataEndlineBox)
        .method("UpdateScore", &PlayerItemUIInit::UpdateScore)
        .method("OnViewTeam", &PlayerItemUIInit::OnViewTeam)
        .method("OnShowRankReward", &PlayerItemUIInit::OnShowRankReward)
        .method("OnClaimReward", &PlayerItemUIInit::OnClaimReward);
}

void RegisterSpeedraceComponentTypes() {
    platform::ComponentRegistry::Instance().Register<PlayerItemUIInit>("PlayerItemUIInit");
    // The flag lives as long as the program, so repeated calls queue the bindings only once, while
    // the component name is registered again on each call.
    static bool bound = false;
    if (!bound) {
        bound = true;
        LuaMananger::AddBindings(&RegisterSpeedraceBindings);
    }
}
