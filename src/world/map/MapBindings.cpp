/*
 * Puts the map's classes, their events and their enums into a Lua state, so scripts can find a
 * component on an object, fill level buttons, drive the scrolling and listen to it.
 * RegisterMapBindings runs the four groups in a fixed order, with the enums last. The concrete
 * components are reached through a static Of function built on componentOf, and their events
 * through the pairs of functions that bindEvent makes. Apart from some small lambdas the calls go
 * straight to the C++ members, so the rules of those members hold for scripts too.
 */
#include "world/map/MapBindings.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/lua/LuaFunction.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/TextRenderer.h"
#include "world/map/InstanceLevelEntry.h"
#include "world/map/LevelEntry.h"
#include "world/map/MapLevelOrder.h"
#include "world/map/RenderCamera.h"
#include "world/map/ScrollScript.h"
#include "world/map/ScrollingWidget.h"
#include "world/map/Tower.h"

namespace {

using namespace InfinityLevel;
using Instances::Boxroom::InstanceLevelEntry;
using platform::LuaFunction;

// Scripts find a component on an object: `InfinityLevel.Tower.Of(gameObject)`.
template <typename T>
T* componentOf(platform::GameObject* object) {
    // Null comes back both for a null object and for an object without a T, so scripts test one
    // result for either case.
    return object ? object->GetComponent<T>() : nullptr;
}

// An event's subscribe and unsubscribe for scripts: AddX(function), RemoveX(function).
template <typename T, typename E>
void bindEvent(platform::ClassBinder<T>& binder, const char* add, const char* remove, E T::*event) {
    // The member pointer is captured rather than an event, so one pair of functions serves every
    // instance and picks the event from self at the call. Adding the same function twice makes it
    // run twice per raise, and one removal then leaves one registration; an empty function is
    // ignored on adding.
    binder.method(add, [event](T& self, const LuaFunction& f) { (self.*event).AddScript(f); })
        .method(remove, [event](T& self, const LuaFunction& f) { (self.*event).RemoveScript(f); });
}

// The names given here are the keys scripts use, so a changed spelling breaks scripts even though
// the C++ still compiles. Nested enums carry their class's name in the path.
void RegisterEnums(platform::LuaState& lua) {
    platform::EnumBinder<RenderLayerType>(lua, "InfinityLevel.RenderLayerType")
        .value("Backgroud", RenderLayerType::Backgroud)
        .value("Middlegroud", RenderLayerType::Middlegroud)
        .value("Foregroud", RenderLayerType::Foregroud);
    platform::EnumBinder<WidgetType>(lua, "InfinityLevel.WidgetType")
        .value("Backgroud", WidgetType::Backgroud)
        .value("Cloud", WidgetType::Cloud)
        .value("Tower", WidgetType::Tower);
    platform::EnumBinder<ScrollDirection>(lua, "InfinityLevel.ScrollDirection")
        .value("None", ScrollDirection::None)
        .value("Up", ScrollDirection::Up)
        .value("Down", ScrollDirection::Down);
    platform::EnumBinder<RenderCamera::MovementType>(lua, "InfinityLevel.RenderCamera.MovementType")
        .value("Scroll", RenderCamera::MovementType::Scroll)
        .value("Follow", RenderCamera::MovementType::Follow);
    platform::EnumBinder<LevelEntry::LevelEntryStatus>(lua, "InfinityLevel.LevelEntry.LevelEntryStatus")
        .value("Locked", LevelEntry::LevelEntryStatus::Locked)
        .value("Playing", LevelEntry::LevelEntryStatus::Playing)
        .value("Clear", LevelEntry::LevelEntryStatus::Clear)
        .value("InValid", LevelEntry::LevelEntryStatus::InValid);
    // Count is 2, the size of the variant arrays in LevelEntry, and not a difficulty a button can
    // show.
    platform::EnumBinder<LevelEntry::LevelDifficulty>(lua, "InfinityLevel.LevelEntry.LevelDifficulty")
        .value("Normal", LevelEntry::LevelDifficulty::Normal)
        .value("Hard", LevelEntry::LevelDifficulty::Hard)
        .value("Count", LevelEntry::LevelDifficulty::Count);
    platform::EnumBinder<InstanceLevelEntry::LevelEntryStatus>(lua, "Instances.Boxroom.InstanceLevelEntry.LevelEntryStatus")
        .value("Locked", InstanceLevelEntry::LevelEntryStatus::Locked)
        .value("Playing", InstanceLevelEntry::LevelEntryStatus::Playing)
        .value("Clear", InstanceLevelEntry::LevelEntryStatus::Clear)
        .value("InValid", InstanceLevelEntry::LevelEntryStatus::InValid);
}

void RegisterButtons(platform::LuaState& lua) {
    // Scripts build this one themselves, hence the constructor. The two IntValue fields take raw
    // enum numbers: a cleared hard level 12 has levelId 12, statusIntValue 2 and
    // levelDifficultyIntValue 1, while an untouched object means level 0, Locked, Normal and
    // without a gift.
    platform::ClassBinder<LevelEntryInfo>(lua, "InfinityLevel.LevelEntryInfo")
        .constructor<>()
        .property("levelId", &LevelEntryInfo::levelId)
        .property("statusIntValue", &LevelEntryInfo::statusIntValue)
        .property("levelDifficultyIntValue", &LevelEntryInfo::levelDifficultyIntValue)
        .property("hasGift", &LevelEntryInfo::hasGift);
    platform::ClassBinder<LevelButtonBase>(lua, "InfinityLevel.LevelButtonBase")
        .base<platform::Component>()
        .property("Active", &LevelButtonBase::Active, &LevelButtonBase::SetActive)
        .method("AddClickListener", [](LevelButtonBase& self, LuaFunction f) {
            // The listener holds its own copy of the function object, so it does not depend on the
            // argument of this call; a click passes no arguments to the script.
            self.AddClickListener([f] { f.tryCall(); });
        })
        .method("RemoveClickListener", &LevelButtonBase::RemoveClickListener)
        .method("IsEnable", &LevelButtonBase::IsEnable);
    platform::ClassBinder<LevelEntry>(lua, "InfinityLevel.LevelEntry")
        .base<LevelButtonBase>()
        .staticFunction("Of", &componentOf<LevelEntry>)
        .method("SetLevelEntryInfo", &LevelEntry::SetLevelEntryInfo)
        .property("LevelId", &LevelEntry::LevelId)
        .property("LevelStatusValue", &LevelEntry::LevelStatusValue)
        .property("HasGift", &LevelEntry::HasGift)
        .property("GiftAnchor", &LevelEntry::GiftAnchor)
        .property("Size", &LevelEntry::Size);
    platform::ClassBinder<InstanceLevelEntry>(lua, "Instances.Boxroom.InstanceLevelEntry")
        .base<LevelButtonBase>()
        .staticFunction("Of", &componentOf<InstanceLevelEntry>)
        .method("SetLevelEntryInfo", &InstanceLevelEntry::SetLevelEntryInfo)
        .property("LevelId", &InstanceLevelEntry::LevelId)
        .property("LevelStatusValue", &InstanceLevelEntry::LevelStatusValue)
        .property("Size", &InstanceLevelEntry::Size);
}

void RegisterLevelOrder(platform::LuaState& lua) {
    platform::ClassBinder<MapLevel>(lua, "InfinityLevel.MapLevel")
        .property("name", &MapLevel::name)
        .property("file", &MapLevel::file)
        .property("winRate", &MapLevel::winRate)
        .property("movesMean", &MapLevel::movesMean);
    // Parse is static and MapLevel gets no constructor here, so scripts obtain levels through it,
    // in map order; a refused text yields an empty list rather than an error.
    platform::ClassBinder<MapLevelOrder>(lua, "InfinityLevel.MapLevelOrder").staticFunction("Parse", &MapLevelOrder::Parse);
}

void RegisterTowerMap(platform::LuaState& lua) {
    // Kept in a named variable because bindEvent takes the binder by non-const reference, which a
    // temporary cannot bind to; camera and scroll below do the same.
    auto tower = platform::ClassBinder<Tower>(lua, "InfinityLevel.Tower");
    tower.base<platform::Component>()
        .staticFunction("Of", &componentOf<Tower>)
        .staticField("BottomTowerLevelEntryCount", &Tower::BottomTowerLevelEntryCount)
        .method("SetTowerIndex", &Tower::SetTowerIndex)
        .method("GetLevelEntry", &Tower::GetLevelEntry)
        .method("GetCloudSlotPos", &Tower::GetCloudSlotPos)
        .property("LevelsOfTower", &Tower::LevelsOfTower)
        .property("MaxLevelId", &Tower::MaxLevelId)
        .property("TowerIndex", &Tower::TowerIndex)
        .property("LevelEntries", &Tower::LevelEntries)
        // The placeholder art's caption: the text of the label "label" below the tower.
        .method("SetLabel", [](Tower& t, const std::string& text) {
            // Both lookups may fail: a tower without that label, or with a label that has no text
            // renderer, is left as it is without a warning.
            if (auto* label = t.gameObject()->FindChild("label"))
                if (auto* renderer = label->GetComponent<platform::TextRenderer>()) renderer->SetText(text);
        });
    bindEvent(tower, "AddOnTowerIndexChange", "RemoveOnTowerIndexChange", &Tower::OnTowerIndexChange);

    platform::ClassBinder<ScrollingWidget>(lua, "InfinityLevel.ScrollingWidget")
        .base<platform::Component>()
        .staticFunction("Of", &componentOf<ScrollingWidget>)
        .property("widgetIndex", [](const ScrollingWidget& w) { return w.widgetIndex; })
        .property("widgetType", [](const ScrollingWidget& w) { return w.widgetType; })
        .property("Height", &ScrollingWidget::Height)
        .method("CanScroll", &ScrollingWidget::CanScroll)
        .method("IsReachTopLevel", &ScrollingWidget::IsReachTopLevel)
        .method("GetTowerCloudPosition", &ScrollingWidget::GetTowerCloudPosition)
        .method("GetTower", &ScrollingWidget::GetTower);

    auto camera = platform::ClassBinder<RenderCamera>(lua, "InfinityLevel.RenderCamera");
    // OnDrag leaves isDragging set, and while it is set LateUpdate neither coasts nor springs
    // back, so a script that starts a drag has to finish it with EndDrag. RubberDelta is static
    // and needs no camera; its viewSize must not be zero, as it divides by it.
    camera.base<platform::Component>()
        .staticFunction("Of", &componentOf<RenderCamera>)
        .staticFunction("RubberDelta", &RenderCamera::RubberDelta)
        .method("OnDrag", &RenderCamera::OnDrag)
        .method("EndDrag", &RenderCamera::EndDrag)
        .property("isDragging", [](const RenderCamera& c) { return c.isDragging; })
        .property("layerType", [](const RenderCamera& c) { return c.layerType; })
        .property("movementType", [](const RenderCamera& c) { return c.movementType; })
        .property("Speed", &RenderCamera::Speed)
        .property("ViewSizeMinY", &RenderCamera::ViewSizeMinY)
        .property("ViewSizeMaxY", &RenderCamera::ViewSizeMaxY)
        .property("IsReachBottomBound", &RenderCamera::IsReachBottomBound)
        .property("IsReachTopBound", &RenderCamera::IsReachTopBound);
    bindEvent(camera, "AddOnCameraMoving", "RemoveOnCameraMoving", &RenderCamera::OnCameraMoving);

    auto scroll = platform::ClassBinder<ScrollScript>(lua, "InfinityLevel.ScrollScript");
    // ScrollCamera and scrollCamera are two entries told apart by case alone: the first hands over
    // the result of the method as a plain Component, the second the object held by the field.
    scroll.base<platform::Component>()
        .staticFunction("Of", &componentOf<ScrollScript>)
        .method("InitLevelData", &ScrollScript::InitLevelData)
        .method("SetScrollPositionToLevel", &ScrollScript::SetScrollPositionToLevel)
        .method("StopScrolling", &ScrollScript::StopScrolling)
        .method("StartScrolling", &ScrollScript::StartScrolling)
        .property("ScrollCamera", [](const ScrollScript& s) { return static_cast<platform::Component*>(s.ScrollCamera()); })
        .property("scrollCamera", [](const ScrollScript& s) { return s.scrollCamera.Get(); })
        .property("maxLevelsOfInifinity", [](const ScrollScript& s) { return s.maxLevelsOfInifinity; })
        .property("isReachTopLevel", [](const ScrollScript& s) { return s.isReachTopLevel; })
        .property("isSuspend", [](const ScrollScript& s) { return s.isSuspend; })
        .property("direction", [](const ScrollScript& s) { return s.direction; })
        // The towers of the foreground, lowest first, for scripts that fill their buttons.
        .property("Towers", [](const ScrollScript& s) {
            // Built anew on each read, in the order of the config's list. Empty tiles and tiles
            // without a tower are skipped, so a position in the result need not match the tile's
            // position: tiles A, empty, B give the towers of A and B in the first two places.
            // Without a config the result is empty.
            std::vector<Tower*> towers;
            if (InfinityLevelConfig* config = s.levelConfig.Get())
                for (const auto& tile : config->ForegroudScrollingWidgets)
                    if (Tower* t = tile ? tile->GetTower() : nullptr) towers.push_back(t);
            return towers;
        });
    bindEvent(scroll, "AddOnScrollReachTopLevel", "RemoveOnScrollReachTopLevel", &ScrollScript::OnScrollReachTopLevel);
    bindEvent(scroll, "AddOnScrollLeaveTopLevel", "RemoveOnScrollLeaveTopLevel", &ScrollScript::OnScrollLeaveTopLevel);
    bindEvent(scroll, "AddOnScrolling", "RemoveOnScrolling", &ScrollScript::OnScrolling);
}

}  // namespace

// Each call fills the state it is given and keeps nothing of its own, so a new Lua state needs a
// new call.
void RegisterMapBindings(platform::LuaState& lua) {
    RegisterButtons(lua);
    RegisterLevelOrder(lua);
    RegisterTowerMap(lua);
    RegisterEnums(lua);  // after their classes, whose tables hold them
}
