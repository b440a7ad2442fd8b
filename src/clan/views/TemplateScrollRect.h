#pragma once
// The common part of the clan screens' card and leaderboard lists: a scroll-rect view whose
// cells are copies of a card template below it, driven by a scroller on its object, that
// reports presses on its background.

#include <string>

#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/lists/PositionScrollView.h"

namespace ClanScroll {

class TemplateScrollRect : public platform::ScrollRectView, public platform::IPointerDownHandler {
public:
    // The card template (hidden; the cells are its copies), or null.
    platform::GameObject* CellTemplate() const;
    // With the primary button (the mouse's left one, or a finger), the background was pressed.
    void OnPointerDown(platform::PointerEventData& data) override;
    // Fields: "CellTemplate" (the template's path below the view), "cellSize", "cellSpacing",
    // "viewportSize".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    virtual void OnEmptyAreaPressed() = 0;

private:
    std::string cellTemplate_;
};

}  // namespace ClanScroll
