/*
 * Connects the machine-part carousel to Lua: scripts build the item data, pass it to the view, and
 * receive the carousel's events through three listeners. The listeners are stored in the view's
 * context, where the cells look them up. Component types are registered separately, under names
 * without the script namespace.
 */
#include "ui/lists/machine/MachinePartScrollBindings.h"

#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "ui/ScriptCallback.h"
#include "ui/lists/machine/MachinePartScrollView.h"

using MachinePartScroll::MachinePartCell;
using MachinePartScroll::MachinePartItemData;
using MachinePartScroll::MachinePartScrollView;
using MachinePartScroll::PartStatus;

void RegisterMachinePartScrollBindings(platform::LuaState& lua) {
    // partStatus is bound as a plain integer and not as the enum, so a script passes a number: (2,
    // 5) describes a collecting part that still needs 5 materials.
    platform::ClassBinder<MachinePartItemData>(lua, "MachinePartScroll.MachinePartItemData")
        .constructor<int32_t, int32_t>()
        .property("partStatus", &MachinePartItemData::partStatus)
        .property("requireMatAmount", &MachinePartItemData::requireMatAmount);
    // Each setter replaces the earlier function in the context, and the view empties all three
    // when it is destroyed. The click listeners get the cell and its index; the update listener
    // also gets the index the cell showed before.
    platform::ClassBinder<MachinePartScrollView>(lua, "MachinePartScroll.MachinePartScrollView")
        .base<platform::Component>()
        .staticFunction("Of", [](platform::GameObject* o) { return o ? o->GetComponent<MachinePartScrollView>() : nullptr; })
        .method("CellTemplate", &MachinePartScrollView::CellTemplate)
        .method("UpdateData", &MachinePartScrollView::UpdateData)
        .method("ScrollTo", &MachinePartScrollView::ScrollToIndex)
        .setter("AssembleButtonClickListener", [](MachinePartScrollView& v, platform::LuaFunction f) {
            v.partContext().OnAssembleClicked = ScriptCallback<MachinePartCell*, int32_t>(f);
        })
        .setter("GiftButtonClickListener", [](MachinePartScrollView& v, platform::LuaFunction f) {
            v.partContext().OnGiftClicked = ScriptCallback<MachinePartCell*, int32_t>(f);
        })
        .setter("UpdatePartItemListener", [](MachinePartScrollView& v, platform::LuaFunction f) {
            v.partContext().OnUpdatePartItem = ScriptCallback<MachinePartCell*, int32_t, int32_t>(f);
        });
    // While the update listener runs, LastIndex still holds the previous index, or -1 on a new
    // cell's first update; it is overwritten right after the call.
    platform::ClassBinder<MachinePartCell>(lua, "MachinePartScroll.MachinePartCell")
        .base<platform::Component>()
        .property("LastIndex", &MachinePartCell::LastIndex)
        .property("PartIconAnchor", &MachinePartCell::PartIconAnchor)
        .property("statusComplete", &MachinePartCell::statusComplete)
        .property("statusCollecting", &MachinePartCell::statusCollecting)
        .property("statusLocked", &MachinePartCell::statusLocked)
        .property("btnAssemble", &MachinePartCell::btnAssemble)
        .property("btnPreviewGift", &MachinePartCell::btnPreviewGift)
        .property("amountLabel", &MachinePartCell::amountLabel);
    // After the namespace exists.
    platform::EnumBinder<PartStatus>(lua, "MachinePartScroll.PartStatus")
        .value("Unkown", PartStatus::Unkown)
        .value("Locked", PartStatus::Locked)
        .value("Collecting", PartStatus::Collecting)
        .value("Complete", PartStatus::Complete);
}

void RegisterMachinePartScrollComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<MachinePartScrollView>("MachinePartScrollView");
    registry.Register<MachinePartCell>("MachinePartCell");
}
