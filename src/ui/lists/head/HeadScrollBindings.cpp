/*
 * Exposes the avatar grid to Lua and registers its component types by name. One function binds the
 * item data, the shared context, the grid view and the cell as script classes; the other fills the
 * component registry. The quoted names are what scripts see, so a C++ member can be renamed
 * without touching scripts as long as its string stays.
 */
#include "ui/lists/head/HeadScrollBindings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"
#include "platform/ui/Image.h"
#include "platform/ui/controls/Button.h"
#include "ui/ScriptCallback.h"
#include "ui/lists/head/HeadGridView.h"
#include "ui/lists/head/HeadItemCell.h"

using HeadScroll::HeadGridView;
using HeadScroll::HeadGridViewContext;
using HeadScroll::HeadItemCell;
using HeadScroll::HeadItemData;

void RegisterHeadScrollBindings(platform::LuaState& lua) {
    platform::ClassBinder<HeadItemData>(lua, "HeadScroll.HeadItemData")
        .constructor<int32_t, bool>()
        .staticFunction("ReadList", &HeadItemData::ReadList)
        .property("headId", &HeadItemData::headId)
        .property("isLock", &HeadItemData::isLock);
    platform::ClassBinder<HeadGridViewContext>(lua, "HeadScroll.HeadGridViewContext")
        .property("SelectedHeadId", &HeadGridViewContext::SelectedHeadId)
        .property("HeadIconNamePrefix", &HeadGridViewContext::HeadIconNamePrefix);
    // Of gives null both for a null object and for an object without the grid, so scripts have to
    // check its result. The listener can only be set from a script: the Lua function is wrapped as
    // a callback taking an integer and a boolean.
    platform::ClassBinder<HeadGridView>(lua, "HeadScroll.HeadGridView")
        .base<platform::Component>()
        .staticFunction("Of", [](platform::GameObject* o) { return o ? o->GetComponent<HeadGridView>() : nullptr; })
        .property("columnCount", &HeadGridView::ColumnCount)
        .method("CellTemplate", &HeadGridView::CellTemplate)
        .method("RowTemplate", &HeadGridView::RowTemplate)
        .method("InitScrollView", &HeadGridView::InitScrollView)
        .method("ScrollTo", &HeadGridView::ScrollToItem)
        .method("JumpTo", [](HeadGridView& v, int32_t index) { v.JumpTo(index); })
        .method("RefreshView", &HeadGridView::RefreshView)
        .setter("OnHeadSelectListener", [](HeadGridView& v, platform::LuaFunction f) {
            v.SetOnHeadSelectListener(ScriptCallback<int32_t, bool>(f));
        });
    // The data lambda returns by value, so it hands out a copy of the member and not a reference
    // to it.
    platform::ClassBinder<HeadItemCell>(lua, "HeadScroll.HeadItemCell")
        .base<platform::Component>()
        .property("currentHeadId", &HeadItemCell::currentHeadId)
        .property("data", [](const HeadItemCell& c) { return c.data; })
        .property("selectLight", &HeadItemCell::selectLight)
        .property("selectFlag", &HeadItemCell::selectFlag)
        .property("lockFlag", &HeadItemCell::lockFlag)
        .property("headIconImage", &HeadItemCell::headIconImage)
        .property("btnSelect", &HeadItemCell::btnSelect);
}

void RegisterHeadScrollComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<HeadGridView>("HeadGridView");
    registry.Register<HeadScroll::HeadItemRow>("HeadItemRow");
    registry.Register<HeadItemCell>("HeadItemCell");
}
