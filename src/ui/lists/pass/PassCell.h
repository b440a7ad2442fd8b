#pragma once
// A row of the pass track: shows the main level row, or moves the shared tickets or bonus item
// under itself, sizes its row to the item and lets scripts fill it.

#include <string>

#include "platform/core/Object.h"
#include "platform/render/Geometry.h"
#include "platform/ui/lists/SizedCellList.h"
#include "ui/lists/pass/PassCellData.h"

namespace RazezevPassScroll {

class PassItem;
class PassItemBonus;
class PassItemMain;
class PassItemTickets;
class PassScrollController;

class PassCell : public platform::SizedCell {
public:
    platform::ObjectRef<PassScrollController> passScrollController;
    platform::ObjectRef<PassItemMain> itemMain;
    platform::ObjectRef<PassItemTickets> templateItemTickets;
    platform::ObjectRef<PassItemBonus> templateItemBonus;
    platform::ObjectRef<RazezevPassScroll::PassItem> lastCellItem;

    void OnUpdate() override;
    int32_t CellType() const { return Record().cellType; }
    int32_t LevelIndex() const { return Record().levelIndex; }
    int32_t CellIndex() const { return dataIndex(); }
    RazezevPassScroll::PassItem* PassItem() const { return lastCellItem.Get(); }
    void InvokeCellItemSelect(int32_t levelIndex, int32_t selectItemIndex, platform::Vector3 itemSlotPosition);
    void InvokeCellItemClaim(int32_t levelIndex, int32_t selectItemIndex, platform::Vector3 itemSlotPosition);

    // Fields: "itemMain" (a path below the cell), "templateItemTickets", "templateItemBonus"
    // (paths below the list's object, as the items are shared by the cells).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // The bound record; a default one before the first bind.
    PassCellData Record() const;
    void FindShared();

    std::string mainPath_ = "PassItemMain";
    std::string ticketsPath_;
    std::string bonusPath_;
};

}  // namespace RazezevPassScroll
