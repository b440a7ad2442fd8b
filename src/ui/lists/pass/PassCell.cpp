/*
 * Fills one row of the pass track from the record bound to it. Each update finds the shared
 * objects, picks the item for the record's cell type, fits the row's height to it and lets the
 * item set itself up before the controller's update callback runs. Select and claim events travel
 * the other way, from an item through its cell to the controller, and are dropped when no callback
 * is set.
 */
#include "ui/lists/pass/PassCell.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "ui/lists/RowItems.h"
#include "ui/SceneRef.h"
#include "ui/lists/pass/PassItemBonus.h"
#include "ui/lists/pass/PassItemMain.h"
#include "ui/lists/pass/PassItemTickets.h"
#include "ui/lists/pass/PassScrollController.h"

namespace RazezevPassScroll {

void PassCell::Awake() {
    itemMain = FindSceneComponent<PassItemMain>(*this, mainPath_);
}

PassCellData PassCell::Record() const {
    // A payload of another type, or none yet, gives the default record: cell type 0, level 0 and
    // both box ids -1.
    const auto* record = std::any_cast<PassCellData>(&payload());
    return record ? *record : PassCellData{};
}

void PassCell::FindShared() {
    platform::SizedCellList* owner = list();
    if (!owner) return;
    // A reference is searched for only while it is empty, so an object not found now is tried
    // again on the next update. The tickets and bonus items are optional: an empty path skips the
    // search.
    if (!passScrollController) passScrollController = owner->GetComponent<PassScrollController>();
    if (!templateItemTickets && !ticketsPath_.empty()) templateItemTickets = FindSceneComponent<PassItemTickets>(*owner, ticketsPath_);
    if (!templateItemBonus && !bonusPath_.empty()) templateItemBonus = FindSceneComponent<PassItemBonus>(*owner, bonusPath_);
}

void PassCell::OnUpdate() {
    FindShared();
    const PassCellData record = Record();
    gameObject()->SetName(fmt::format("item_c{0}_l{1}", dataIndex(), record.levelIndex));
    // lastCellItem still names the item of the previous update here, so it may only be replaced
    // after this call. By the time OnCellUpdate runs it names the current item, which is already
    // set up.
    RazezevPassScroll::PassItem* item = ShowRowItem<RazezevPassScroll::PassItem>(
        *this, record.cellType, itemMain.Get(), templateItemTickets.Get(), templateItemBonus.Get(), lastCellItem.Get());
    if (!item) return;
    SetCellHeight(item->Height());
    lastCellItem = item;
    item->Setup(record, this);
    if (PassScrollController* controller = passScrollController.Get(); controller && controller->OnCellUpdate) {
        controller->OnCellUpdate(this);
    }
}

void PassCell::OnDisable() {
    if (RazezevPassScroll::PassItem* item = lastCellItem.Get()) item->gameObject()->SetActive(false);
}

void PassCell::InvokeCellItemSelect(int32_t levelIndex, int32_t selectItemIndex, platform::Vector3 itemSlotPosition) {
    if (PassScrollController* controller = passScrollController.Get(); controller && controller->OnCellItemSelect) {
        controller->OnCellItemSelect(levelIndex, selectItemIndex, itemSlotPosition);
    }
}

void PassCell::InvokeCellItemClaim(int32_t levelIndex, int32_t selectItemIndex, platform::Vector3 itemSlotPosition) {
    if (PassScrollController* controller = passScrollController.Get(); controller && controller->OnCellItemClaim) {
        controller->OnCellItemClaim(levelIndex, selectItemIndex, itemSlotPosition);
    }
}

void PassCell::ReadFields(const nlohmann::json& fields) {
    SizedCell::ReadFields(fields);
    mainPath_ = platform::readSceneField(fields, "itemMain", mainPath_);
    ticketsPath_ = platform::readSceneField(fields, "templateItemTickets", ticketsPath_);
    bonusPath_ = platform::readSceneField(fields, "templateItemBonus", bonusPath_);
}

}  // namespace RazezevPassScroll
