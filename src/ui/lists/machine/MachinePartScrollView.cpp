/*
 * Runs the carousel from script data to clickable cells. The view wraps each part in a std::any
 * and hands the list to its base, and a cell unwraps its part in UpdateContent to choose its look
 * and button handlers. Placement is separate: UpdatePosition turns the cell's position into a
 * frozen animation time. View and cells share one context that holds the script listeners, and a
 * listener that is not set is skipped.
 */
#include "ui/lists/machine/MachinePartScrollView.h"

#include "platform/anim/Animator.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/CellFactory.h"
#include "ui/SceneRef.h"
#include "ui/lists/ListKit.h"

#include <fmt/format.h>

#include <any>

namespace MachinePartScroll {

const std::string MachinePartCell::ScrollState = "scroll";

// The base's context and partContext_ point to the same object: the view uses the typed pointer,
// while cells get the base type and cast it back.
MachinePartScrollView::MachinePartScrollView() : partContext_(std::make_shared<MachinePartContext>()) {
    context = partContext_;
}

// A copied view gets a context of its own, so listeners set on one view are not called by the
// other. The base is pointed at the new context in the body, after its own copying is done.
MachinePartScrollView::MachinePartScrollView(const MachinePartScrollView& other)
    : PositionScrollView(other), partContext_(std::make_shared<MachinePartContext>()),
      cellTemplate_(other.cellTemplate_), scroller_(other.scroller_) {
    context = partContext_;
}

platform::GameObject* MachinePartScrollView::CellTemplate() const {
    return FindSceneObject(*this, cellTemplate_);
}

void MachinePartScrollView::Awake() {
    if (platform::GameObject* cell = CellTemplate()) SetCellFactory(platform::CopiesOf(cell));
}

void MachinePartScrollView::Start() {
    // The scroller's value-changed handler drives the view from now on.
    SetScroller(FindSceneComponent<platform::Scroller>(*this, scroller_));
}

// The std::any must hold exactly a MachinePartItemData, because UpdateContent ignores other types.
// Without a scroller the contents are still updated and only the count is left out.
void MachinePartScrollView::UpdateData(const std::vector<MachinePartItemData>& items) {
    UpdateContents(std::vector<std::any>(items.begin(), items.end()));
    if (platform::Scroller* s = scroller()) s->SetTotalCount(static_cast<int32_t>(items.size()));
}

void MachinePartScrollView::ScrollToIndex(int32_t index, float duration) {
    if (platform::Scroller* s = scroller()) {
        s->ScrollTo(static_cast<float>(index), duration);
    } else {
        // With no scroller there is nothing to animate, so the view goes straight to the index and
        // the duration is not used.
        UpdatePosition(static_cast<float>(index));
    }
}

void MachinePartScrollView::OnDestroy() {
    // Cells test each callback before calling it, so once these are empty a late click that still
    // reaches the context does nothing.
    partContext_->OnAssembleClicked = nullptr;
    partContext_->OnGiftClicked = nullptr;
    partContext_->OnUpdatePartItem = nullptr;
}

void MachinePartScrollView::ReadFields(const nlohmann::json& fields) {
    ListKit::ReadPaths(fields, {{"cellTemplate", &cellTemplate_}, {"scroller", &scroller_}});
    cellInterval = platform::readField(fields, "cellInterval", cellInterval);
    scrollOffset = platform::readField(fields, "scrollOffset", scrollOffset);
}

platform::Animator* MachinePartCell::animator() const { return FindSceneComponent<platform::Animator>(*this, paths_.animator); }
platform::GameObject* MachinePartCell::PartIconAnchor() const { return FindSceneObject(*this, paths_.partIconAnchor); }
platform::GameObject* MachinePartCell::statusComplete() const { return FindSceneObject(*this, paths_.statusComplete); }
platform::GameObject* MachinePartCell::statusCollecting() const { return FindSceneObject(*this, paths_.statusCollecting); }
platform::GameObject* MachinePartCell::statusLocked() const { return FindSceneObject(*this, paths_.statusLocked); }
platform::Button* MachinePartCell::btnAssemble() const { return FindSceneComponent<platform::Button>(*this, paths_.btnAssemble); }
platform::Button* MachinePartCell::btnPreviewGift() const {
    return FindSceneComponent<platform::Button>(*this, paths_.btnPreviewGift);
}
platform::Text* MachinePartCell::amountLabel() const { return FindSceneComponent<platform::Text>(*this, paths_.amountLabel); }

void MachinePartCell::UpdateContent(const std::any& itemData) {
    // The pointer form of any_cast gives null for another type instead of throwing, and the cell
    // then stays as it was.
    const auto* item = std::any_cast<MachinePartItemData>(&itemData);
    if (!item) return;
    auto* shared = dynamic_cast<MachinePartContext*>(context().get());
    gameObject()->SetName(fmt::format("cell_{0}", Index));
    // This has to run before LastIndex is overwritten: a cell reused for index 7 after showing 2
    // reports 7 and 2. It also runs before the looks are switched, so whether a status object is
    // active is decided below and not by the listener.
    if (shared && shared->OnUpdatePartItem) shared->OnUpdatePartItem(this, Index, LastIndex);
    LastIndex = Index;

    const PartStatus status = item->status();
    if (platform::GameObject* look = statusComplete()) look->SetActive(status == PartStatus::Complete);
    if (platform::GameObject* look = statusCollecting()) look->SetActive(status == PartStatus::Collecting);
    if (platform::GameObject* look = statusLocked()) look->SetActive(status == PartStatus::Locked);
    platform::Button* assemble = btnAssemble();
    platform::Button* gift = btnPreviewGift();
    if (assemble) {
        assemble->gameObject()->SetActive(status == PartStatus::Collecting);
        // A cell can be updated many times, so old handlers go before the early return below;
        // otherwise one click would also report the index of an earlier part.
        assemble->onClick.RemoveAllListeners();
    }
    if (gift) gift->onClick.RemoveAllListeners();
    if (status != PartStatus::Collecting) return;
    // The handlers keep a reference that can be tested instead of a raw pointer, so a click after
    // the cell is gone ends quietly. The index is fixed now, but the listener is looked up at
    // click time, so one set later is still called.
    const platform::ObjectRef<MachinePartCell> self(this);
    const int32_t index = Index;
    if (assemble) {
        assemble->onClick.AddListener([self, index] {
            MachinePartCell* cell = self.Get();
            auto* parts = cell ? dynamic_cast<MachinePartContext*>(cell->context().get()) : nullptr;
            if (parts && parts->OnAssembleClicked) parts->OnAssembleClicked(cell, index);
        });
    }
    if (gift) {
        gift->onClick.AddListener([self, index] {
            MachinePartCell* cell = self.Get();
            auto* parts = cell ? dynamic_cast<MachinePartContext*>(cell->context().get()) : nullptr;
            if (parts && parts->OnGiftClicked) parts->OnGiftClicked(cell, index);
        });
    }
    if (platform::Text* amount = amountLabel()) amount->SetText(fmt::format("{0}", item->requireMatAmount));
}

void MachinePartCell::UpdatePosition(float position) {
    currentPosition = position;
    platform::Animator* look = animator();
    if (!look) return;
    // Play needs an enabled animator on an active object. A position that arrives earlier is kept
    // in currentPosition, and OnEnable applies it again. The time runs against the position: 0.25
    // plays at 0.75. Speed 0 then holds that frame.
    if (look->enabled() && look->gameObject()->activeInHierarchy()) look->Play(ScrollState, 1.0f - position);
    look->SetSpeed(0.0f);
}

void MachinePartCell::ReadFields(const nlohmann::json& fields) {
    ListKit::ReadPaths(fields, {{"animator", &paths_.animator},
                                {"partIconAnchor", &paths_.partIconAnchor},
                                {"statusComplete", &paths_.statusComplete},
                                {"statusCollecting", &paths_.statusCollecting},
                                {"statusLocked", &paths_.statusLocked},
                                {"btnAssemble", &paths_.btnAssemble},
                                {"btnPreviewGift", &paths_.btnPreviewGift},
                                {"amountLabel", &paths_.amountLabel}});
}

}  // namespace MachinePartScroll
