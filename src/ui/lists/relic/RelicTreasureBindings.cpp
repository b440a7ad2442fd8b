/*
 * Exposes both lists to Lua and lets their components be named in scenes. A script gets a list's
 * controller through the static Of, sets the callbacks, adds rows, and receives each updated cell
 * through OnCellUpdate. The payloads differ: free-gift rows carry a plain LuaValue, while
 * relic-treasure cells expect a RelicTreasureCellData. One function works on the given LuaState
 * and the other on the single component registry, with the same type strings where a class appears
 * in both.
 */
#include "ui/lists/relic/RelicTreasureBindings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/LuaConversions.h"
#include "platform/ui/RectTransform.h"
#include "ui/ScriptCallback.h"
#include "ui/lists/relic/FreeGiftScrollController.h"
#include "ui/lists/relic/RelicTreasureCell.h"
#include "ui/lists/relic/RelicTreasureMainCell.h"
#include "ui/lists/relic/RelicTreasureScrollControl.h"

namespace {

// Backs the static Of functions. A null object, or one without the component, gives null, so
// scripts have to check the result.
template <typename T>
T* ComponentOf(platform::GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

// The row payload must stay a LuaValue all the way: AddCell and UpdateCell put one into the
// std::any, and cellData takes it out by exact type.
void BindFreeGift(platform::LuaState& lua) {
    using namespace FreeGiftScroll;
    using platform::LuaFunction;
    using platform::LuaValue;
    platform::ClassBinder<FreeGiftCell>(lua, "FreeGiftScroll.FreeGiftCell")
        .base<platform::Component>()
        .property("CellIndex", &FreeGiftCell::CellIndex)
        .property("item", [](const FreeGiftCell& c) { return c.item.Get(); })
        .property("cellData", [](const FreeGiftCell& c) {
            // The pointer form of any_cast gives null instead of throwing, so a cell with no
            // payload, or one of another type, yields a default LuaValue.
            const auto* value = std::any_cast<LuaValue>(&c.payload());
            return value ? *value : LuaValue();
        });
    // Lua functions become std::function callbacks through ScriptCallback, whose template
    // arguments have to fit the callback's parameters: none for Refresh, the cell for
    // OnCellUpdate.
    platform::ClassBinder<FreeGiftScrollController>(lua, "FreeGiftScroll.FreeGiftScrollController")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<FreeGiftScrollController>)
        .method("AddCell", [](FreeGiftScrollController& c, LuaValue data, float width, float height) {
            return c.AddCell(std::move(data), width, height);
        })
        .method("Refresh", [](FreeGiftScrollController& c, LuaFunction f) { c.Refresh(ScriptCallback<>(f)); })
        .method("GetCell", &FreeGiftScrollController::GetCell)
        .method("GetCellObj", &FreeGiftScrollController::GetCellObj)
        .method("ScrollTo", &FreeGiftScrollController::ScrollTo)
        .method("ScrollToLast", &FreeGiftScrollController::ScrollToLast)
        .method("UpdateCell", [](FreeGiftScrollController& c, int32_t index, LuaValue data) { c.UpdateCell(index, std::move(data)); })
        .setter("OnCellUpdate", [](FreeGiftScrollController& c, LuaFunction f) { c.OnCellUpdate = ScriptCallback<FreeGiftCell*>(f); });
}

}  // namespace

