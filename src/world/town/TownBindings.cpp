/*
 * Exposes the town's clickables, buildings, main controller and ambient objects to Lua under fixed
 * names. Each Bind function describes its classes to a ClassBinder, and RegisterTownBindings runs
 * them in order. Most entries point straight at a C++ member; lambdas step in where the shapes
 * differ, as for a Lua function that must become a C++ completion, an optional argument or a plain
 * field. The quoted names are what scripts write, so renaming a C++ member leaves scripts
 * untouched, while changing a string breaks those that use it.
 */
#include "world/town/TownBindings.h"

#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "world/ScriptCallbacks.h"
#include "world/camera/CameraController.h"
#include "world/mapitems/MapItemBase.h"
#include "world/mapobjects/MachinePartData.h"
#include "world/mapobjects/MapObject.h"
#include "world/town/Building.h"
#include "world/town/MainTown.h"
#include "world/town/Totem.h"

namespace {

using platform::GameObject;
using platform::LuaFunction;
using world::ComponentOf;
using world::ScriptCallback;

// The base that Building and SpriteBuilding name below, so what is bound here is meant to serve
// them as well. AddClickListener wraps the Lua function with ScriptCallback, because the C++ side
// takes a callable and knows nothing of Lua. Properties given one accessor, such as
// isPointerEnter, can be read but not set.
void BindClickables(platform::LuaState& lua) {
    platform::ClassBinder<ObjectClickable>(lua, "ObjectClickable")
        .base<platform::Component>()
        .property("Active", &ObjectClickable::Active, &ObjectClickable::SetActive)
        .property("interactable", &ObjectClickable::interactable, &ObjectClickable::SetInteractable)
        .property("isPointerEnter", &ObjectClickable::isPointerEnter)
        .method("IsInteractable", &ObjectClickable::IsInteractable)
        .method("IsActive", &ObjectClickable::IsActive)
        .method("IsPressed", &ObjectClickable::IsPressed)
        .method("AddClickListener", [](ObjectClickable& c, LuaFunction f) { c.AddClickListener(ScriptCallback(std::move(f))); })
        .method("RemoveClickListener", &ObjectClickable::RemoveClickListener)
        .method("ClearEventStateIfPressed", &ObjectClickable::ClearEventStateIfPressed)
        .method("ClearEventState", &ObjectClickable::ClearEventState)
        .method("SetSelectionEnable", &ObjectClickable::SetSelectionEnable);
}

// Goes from base to derived: Building comes before Airship and Totem, which name it as their base.
// SpriteBuilding derives from ObjectClickable directly and so has none of the building members.
void BindBuildings(platform::LuaState& lua) {
    // Scripts reach an id by these names, so a new BuildingID value needs its own line here before
    // a script can name it.
    platform::EnumBinder<BuildingID>(lua, "BuildingID")
        .value("ChapterBuilding_1", BuildingID::ChapterBuilding_1)
        .value("ChapterBuilding_2", BuildingID::ChapterBuilding_2)
        .value("ChapterBuilding_3", BuildingID::ChapterBuilding_3)
        .value("ChapterBuilding_4", BuildingID::ChapterBuilding_4)
        .value("ChapterBuilding_5", BuildingID::ChapterBuilding_5)
        .value("ChapterBuilding_6", BuildingID::ChapterBuilding_6)
        .value("ChapterBuilding_7", BuildingID::ChapterBuilding_7)
        .value("ChapterBuilding_8", BuildingID::ChapterBuilding_8)
        .value("ChapterBuilding_9", BuildingID::ChapterBuilding_9)
        .value("ChapterBuilding_10", BuildingID::ChapterBuilding_10)
        .value("ChapterBuilding_11", BuildingID::ChapterBuilding_11)
        .value("ChapterBuilding_12", BuildingID::ChapterBuilding_12)
        .value("ChapterBuildingCount", BuildingID::ChapterBuildingCount)
        .value("Airship", BuildingID::Airship)
        .value("Totem", BuildingID::Totem);
    // Some spellings here, such as SetBuidlingState, are odd but are the names scripts must call.
    // The id is a plain field, hence the pair of lambdas that read and write it. MistNode has only
    // a setter and MeshSkeleton only a getter, so the first can just be written and the second
    // just be read.
    platform::ClassBinder<Building>(lua, "Building")
        .base<ObjectClickable>()
        .staticFunction("Of", &ComponentOf<Building>)
        .property("id", [](const Building& b) { return b.id; }, [](Building& b, int32_t id) { b.id = id; })
        .method("SetBuidlingState", &Building::SetBuidlingState)
        .method("GetPosition", &Building::GetPosition)
        .method("GetBuildingSize", &Building::GetBuildingSize)
        .method("IsInteractWithPoint", &Building::IsInteractWithPoint)
        .method("OnCulling", &Building::OnCulling)
        .property("MeshSkeleton", &Building::MeshSkeleton)
        .property("freeze", &Building::freeze, &Building::SetFreeze)
        .property("Clickable", &Building::Clickable, &Building::SetClickable)
        .setter("MistNode", &Building::SetMistNode)
        .property("fxSlot", &Building::fxSlot, &Building::SetFxSlot)
        .property("mistSlot", &Building::mistSlot, &Building::SetMistSlot)
        .property("indicatorTopSlot", &Building::indicatorTopSlot, &Building::SetIndicatorTopSlot)
        .property("fxUnlockSlot", &Building::fxUnlockSlot, &Building::SetFxUnlockSlot);
    // After the class: the enumeration lives in the class's table.
    platform::EnumBinder<Building::BuildingState>(lua, "Building.BuildingState")
        .value("None", Building::BuildingState::None)
        .value("Locked", Building::BuildingState::Locked)
        .value("Unlocked", Building::BuildingState::Unlocked)
        .value("Actived", Building::BuildingState::Actived);
    // Adds one call of its own; the rest comes from Building.
    platform::ClassBinder<Airship>(lua, "Airship").base<Building>().method("SimulateClick", &Airship::SimulateClick);
    // Only the activation call takes a completion, so it alone needs a lambda. PlaySignPromoteFX
    // and PlaySignBreathFX expect the sign's skeleton and a layer number, which a script can get
    // from GetSignLevelLayer with a zero-based index: 7 gives 2 and 8 gives 3. That function and
    // GetMeshLevelLayer are static and need no totem. The accessors signCount, sign, tip and
    // tipShowing are not bound here and stay on the C++ side.
    platform::ClassBinder<Totem>(lua, "Totem")
        .base<Building>()
        .method("PlayTargetLevelSignActiveAnimation",
                [](Totem& t, int32_t level, LuaFunction f) { t.PlayTargetLevelSignActiveAnimation(level, ScriptCallback(std::move(f))); })
        .method("PlaySignPromoteFX", &Totem::PlaySignPromoteFX)
        .method("PlaySignBreathFX", &Totem::PlaySignBreathFX)
        .method("PlayTotemUpgradeFx", &Totem::PlayTotemUpgradeFx)
        .method("PlayTotemCollectFx", &Totem::PlayTotemCollectFx)
        .method("ShowTip", &Totem::ShowTip)
        .property("CollectableSlot", &Totem::CollectableSlot)
        .method("IsSignUnlocked", &Totem::IsSignUnlocked)
        .staticFunction("GetMeshLevelLayer", &Totem::GetMeshLevelLayer)
        .staticFunction("GetSignLevelLayer", &Totem::GetSignLevelLayer)
        .method("SetBoneFollowerEnable", &Totem::SetBoneFollowerEnable)
        .method("UpdateBoneFollowerOnce", &Totem::UpdateBoneFollowerOnce)
        .method("LoadBuildingTip", &Totem::LoadBuildingTip)
        .method("TipFade", &Totem::TipFade);
    // SetClickable does the same as writing the Active property, since it forwards to SetActive.
    platform::ClassBinder<SpriteBuilding>(lua, "SpriteBuilding").base<ObjectClickable>().method("SetClickable", &SpriteBuilding::SetClickable);
}

// Binds the calls meant for scripts and leaves out the touch handlers, which the town adds for
// itself while it runs. Clicks are switched through SetMapObjectsClickable alone; the separate
// switches for buildings and map items are not bound. Each camera call that takes a completion has
// a lambda that turns the Lua function into one. The templates, reached through Templates(), are
// exposed one by one as read-only properties.
void BindMainTown(platform::LuaState& lua) {
    platform::ClassBinder<MainTown>(lua, "MainTown")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<MainTown>)
        .method("Show", &MainTown::Show)
        .method("Hide", &MainTown::Hide)
        .method("Resume", &MainTown::Resume)
        .method("Suspend", &MainTown::Suspend)
        .method("IsStart", &MainTown::IsStart)
        .method("SetMapObjectsClickable", &MainTown::SetMapObjectsClickable)
        .method("AddBuilding", &MainTown::AddBuilding)
        .method("FindBuildingById", &MainTown::FindBuildingById)
        .method("GetBuildingScreenPosition", &MainTown::GetBuildingScreenPosition)
        .method("PlaceMapItemAt", &MainTown::PlaceMapItemAt)
        .method("RemoveMapItem", &MainTown::RemoveMapItem)
        .method("GetMapItem", &MainTown::GetMapItem)
        .method("SetMapItemVisible", &MainTown::SetMapItemVisible)
        .method("MoveToBuilding", [](MainTown& t, int32_t id, float speed, LuaFunction f) { t.MoveToBuilding(id, speed, ScriptCallback(std::move(f))); })
        // The ease is optional: InOutCubic without one.
        .method("MoveToPosition", [](MainTown& t, float x, float y, float speed, LuaFunction f, std::optional<int32_t> ease) {
            // A lambda does not carry over the default arguments of MainTown, so the default ease
            // is repeated here and has to change together with the header. A given ease arrives as
            // an integer and is cast, which makes the numeric values of platform::Ease part of
            // what scripts rely on.
            t.MoveToPosition(x, y, speed, ScriptCallback(std::move(f)),
                             ease ? static_cast<platform::Ease>(*ease) : platform::Ease::InOutCubic);
        })
        .method("MoveToMapPosition", [](MainTown& t, float x, float y, float duration, LuaFunction f, std::optional<int32_t> ease) {
            // Same handling of the ease as in MoveToPosition, but the third number is a duration
            // here and a speed there, so the two calls cannot be swapped by name alone.
            t.MoveToMapPosition(x, y, duration, ScriptCallback(std::move(f)),
                                ease ? static_cast<platform::Ease>(*ease) : platform::Ease::InOutCubic);
        })
        .method("LookAtBuilding", &MainTown::LookAtBuilding)
        .method("ZoomInFocusOnBuilding",
                [](MainTown& t, int32_t id, float duration, LuaFunction f) { t.ZoomInFocusOnBuilding(id, duration, ScriptCallback(std::move(f))); })
        .method("ZoomOutFocusOnBuilding",
                [](MainTown& t, int32_t id, float duration, LuaFunction f) { t.ZoomOutFocusOnBuilding(id, duration, ScriptCallback(std::move(f))); })
        .method("Zoom", [](MainTown& t, bool in, float duration, platform::Vector3 at, LuaFunction f) {
            // Scripts pass the direction first, true for zooming in, then the duration, the point
            // to look at and the completion.
            t.Zoom(in, duration, at, ScriptCallback(std::move(f)));
        })
        .method("RestoreToDefaultView", [](MainTown& t, float duration, LuaFunction f) { t.RestoreToDefaultView(duration, ScriptCallback(std::move(f))); })
        .method("Shake", [](MainTown& t, LuaFunction f) { t.Shake(ScriptCallback(std::move(f))); })
        .property("MapActivationRoot", &MainTown::MapActivationRoot)
        .property("MapItemsRoot", &MainTown::MapItemsRoot)
        .property("TemplateMist", [](const MainTown& t) { return t.Templates().templateMist; })
        .property("TemplateMapItem", [](const MainTown& t) { return t.Templates().templateMapItem; })
        .property("TemplateMapBox", [](const MainTown& t) { return t.Templates().templateMapBox; })
        .property("TemplateMapGas", [](const MainTown& t) { return t.Templates().templateMapGas; })
        .property("cameraController", &MainTown::cameraController, &MainTown::SetCameraController)
        .property("root", &MainTown::root, &MainTown::SetRoot);
}

