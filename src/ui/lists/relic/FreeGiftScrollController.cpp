/*
 * Passes row operations from scripts on to the SizedCellList on the same object and reports each
 * cell update back to them. A row's payload is stored as it comes and never read here; drawing it
 * is left to the OnCellUpdate handler, which FreeGiftCell::OnUpdate calls through the controller
 * it finds on its list.
 */
#include "ui/lists/relic/FreeGiftScrollController.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "ui/SceneRef.h"

namespace FreeGiftScroll {

void FreeGiftCell::Awake() {
    if (!itemPath_.empty()) item = FindSceneObject(*this, itemPath_);
}

// The controller is looked up on the first update that has a list and then kept. The object is
// renamed before the handler runs, so the handler sees the name of the current row, such as
// cell_4.
void FreeGiftCell::OnUpdate() {
    platform::SizedCellList* owner = list();
    if (owner && !freeGiftScrollController) freeGiftScrollController = owner->GetComponent<FreeGiftScrollController>();
    gameObject()->SetName(fmt::format("cell_{0}", dataIndex()));
    if (FreeGiftScrollController* controller = freeGiftScrollController.Get(); controller && controller->OnCellUpdate) {
        controller->OnCellUpdate(this);
    }
}

void FreeGiftCell::ReadFields(const nlohmann::json& fields) {
    SizedCell::ReadFields(fields);
    itemPath_ = platform::readSceneField(fields, "item", itemPath_);
}

platform::SizedCellList* FreeGiftScrollController::list() {
    if (!list_) list_ = GetComponent<platform::SizedCellList>();
    return list_.Get();
}

// Returns -1 when there is no list to add to.
int32_t FreeGiftScrollController::AddCell(std::any cellData, float cellWidth, float cellHeight) {
    platform::SizedCellList* control = list();
    return control ? control->AddRow(cellWidth, cellHeight, std::move(cellData)) : -1;
}

// Without a list the callback is dropped and doesn't run, so callers can't count on it as a
// completion signal in that case.
void FreeGiftScrollController::Refresh(std::function<void()> onRefreshComplete) {
    if (platform::SizedCellList* control = list()) control->Refresh(std::move(onRefreshComplete));
}

// Null covers three cases: no list, no cell for the row, or a cell that isn't a FreeGiftCell.
FreeGiftCell* FreeGiftScrollController::GetCell(int32_t dataIndex) {
    platform::SizedCellList* control = list();
    return control ? dynamic_cast<FreeGiftCell*>(control->CellAt(dataIndex)) : nullptr;
}

platform::GameObject* FreeGiftScrollController::GetCellObj(int32_t dataIndex) {
    FreeGiftCell* cell = GetCell(dataIndex);
    return cell ? cell->gameObject() : nullptr;
}

void FreeGiftScrollController::ScrollTo(int32_t index, float duration) {
    if (platform::SizedCellList* control = list()) control->SnapTo(index, duration);
}

void FreeGiftScrollController::ScrollToLast(float duration) {
    if (platform::SizedCellList* control = list()) control->SnapToLast(duration);
}

void FreeGiftScrollController::UpdateCell(int32_t dataIndex, std::any data) {
    if (platform::SizedCellList* control = list()) control->UpdateRow(dataIndex, std::move(data));
}

}  // namespace FreeGiftScroll
