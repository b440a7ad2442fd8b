#pragma once
// The pass track: one row of a sized-cell list per pass level (or the tickets or bonus row).
// Scripts add the rows, fill each cell that comes into view from OnCellUpdate and hear taps on
// rewards as select and claim events with the level, the reward slot and its world position.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Geometry.h"
#include "ui/lists/pass/PassCellData.h"
#include "platform/ui/lists/SizedCellList.h"


namespace RazezevPassScroll {

class PassCell;

class PassScrollController : public platform::Component {
public:
    using ItemEvent = std::function<void(int32_t levelIndex, int32_t itemIndex, platform::Vector3 position)>;

    std::function<void(PassCell*)> OnCellUpdate;
    ItemEvent OnCellItemSelect;
    ItemEvent OnCellItemClaim;

    int32_t AddCell(const PassCellData& passCellData, float cellWidth, float cellHeight);
    void UpdateCell(int32_t dataIndex, const PassCellData& data);
    void UnlockPassCells();
    PassCell* GetCell(int32_t dataIndex);
    int32_t GetDataCount();
    void Refresh(std::function<void()> onRefreshComplete);
    void ScrollTo(int32_t index, float duration);
    void ScrollToLast(float duration);
    // The list control on the same object, found on first use.
    platform::SizedCellList* list();

protected:
    void OnDestroy() override;

private:
    platform::ObjectRef<platform::SizedCellList> list_;
};

}  // namespace RazezevPassScroll
