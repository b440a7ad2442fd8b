#pragma once
// The free-gift list: scripts add rows with any payload and draw a row's content when a cell is
// bound to it.

#include <any>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/lists/SizedCellList.h"

namespace FreeGiftScroll {

class FreeGiftScrollController;

class FreeGiftCell : public platform::SizedCell {
public:
    platform::ObjectRef<FreeGiftScrollController> freeGiftScrollController;
    // A part of the cell for scripts to fill.
    platform::ObjectRef<platform::GameObject> item;

    void OnUpdate() override;
    int32_t CellIndex() const { return dataIndex(); }

    // Fields: "item" (a path below the cell).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    std::string itemPath_;
};

class FreeGiftScrollController : public platform::Component {
public:
    std::function<void(FreeGiftCell*)> OnCellUpdate;

    int32_t AddCell(std::any cellData, float cellWidth, float cellHeight);
    void Refresh(std::function<void()> onRefreshComplete);
    FreeGiftCell* GetCell(int32_t dataIndex);
    platform::GameObject* GetCellObj(int32_t dataIndex);
    void ScrollTo(int32_t index, float duration);
    void ScrollToLast(float duration);
    void UpdateCell(int32_t dataIndex, std::any data);
    platform::SizedCellList* list();

protected:
    void OnDestroy() override { OnCellUpdate = nullptr; }

private:
    platform::ObjectRef<platform::SizedCellList> list_;
};

}  // namespace FreeGiftScroll
