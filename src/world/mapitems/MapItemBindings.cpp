/*
 * Exposes map items, path selectors and path actors to Lua. The enum is registered first, then the
 * classes with their bases; the strings are the names scripts use, so changing one breaks the
 * scripts that rely on it. Calls that take a Lua function go through small lambdas, which turn it
 * into a C++ completion with ScriptCallback.
 */
#include "world/mapitems/MapItemBindings.h"

#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "world/ScriptCallbacks.h"
#include "world/mapitems/MapItem.h"
#include "world/mapitems/PathActor.h"
#include "world/mapitems/PathSelector.h"

namespace {

using platform::LuaFunction;
using world::ComponentOf;
using world::ScriptCallback;

}  // namespace

void RegisterMapItemBindings(platform::LuaState& lua) {
    platform::EnumBinder<MapItemType>(lua, "MapItemType")
        .value("normal", MapItemType::normal)
        .value("light", MapItemType::light)
        .value("obstacle", MapItemType::obstacle)
        .value("collectable", MapItemType::collectable)
        .value("box", MapItemType::box)
        .value("dummy", MapItemType::dummy)
        .value("gas", MapItemType::gas)
        .value("skeleton", MapItemType::skeleton);
    // Binding the base class is enough for the item kinds: SetSprite, LoadRes and PlayAnimation
    // are virtual, so a call through the base reaches the override of the actual item. Height is
    // given no setter, so scripts can just read it.
    platform::ClassBinder<MapItemBase>(lua, "MapItemBase")
        .base<ObjectClickable>()
        .property("MapItemId", &MapItemBase::MapItemId, &MapItemBase::SetMapItemId)
        .property("ItemType", &MapItemBase::ItemType, &MapItemBase::SetItemType)
        .property("Height", &MapItemBase::Height)
        .method("SetPosition", &MapItemBase::SetPosition)
        .method("GetItemPosition", &MapItemBase::GetItemPosition)
        .method("GetBoxTopCenterPosition", &MapItemBase::GetBoxTopCenterPosition)
        .method("IsInteractWithPoint", &MapItemBase::IsInteractWithPoint)
        .method("SetClickable", &MapItemBase::SetClickable)
        .method("SetVisible", &MapItemBase::SetVisible)
        .method("SetSprite", &MapItemBase::SetSprite)
        .method("LoadRes", &MapItemBase::LoadRes)
        .method("PlayAnimation", [](MapItemBase& item, const std::string& name, LuaFunction f) {
            item.PlayAnimation(name, ScriptCallback(std::move(f)));
        });
    platform::ClassBinder<PathSelector>(lua, "PathSelector")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<PathSelector>)
        .property("PresetPathsCount", &PathSelector::PresetPathsCount);
    // A script that assigns OnWalkComplete has to do so after starting the walk, since WalkByPath
    // and WalkByPoints clear the field and then store their own completion. Assigning it during a
    // walk replaces the completion passed at the start.
    platform::ClassBinder<PathActor>(lua, "PathActor")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<PathActor>)
        .method("SetActorSprite", &PathActor::SetActorSprite)
        .method("WalkByPath", [](PathActor& a, int32_t index, float speed, LuaFunction f) { a.WalkByPath(index, speed, ScriptCallback(std::move(f))); })
        .method("WalkByPoints", [](PathActor& a, float fromX, float fromY, float toX, float toY, float speed, LuaFunction f) {
            a.WalkByPoints(fromX, fromY, toX, toY, speed, ScriptCallback(std::move(f)));
        })
        .method("GetPathEndPoint", &PathActor::GetPathEndPoint)
        .method("SetAnimation", &PathActor::SetAnimation)
        .setter("OnWalkComplete", [](PathActor& a, LuaFunction f) { a.OnWalkComplete = ScriptCallback(std::move(f)); });
}
