/*
 * Runs the tickets row, whose single button raises a select event for the cell and level given by
 * the last Setup.
 */
#include "ui/lists/pass/PassItemTickets.h"

#include "platform/core/GameObject.h"
#include "platform/ui/controls/Button.h"
#include "ui/lists/pass/PassCell.h"

namespace RazezevPassScroll {

void PassItemTickets::Awake() {
    PassTicketButton = PartOf<platform::Button>("PassTicketButton");
}

void PassItemTickets::Start() {
    if (platform::Button* button = PassTicketButton.Get()) {
        // Slot 2 is the number the main row uses for its pass reward. The level is read at the
        // tap, so a later Setup is respected.
        button->onClick.AddListener([this, button] {
            RaiseItemEvent(curPassCell.Get(), false, curPassCellData.levelIndex, 2, button->gameObject());
        });
    }
}

void PassItemTickets::Setup(const PassCellData& passCellData, PassCell* passCell) {
    curPassCellData = passCellData;
    curPassCell = passCell;
}

void PassItemTickets::SetPassTicketClickable(bool clickable) {
    if (platform::Button* button = PassTicketButton.Get()) button->SetInteractable(clickable);
}

}  // namespace RazezevPassScroll
