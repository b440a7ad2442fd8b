/*
 * Forwards the pass track's row and scroll calls to the sized-cell list on the same object. Each
 * call fetches the list through list() and tolerates its absence, so a track without one acts as
 * an empty track. The event members are only stored and cleared here.
 */
#include "ui/lists/pass/PassScrollController.h"

#include "platform/core/GameObject.h"
#include "platform/ui/lists/SizedCellList.h"
#include "ui/lists/pass/PassCell.h"
#include "ui/lists/pass/PassItem.h"

namespace RazezevPassScroll {

platform::SizedCellList* PassScrollController::list() {
    // Looked up again whenever the handle is empty, so a list added later is still found.
    if (!list_) list_ = GetComponent<platform::SizedCellList>();
    return list_.Get();
}

int32_t PassScrollController::AddCell(const PassCellData& passCellData, float cellWidth, float cellHeight) {
    platform::SizedCellList* control = list();
    // Returns -1 when there is no list to add to.
    return control ? control->AddRow(cellWidth, cellHeight, passCellData) : -1;
}

void PassScrollController::UpdateCell(int32_t dataIndex, const PassCellData& data) {
    if (platform::SizedCellList* control = list()) control->UpdateRow(dataIndex, data);
}

// Reaches only the cells the list holds now, not every data row.
void PassScrollController::UnlockPassCells() {
    platform::SizedCellList* control = list();
    if (!control) return;
    for (platform::SizedCell* cell : control->Cells()) {
        auto* passCell = dynamic_cast<PassCell*>(cell);
        // A negative data index means the cell stands for no row at present.
        if (!passCell || passCell->dataIndex() < 0) continue;
        if (PassItem* item = passCell->PassItem()) item->UnlockPass();
        // Runs after the unlock, and also for a cell without an item.
        passCell->OnUpdate();
    }
}

PassCell* PassScrollController::GetCell(int32_t dataIndex) {
    platform::SizedCellList* control = list();
    // Null when there is no list or CellAt gives no PassCell.
    return control ? dynamic_cast<PassCell*>(control->CellAt(dataIndex)) : nullptr;
}

int32_t PassScrollController::GetDataCount() {
    platform::SizedCellList* control = list();
    return control ? control->rowCount() : 0;
}

void PassScrollController::Refresh(std::function<void()> onRefreshComplete) {
    if (platform::SizedCellList* control = list()) control->Refresh(std::move(onRefreshComplete));
}

void PassScrollController::ScrollTo(int32_t index, float duration) {
    if (platform::SizedCellList* control = list()) control->SnapTo(index, duration);
}

void PassScrollController::ScrollToLast(float duration) {
    if (platform::SizedCellList* control = list()) control->SnapToLast(duration);
}

void PassScrollController::OnDestroy() {
    // Drops the script callbacks, and whatever they hold, with the track.
    OnCellUpdate = nullptr;
    OnCellItemSelect = nullptr;
    OnCellItemClaim = nullptr;
}

}  // namespace RazezevPassScroll
