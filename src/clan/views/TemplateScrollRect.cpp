/*
 * Builds the cells of a scrolling list by copying one template object and reports presses on its
 * background. ReadFields must run before Awake, because Awake looks the template up by the path
 * read there.
 */
#include "clan/views/TemplateScrollRect.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/ui/lists/CellFactory.h"
#include "platform/ui/lists/Scroller.h"

namespace ClanScroll {

platform::GameObject* TemplateScrollRect::CellTemplate() const {
    return cellTemplate_.empty() ? nullptr : gameObject()->FindChild(cellTemplate_);
}

void TemplateScrollRect::ReadFields(const nlohmann::json& fields) {
    ScrollRectView::ReadFields(fields);
    // Each read passes the present value as its fallback, so a default set earlier can survive.
    cellTemplate_ = platform::readSceneField(fields, "CellTemplate", cellTemplate_);
    cellSize = platform::readSceneField(fields, "cellSize", cellSize);
    cellSpacing = platform::readSceneField(fields, "cellSpacing", cellSpacing);
    viewportSize = platform::readSceneField(fields, "viewportSize", viewportSize);
}

void TemplateScrollRect::Awake() {
    // Without a template no factory is set. With one, it is in place before Initialize runs.
    if (platform::GameObject* cell = CellTemplate()) {
        cell->SetActive(false);
        SetCellFactory(platform::CopiesOf(cell));
    }
    Initialize();
    if (auto* scroller = GetComponent<platform::Scroller>()) SetScroller(scroller);
}

void TemplateScrollRect::OnPointerDown(platform::PointerEventData& data) {
    // Pointer ids below -1 are ignored; -1, 0 and above count as a press.
    if (data.pointerId >= -1) OnEmptyAreaPressed();
}

}  // namespace ClanScroll