// Crow and Leaf are registered under dotted names that mirror their C++ namespace, while
// MachinePartData has a plain one. All three derive from platform::Component, not from
// ObjectClickable, so they offer no click calls.
void BindAmbient(platform::LuaState& lua) {
    using MapObjects::Crow;
    // The state can be read but not assigned; scripts act on the crow through DoFly, Stop and
    // Reset.
    platform::ClassBinder<Crow>(lua, "MapObjects.Crow")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<Crow>)
        .method("DoFly", &Crow::DoFly)
        .method("Stop", &Crow::Stop)
        .method("Reset", &Crow::Reset)
        .method("GetPathLength", &Crow::GetPathLength)
        .property("state", &Crow::State);
    platform::ClassBinder<MapObjects::Leaf>(lua, "MapObjects.Leaf")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<MapObjects::Leaf>)
        .method("Loop", &MapObjects::Leaf::Loop);
    // Scripts get the mesh object itself, not the part record that holds it, so the record's type
    // needs no binding here.
    platform::ClassBinder<MachinePartData>(lua, "MachinePartData")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<MachinePartData>)
        // The part's model object, or nil.
        .method("GetPartMeshByName", [](const MachinePartData& d, const std::string& name) -> GameObject* {
            // Nil has two causes that a script cannot tell apart: no part has that name, or the
            // part exists but its mesh reference is empty.
            const auto* part = d.GetPartByName(name);
            return part ? part->mesh.Get() : nullptr;
        });
}

}  // namespace

// BindClickables goes first because the classes in BindBuildings name ObjectClickable as their
// base. MainTown comes after the buildings, whose type its AddBuilding and FindBuildingById use. A
// new class belongs after the one it names as its base.
void RegisterTownBindings(platform::LuaState& lua) {
    BindClickables(lua);
    BindBuildings(lua);
    BindMainTown(lua);
    BindAmbient(lua);
}