void RegisterRelicTreasureBindings(platform::LuaState& lua) {
    using namespace RelicTreasureSrcoll;
    using platform::LuaFunction;
    BindFreeGift(lua);
    // The cellType value does more than describe the row: RelicTreasureCell::OnUpdate passes it on
    // to choose the item that is shown.
    platform::ClassBinder<RelicTreasureCellData>(lua, "RelicTreasureSrcoll.RelicTreasureCellData")
        .constructor<>()
        .staticFunction("ReadList", &RelicTreasureCellData::ReadList)
        .property("ranking", &RelicTreasureCellData::ranking)
        .property("playername", &RelicTreasureCellData::playername)
        .property("avatar", &RelicTreasureCellData::avatar)
        .property("userTag", &RelicTreasureCellData::userTag)
        .property("hasReward", &RelicTreasureCellData::hasReward)
        .property("score", &RelicTreasureCellData::score)
        .property("isSelf", &RelicTreasureCellData::isSelf)
        .property("cellType", &RelicTreasureCellData::cellType);
    // The record comes by reference and its address is passed on, whereas RelicTreasureCell passes
    // null when its payload isn't a record. An implementation of UpdataCardData has to handle
    // both.
    platform::ClassBinder<RelicTreasureItem>(lua, "RelicTreasureSrcoll.RelicTreasureItem")
        .base<platform::Component>()
        .property("height", &RelicTreasureItem::height)
        .method("UpdataCardData", [](RelicTreasureItem& i, const RelicTreasureCellData& d) { i.UpdataCardData(&d); });
    platform::ClassBinder<RelicTreasureMainCell>(lua, "RelicTreasureSrcoll.RelicTreasureMainCell").base<RelicTreasureItem>();
    // OnUpdate ends by calling the control's OnCellUpdate, so a script that calls it from inside
    // that handler would recurse.
    platform::ClassBinder<RelicTreasureCell>(lua, "RelicTreasureSrcoll.RelicTreasureCell")
        .base<platform::Component>()
        .property("CellIndex", &RelicTreasureCell::CellIndex)
        .property("cellitem", [](const RelicTreasureCell& c) { return c.cellitem.Get(); })
        .method("OnUpdate", &RelicTreasureCell::OnUpdate);
    // The selfCard member is an object reference, so its getter calls Get() and hands scripts the
    // object itself rather than the wrapper.
    platform::ClassBinder<RelicTreasureScrollControl>(lua, "RelicTreasureSrcoll.RelicTreasureScrollControl")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<RelicTreasureScrollControl>)
        .method("UpdateData", &RelicTreasureScrollControl::UpdateData)
        .method("AddCell", &RelicTreasureScrollControl::AddCell)
        .method("UpdateCell", &RelicTreasureScrollControl::UpdateCell)
        .method("GrayRewardBg", &RelicTreasureScrollControl::GrayRewardBg)
        .method("MiddleShowSelfCard", &RelicTreasureScrollControl::MiddleShowSelfCard)
        .property("IsGray", &RelicTreasureScrollControl::IsGray)
        .property("showSelfMinHeight", &RelicTreasureScrollControl::showSelfMinHeight)
        .property("selfCard", [](const RelicTreasureScrollControl& c) { return c.selfCard.Get(); })
        .setter("OnShowRewardTips", [](RelicTreasureScrollControl& c, LuaFunction f) {
            c.OnShowRewardTips = ScriptCallback<platform::RectTransform*>(f);
        })
        .setter("OnCellUpdate", [](RelicTreasureScrollControl& c, LuaFunction f) {
            c.OnCellUpdate = ScriptCallback<RelicTreasureCell*>(f);
        });
}

// Scenes name components by these strings, so changing one, odd spelling included, breaks the
// scenes that use it. RelicTreasureItem is bound to Lua but not registered here, while the two
// line cells are registered without Lua bindings of their own.
void RegisterRelicTreasureComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<FreeGiftScroll::FreeGiftScrollController>("FreeGiftScroll.FreeGiftScrollController");
    registry.Register<FreeGiftScroll::FreeGiftCell>("FreeGiftScroll.FreeGiftCell");
    registry.Register<RelicTreasureSrcoll::RelicTreasureScrollControl>("RelicTreasureSrcoll.RelicTreasureScrollControl");
    registry.Register<RelicTreasureSrcoll::RelicTreasureCell>("RelicTreasureSrcoll.RelicTreasureCell");
    registry.Register<RelicTreasureSrcoll::RelicTreasureMainCell>("RelicTreasureSrcoll.RelicTreasureMainCell");
    registry.Register<RelicTreasureSrcoll::RelicTreasureRewardLineCell>("RelicTreasureSrcoll.RelicTreasureRewardLineCell");
    registry.Register<RelicTreasureSrcoll::RelicTreasureJoinLineCell>("RelicTreasureSrcoll.RelicTreasureJoinLineCell");
}
