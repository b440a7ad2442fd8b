/*
 * Keeps the rows in a vector and feeds them to the recycling base class, which asks for their
 * sizes while laying out and calls Bind for the rows in view. Adding a row or changing a height
 * updates the vector first and then reports the change, because the base reads the new count and
 * heights at once. A cell that resizes itself goes through the same path as an outside caller.
 */
#include "platform/ui/lists/SizedCellList.h"

#include "platform/core/GameObject.h"

namespace platform {

const std::any& SizedCell::payload() const {
    // Gives the returned reference something lasting to point to when the cell has no row or its
    // list is gone.
    static const std::any none;
    const SizedCellList* owner = list();
    return owner && dataIndex_ >= 0 && dataIndex_ < owner->rowCount() ? owner->RowAt(dataIndex_).payload : none;
}

void SizedCell::SetCellHeight(float height) {
    cellSize_.y = height;
    if (SizedCellList* owner = list(); owner && dataIndex_ >= 0) {
        owner->SetRowHeight(dataIndex_, height);
    }
}

int32_t SizedCellList::AddRow(float width, float height, std::any payload) {
    rows_.push_back({width, height, std::move(payload)});
    RowsInserted(rowCount() - 1, 1);
    return rowCount() - 1;
}

void SizedCellList::UpdateRow(int32_t index, std::any payload) {
    if (index < 0 || index >= rowCount()) {
        return;
    }
    rows_[static_cast<size_t>(index)].payload = std::move(payload);
    Rebind(index);
    if (CellAt(index)) {
        UpdateContentNow();  // a bound cell shows the new payload at once
    }
}

void SizedCellList::SetRowHeight(int32_t index, float height) {
    // An equal height returns here, so a cell setting the height it already has in OnUpdate causes
    // no further layout pass.
    if (index < 0 || index >= rowCount() || rows_[static_cast<size_t>(index)].height == height) {
        return;
    }
    rows_[static_cast<size_t>(index)].height = height;
    RowHeightChanged(index);
}

void SizedCellList::ClearRows() {
    rows_.clear();
    // The cells are freed at the next update, when the visible range comes out empty.
    SetDirty();
}

float SizedCellList::RowWidth(int32_t index) const {
    const float width = rows_[static_cast<size_t>(index)].width;
    return width > 0.0f ? width : VerticalRecyclingList::RowWidth(index);
}

SizedCell* SizedCellList::CellAt(int32_t index) const {
    GameObject* object = CellObjectAt(index);
    return object ? object->GetComponent<SizedCell>() : nullptr;
}

std::vector<SizedCell*> SizedCellList::Cells() const {
    std::vector<SizedCell*> cells;
    for (GameObject* object : CellObjects()) {
        if (auto* cell = object->GetComponent<SizedCell>()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

void SizedCellList::Bind(GameObject& object, int32_t index) {
    auto* cell = object.GetComponent<SizedCell>();
    if (!cell) {
        return;
    }
    const Row& row = rows_[static_cast<size_t>(index)];
    // All three fields are filled before OnUpdate, because payload() and SetCellHeight depend on
    // the list and index.
    cell->list_ = this;
    cell->dataIndex_ = index;
    cell->cellSize_ = {RowWidth(index), row.height};
    cell->OnUpdate();
}

void SizedCellList::Unbind(GameObject& object) {
    if (auto* cell = object.GetComponent<SizedCell>()) {
        cell->dataIndex_ = -1;
    }
}

void SizedCellList::Refresh(std::function<void()> onComplete) {
    RebindAll();
    UpdateContentNow();
    if (onComplete) {
        onComplete();
    }
}

void SizedCellList::SnapTo(int32_t index, float duration, Ease ease) {
    if (index < 0 || index >= rowCount()) {
        return;
    }
    // Brings the tops and content height up to date first; the target is read from one and clamped
    // by the other.
    UpdateContentNow();
    AnimateScrollTo(ScrollPositionOf(index), duration, {}, ease);
}

}  // namespace platform
