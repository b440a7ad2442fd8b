#pragma once
// The tickets row of the pass track: one button that offers pass tickets.

#include "platform/core/Object.h"
#include "ui/lists/pass/PassItem.h"
#include "platform/ui/controls/Button.h"


namespace RazezevPassScroll {

class PassItemTickets : public PassItem {
public:
    platform::ObjectRef<platform::Button> PassTicketButton;
    PassCellData curPassCellData;
    platform::ObjectRef<PassCell> curPassCell;

    void Setup(const PassCellData& passCellData, PassCell* passCell) override;
    void SetPassTicketClickable(bool clickable);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace RazezevPassScroll
