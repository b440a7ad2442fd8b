/*
 * Shows collections in a vertical list while leaving the drawing of a cell to a script callback.
 * ReadList turns text into records, InitScroll hands them to the base view wrapped in std::any,
 * and CollectionCell unwraps its record and calls the callback with itself and the id. The list
 * and its cells meet in one shared CollectionContext. Awake supplies the cell factory and the
 * scroller, so it has to run before InitScroll can show anything.
 */
#include "ui/lists/collection/CollectionScrollRect.h"

#include "platform/render/components/FieldReaders.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/CellFactory.h"
#include "ui/SceneRef.h"
#include "ui/lists/ListKit.h"

#include <any>

namespace CollectionScroll {

std::vector<CollectionData> CollectionData::ReadList(const std::string& text) {
    ListKit::RecordFile file(text, "collections", "CollectionScroll");
    std::vector<CollectionData> datas;
    for (const nlohmann::json* entry : file.entries()) {
        CollectionData data;
        // A bad entry costs just itself: "c1", an entry without an id and "c3" give two records,
        // c1 and c3, in file order.
        if (!file.Read(*entry, "collectionId", data.collectionId)) {
            file.Skip("a collection has no id");
            continue;
        }
        datas.push_back(std::move(data));
    }
    return datas;
}

// The base view and this class hold the same context object; the second pointer keeps its concrete
// type, so the list can reach OnCellUpdate without a cast.
CollectionScrollRect::CollectionScrollRect() : collectionContext_(std::make_shared<CollectionContext>()) {
    context = collectionContext_;
}

// A copy gets a context of its own, so a callback set on one list is not called for the other's
// cells. It starts without a callback, and the script has to set one on the copy. Assigning
// context replaces whatever the base copy put there.
CollectionScrollRect::CollectionScrollRect(const CollectionScrollRect& other)
    : ScrollRectView(other), collectionContext_(std::make_shared<CollectionContext>()),
      cellTemplate_(other.cellTemplate_), scroller_(other.scroller_) {
    context = collectionContext_;
}

platform::GameObject* CollectionScrollRect::CellTemplate() const {
    return FindSceneObject(*this, cellTemplate_);
}

void CollectionScrollRect::Awake() {
    if (platform::GameObject* cell = CellTemplate()) SetCellFactory(platform::CopiesOf(cell));
    // The list scrolls like a scroll rect: a pixel of drag is a pixel, and it rests where left.
    if (auto* s = FindSceneComponent<platform::Scroller>(*this, scroller_)) {
        // With cells of 100 and spacing of 10, a drag of 110 pixels moves the list by one item.
        // The sum is taken once, so a later change of either size does not reach the scroller.
        s->pixelsPerItem = cellSize + cellSpacing;
        s->snap = false;
        SetScroller(s);
    }
}

void CollectionScrollRect::InitScroll(const std::vector<CollectionData>& datas) {
    // Start calls Initialize too, but a script may fill the list before Start has run, so it is
    // also called here.
    Initialize();
    // The any has to hold exactly a CollectionData, because the cell casts to that type.
    UpdateContents(std::vector<std::any>(datas.begin(), datas.end()));
    // Comes after UpdateContents so that the scroller is fitted to the new item count.
    ListKit::FitScroller(scroller(), UnitCount(), cellInterval);
}

void CollectionScrollRect::OnDestroy() {
    // Cells share ownership of the context and may still hold it after the list is gone. With the
    // callback cleared, a late UpdateContent returns early and no longer calls into the script.
    collectionContext_->OnCellUpdate = nullptr;
}

void CollectionScrollRect::ReadFields(const nlohmann::json& fields) {
    ListKit::ReadPaths(fields, {{"cellTemplate", &cellTemplate_}, {"scroller", &scroller_}});
    // The current value is passed as the fallback, so a field missing from the scene keeps it.
    cellSize = platform::readField(fields, "cellSize", cellSize);
    cellSpacing = platform::readField(fields, "cellSpacing", cellSpacing);
    viewportSize = platform::readField(fields, "viewportSize", viewportSize);
}

// This and the lookups below resolve their path at the time of the call and cache nothing. The
// result is null when the part is not found, so callers have to test it.
platform::Text* CollectionCell::nameText() const { return FindSceneComponent<platform::Text>(*this, paths_.nameText); }
platform::Image* CollectionCell::collectionIconImage() const {
    return FindSceneComponent<platform::Image>(*this, paths_.collectionIconImage);
}
platform::Image* CollectionCell::collectionIconGrayImage() const {
    return FindSceneComponent<platform::Image>(*this, paths_.collectionIconGrayImage);
}
platform::Text* CollectionCell::completeCountText() const {
    return FindSceneComponent<platform::Text>(*this, paths_.completeCountText);
}
platform::RectTransform* CollectionCell::requirementsTrans() const {
    return FindSceneComponent<platform::RectTransform>(*this, paths_.requirementsTrans);
}
platform::RectTransform* CollectionCell::rewardsTrans() const {
    return FindSceneComponent<platform::RectTransform>(*this, paths_.rewardsTrans);
}
platform::Button* CollectionCell::btnComplete() const { return FindSceneComponent<platform::Button>(*this, paths_.btnComplete); }
platform::Image* CollectionCell::btnCompleteBackgroud() const {
    return FindSceneComponent<platform::Image>(*this, paths_.btnCompleteBackgroud);
}
platform::Image* CollectionCell::btnCompleteGrayBackgroud() const {
    return FindSceneComponent<platform::Image>(*this, paths_.btnCompleteGrayBackgroud);
}

void CollectionCell::UpdateContent(const std::any& data) {
    // The pointer form of any_cast gives null for an empty any or another type where the reference
    // form would throw. The context cast likewise gives null for a missing or different context.
    // In these cases, and for an empty id, the cell keeps what it showed before.
    const auto* record = std::any_cast<CollectionData>(&data);
    auto* shared = dynamic_cast<CollectionContext*>(context().get());
    if (!record || record->collectionId.empty() || !shared || !shared->OnCellUpdate) return;
    shared->OnCellUpdate(this, record->collectionId);
}

void CollectionCell::UpdatePosition(float position, float viewportPosition) {
    lastPosition_ = position;
    platform::RectTransform& rect = platform::RectOf(*gameObject());
    // Only y follows the scroll: a cell at x = 15 with viewport position -120 goes to (15, -120).
    // The position argument is merely kept for lastPosition().
    rect.SetAnchoredPosition({rect.anchoredPosition().x, viewportPosition});
}

void CollectionCell::ReadFields(const nlohmann::json& fields) {
    // The copy constructor carries these paths over, so copies of the template resolve the same
    // paths from their own object.
    ListKit::ReadPaths(fields, {{"nameText", &paths_.nameText},
                                {"collectionIconImage", &paths_.collectionIconImage},
                                {"collectionIconGrayImage", &paths_.collectionIconGrayImage},
                                {"completeCountText", &paths_.completeCountText},
                                {"requirementsTrans", &paths_.requirementsTrans},
                                {"rewardsTrans", &paths_.rewardsTrans},
                                {"btnComplete", &paths_.btnComplete},
                                {"btnCompleteBackgroud", &paths_.btnCompleteBackgroud},
                                {"btnCompleteGrayBackgroud", &paths_.btnCompleteGrayBackgroud}});
}

}  // namespace CollectionScroll
