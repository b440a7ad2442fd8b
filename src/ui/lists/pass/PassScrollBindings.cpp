/*
 * Exposes the pass track to Lua and registers its components under their scene type names. One
 * function binds the data type, the controller, the cell and the row types, with small adapters
 * where a C++ signature does not suit a script. The other enters the component types in the
 * registry. Both use the same "RazezevPassScroll." names, so a rename has to be made in both
 * functions and in whatever scripts or scenes use the name.
 */
#include "ui/lists/pass/PassScrollBindings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/render/Sprite.h"
#include "ui/ScriptCallback.h"
#include "ui/lists/pass/PassCell.h"
#include "ui/lists/pass/PassItemBonus.h"
#include "ui/lists/pass/PassItemMain.h"
#include "ui/lists/pass/PassItemTickets.h"
#include "ui/lists/pass/PassScrollController.h"

namespace RazezevPassScroll {

namespace {

// Backs the static Of function: a script passes a game object and gets its component, or null when
// the object is null or has none.
template <typename T>
T* ComponentOf(platform::GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

// Wraps a Lua function for the select and claim events, which share one signature: level index,
// item slot and world position.
PassScrollController::ItemEvent ItemCallback(const platform::LuaFunction& f) {
    return ScriptCallback<int32_t, int32_t, platform::Vector3>(f);
}

}  // namespace

}  // namespace RazezevPassScroll

// The string names are what scripts see, so changing one breaks the scripts that use it even
// though the C++ still compiles.
void RegisterPassScrollBindings(platform::LuaState& lua) {
    using namespace RazezevPassScroll;
    using platform::LuaFunction;
    using SpritePtr = std::shared_ptr<const platform::Sprite>;
    // Scripts can construct this type and fill it field by field, or get rows through ReadList. A
    // field added to PassCellData stays invisible to Lua until it is listed here.
    platform::ClassBinder<PassCellData>(lua, "RazezevPassScroll.PassCellData")
        .constructor<>()
        .staticFunction("ReadList", &PassCellData::ReadList)
        .property("cellType", &PassCellData::cellType)
        .property("levelIndex", &PassCellData::levelIndex)
        .property("freeBoxId", &PassCellData::freeBoxId)
        .property("passBoxId", &PassCellData::passBoxId)
        .property("unlockKeyAmount", &PassCellData::unlockKeyAmount);
    // Methods that take plain values are bound directly. Refresh and the three events go through
    // lambdas that turn a Lua function into a std::function first. The events are bound as setters
    // only, and each assignment replaces the previous handler, so there is one listener per event.
    platform::ClassBinder<PassScrollController>(lua, "RazezevPassScroll.PassScrollController")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<PassScrollController>)
        .method("AddCell", &PassScrollController::AddCell)
        .method("UpdateCell", &PassScrollController::UpdateCell)
        .method("UnlockPassCells", &PassScrollController::UnlockPassCells)
        .method("GetCell", &PassScrollController::GetCell)
        .method("GetDataCount", &PassScrollController::GetDataCount)
        .method("Refresh", [](PassScrollController& c, LuaFunction f) { c.Refresh(ScriptCallback<>(f)); })
        .method("ScrollTo", &PassScrollController::ScrollTo)
        .method("ScrollToLast", &PassScrollController::ScrollToLast)
        .setter("OnCellUpdate", [](PassScrollController& c, LuaFunction f) { c.OnCellUpdate = ScriptCallback<PassCell*>(f); })
        .setter("OnCellItemSelect", [](PassScrollController& c, LuaFunction f) { c.OnCellItemSelect = ItemCallback(f); })
        .setter("OnCellItemClaim", [](PassScrollController& c, LuaFunction f) { c.OnCellItemClaim = ItemCallback(f); });
    // The shared row base is bound ahead of the three row types that name it as their base, so
    // they offer Setup, UnlockPass, Height and ItemPosition without listing them again.
    platform::ClassBinder<PassItem>(lua, "RazezevPassScroll.PassItem")
        .base<platform::Component>()
        .property("Height", &PassItem::Height)
        .property("ItemPosition", &PassItem::ItemPosition)
        .method("Setup", &PassItem::Setup)
        .method("UnlockPass", &PassItem::UnlockPass);
    // The row properties use lambdas because the cell keeps object handles; Get() hands the script
    // the plain pointer, which is null when the handle is empty. PassItem gives the cell's row
    // through the common base type, while the other three name a specific row.
    platform::ClassBinder<PassCell>(lua, "RazezevPassScroll.PassCell")
        .base<platform::Component>()
        .property("CellType", &PassCell::CellType)
        .property("LevelIndex", &PassCell::LevelIndex)
        .property("CellIndex", &PassCell::CellIndex)
        .property("PassItem", [](const PassCell& c) { return c.PassItem(); })
        .property("itemMain", [](const PassCell& c) { return c.itemMain.Get(); })
        .property("templateItemTickets", [](const PassCell& c) { return c.templateItemTickets.Get(); })
        .property("templateItemBonus", [](const PassCell& c) { return c.templateItemBonus.Get(); })
        .method("OnUpdate", &PassCell::OnUpdate)
        .method("InvokeCellItemSelect", &PassCell::InvokeCellItemSelect)
        .method("InvokeCellItemClaim", &PassCell::InvokeCellItemClaim);
    // SetProgress takes key counts and a duration, SetProgressValue takes a fraction from 0 to 1;
    // a script that mixes them up gets a wrong bar but no error. Reset and UpdateProgressTag are
    // not exposed, as Setup and the progress methods call them.
    platform::ClassBinder<PassItemMain>(lua, "RazezevPassScroll.PassItemMain")
        .base<PassItem>()
        .method("SetFreeClaimStatus", &PassItemMain::SetFreeClaimStatus)
        .method("SetPassClaimStatus", &PassItemMain::SetPassClaimStatus)
        .method("PlayItemCanClaim", &PassItemMain::PlayItemCanClaim)
        .method("PlayFreeClaimed", &PassItemMain::PlayFreeClaimed)
        .method("PlayPassClaimed", &PassItemMain::PlayPassClaimed)
        .method("SetProgressValue", &PassItemMain::SetProgressValue)
        .method("SetProgress", &PassItemMain::SetProgress)
        .method("SetFreeRewardItem", [](PassItemMain& m, SpritePtr icon, const std::string& amount, bool prop, bool energy) {
            // The sprite arrives as a shared pointer by value and is moved on, which saves a
            // reference count change.
            m.SetFreeRewardItem(std::move(icon), amount, prop, energy);
        })
        .method("SetPassRewardItem", [](PassItemMain& m, SpritePtr icon, const std::string& amount, bool prop, bool energy,
                                        bool exclusive) { m.SetPassRewardItem(std::move(icon), amount, prop, energy, exclusive); });
    // The progress call here has an extra argument compared with the main row: the coin maximum
    // comes before the duration. BonusCoinTarget is read as a property though it is a C++ method.
    platform::ClassBinder<PassItemBonus>(lua, "RazezevPassScroll.PassItemBonus")
        .base<PassItem>()
        .method("SetStatus", &PassItemBonus::SetStatus)
        .method("SetProgress", &PassItemBonus::SetProgress)
        .property("BonusCoinTarget", &PassItemBonus::BonusCoinTarget);
    // Adds only the clickable switch; the tap itself reaches scripts through the controller's
    // events.
    platform::ClassBinder<PassItemTickets>(lua, "RazezevPassScroll.PassItemTickets")
        .base<PassItem>()
        .method("SetPassTicketClickable", &PassItemTickets::SetPassTicketClickable);
}

// Has to run before a scene that names these types is loaded, since the registry is what maps a
// type name to its class. PassItem and PassCellData have no entry: the first is bound only as a
// base and the second is plain data.
void RegisterPassScrollComponents() {
    using namespace RazezevPassScroll;
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<PassScrollController>("RazezevPassScroll.PassScrollController");
    registry.Register<PassCell>("RazezevPassScroll.PassCell");
    registry.Register<PassItemMain>("RazezevPassScroll.PassItemMain");
    registry.Register<PassItemBonus>("RazezevPassScroll.PassItemBonus");
    registry.Register<PassItemTickets>("RazezevPassScroll.PassItemTickets");
}
