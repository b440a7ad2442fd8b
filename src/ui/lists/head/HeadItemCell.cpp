/*
 * Draws one avatar and handles the tap that picks it. UpdateContent compares the item with the
 * selection in the shared HeadGridViewContext and sets the marks, tint and icon; OnSelectClicked
 * writes a new choice back to that context and tells the script listener. The cell keeps its last
 * item, so a tap acts on what is shown. It needs the context from the grid before either step has
 * an effect.
 */
#include "ui/lists/head/HeadItemCell.h"

#include "platform/render/components/FieldReaders.h"
#include "platform/ui/Image.h"
#include "platform/ui/controls/Button.h"
#include "ui/SceneRef.h"
#include "ui/lists/ListKit.h"
#include "ui/lists/head/HeadGridView.h"

#include <fmt/format.h>

namespace HeadScroll {

// These lookups can return null, so a template may lack any of the parts; UpdateContent and Start
// test for that.
platform::GameObject* HeadItemCell::selectLight() const { return FindSceneObject(*this, paths_.selectLight); }
platform::GameObject* HeadItemCell::selectFlag() const { return FindSceneObject(*this, paths_.selectFlag); }
platform::GameObject* HeadItemCell::lockFlag() const { return FindSceneObject(*this, paths_.lockFlag); }
platform::Image* HeadItemCell::headIconImage() const { return FindSceneComponent<platform::Image>(*this, paths_.headIconImage); }
platform::Button* HeadItemCell::btnSelect() const { return FindSceneComponent<platform::Button>(*this, paths_.btnSelect); }

HeadGridViewContext* HeadItemCell::headContext() const {
    // Null when the cell has no context yet or one of another type; both callers then return
    // without a change.
    return dynamic_cast<HeadGridViewContext*>(context().get());
}

void HeadItemCell::UpdateContent(const std::any& itemData) {
    const auto* item = std::any_cast<HeadItemData>(&itemData);
    HeadGridViewContext* shared = headContext();
    if (!item || !shared) return;
    // A locked avatar is not highlighted even when its id matches: with 7 selected and item 7
    // locked, the light and flag are off and the lock mark is on.
    const bool selected = !item->isLock && item->headId == shared->SelectedHeadId;
    if (platform::GameObject* light = selectLight()) light->SetActive(selected);
    if (platform::GameObject* flag = selectFlag()) flag->SetActive(selected);
    if (platform::GameObject* lock = lockFlag()) lock->SetActive(item->isLock);
    platform::Image* icon = headIconImage();
    if (icon) icon->SetColor(item->isLock ? lockColor : normalColor);
    // With the prefix "head_", id 12 asks for the sprite "head_12". The sprite is set just when
    // the id differs from the last one, so a redraw for a new selection does not set it again. The
    // comparison has to precede the assignment below.
    if (item->headId != currentHeadId) ListKit::SetSprite(icon, fmt::format("{0}{1}", shared->HeadIconNamePrefix, item->headId));
    currentHeadId = item->headId;
    data = *item;
}

void HeadItemCell::OnSelectClicked() {
    HeadGridViewContext* shared = headContext();
    // A negative Index means the cell stands for no item, so the tap is ignored.
    if (!shared || Index < 0) return;
    if (data.isLock) {
        // A locked avatar is reported with true but the selection stays, leaving the script to
        // respond.
        if (shared->OnSelect) shared->OnSelect(currentHeadId, true);
        return;
    }
    // Tapping the current choice again does not call the listener.
    if (data.headId == shared->SelectedHeadId) return;
    // Stored before the listener runs, so a listener that refreshes the grid gets the new
    // highlight. Nothing is redrawn here.
    shared->SelectedHeadId = data.headId;
    if (shared->OnSelect) shared->OnSelect(data.headId, false);
}

void HeadItemCell::Start() {
    if (platform::Button* button = btnSelect()) {
        // The button keeps the listener and could outlive the cell, so the lambda holds an
        // ObjectRef and tests it; a captured this could dangle.
        const platform::ObjectRef<HeadItemCell> self(this);
        button->onClick.AddListener([self] {
            if (HeadItemCell* cell = self.Get()) cell->OnSelectClicked();
        });
    }
}

void HeadItemCell::ReadFields(const nlohmann::json& fields) {
    ListKit::ReadPaths(fields, {{"selectLight", &paths_.selectLight},
                                {"selectFlag", &paths_.selectFlag},
                                {"lockFlag", &paths_.lockFlag},
                                {"headIconImage", &paths_.headIconImage},
                                {"btnSelect", &paths_.btnSelect}});
    // The present colours are the fallbacks, so a template without these fields keeps both at
    // white and locked icons look untinted.
    lockColor = platform::readColorField(fields, "lockColor", lockColor);
    normalColor = platform::readColorField(fields, "normalColor", normalColor);
}

}  // namespace HeadScroll
