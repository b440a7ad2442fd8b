/*
 * Lays out the ranking cards, runs their entry slide and decides when the pinned copy of the
 * player's card shows. Awake wires the scene paths into the base view, UpdateData hands over rows
 * and starts the slide, and Start measures the view, looks for the player's row among the rows
 * already held and makes the pinned card. Update then works from rankList through SetSelfCard, and
 * CloseSelfCard settles the case SetSelfCard leaves alone. The two slides are linked by
 * finalItemDelay, which RankingStartTween sets and Start uses.
 */
#include "ui/lists/rank/RankCardScrollView.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/lists/CellFactory.h"
#include "ui/SceneRef.h"
#include "ui/lists/ListKit.h"
#include "ui/lists/rank/ItemCard.h"

#include <algorithm>
#include <any>
#include <cmath>

namespace TournamentScroll::Medal {

namespace {

// A view lists a handful of box pictures.
constexpr std::size_t kMaxBoxes = 16;

}  // namespace

RankCardScrollView::RankCardScrollView() : medalContext_(std::make_shared<MedalContext>()) {
    context = medalContext_;
}

// A copy gets its own MedalContext, so listeners set on one view don't fire for the other. Rows,
// measurements, the pinned card and OnSelfBoxClickListener are not carried over and start from the
// header's defaults.
RankCardScrollView::RankCardScrollView(const RankCardScrollView& other)
    : ScrollRectView(other), IsRewardView(other.IsRewardView), medalContext_(std::make_shared<MedalContext>()),
      cardTemplate_(other.cardTemplate_), cellContainer_(other.cellContainer_), scroller_(other.scroller_), box_(other.box_) {
    context = medalContext_;
}

platform::GameObject* RankCardScrollView::CellTemplate() const {
    return FindSceneObject(*this, cardTemplate_);
}

std::vector<platform::Image*> RankCardScrollView::Boxes() const {
    std::vector<platform::Image*> images;
    for (const std::string& path : box_)
        if (auto* image = FindSceneComponent<platform::Image>(*this, path)) images.push_back(image);
    return images;
}

void RankCardScrollView::Awake() {
    if (platform::GameObject* card = CellTemplate()) SetCellFactory(platform::CopiesOf(card));
    SetCellContainer(FindSceneObject(*this, cellContainer_));
    // Cards scroll like a scroll rect: a pixel of drag moves them a pixel, and they rest where
    // the drag leaves them.
    if (auto* s = FindSceneComponent<platform::Scroller>(*this, scroller_)) {
        s->pixelsPerItem = cellSize + cellSpacing;
        s->snap = false;
        SetScroller(s);
    }
    Initialize();
}

void RankCardScrollView::Start() {
    const platform::GameObject* card = CellTemplate();
    const platform::Vector2 container = platform::RectOf(*cellContainer()).size();
    contentWidth = container.x;
    contentHeight = container.y;
    cardHeight = card ? platform::RectOf(*const_cast<platform::GameObject*>(card)).size().y : 0.0f;
    canvasHeight = platform::RectOf(*gameObject()).size().y;
    // Rounded up so that a partly visible card counts: 850 over 200 is 4.25, which gives 5. A
    // result of 0 makes RankingStartTween measure again.
    showMaxCount = cardHeight > 0.0f ? static_cast<int32_t>(std::ceil(contentHeight / cardHeight)) : 0;
    const auto self = std::find_if(rankingNewItemDatas.begin(), rankingNewItemDatas.end(), [](const auto& r) { return r && r->isSelf; });
    selfItemData = self != rankingNewItemDatas.end() ? *self : nullptr;
    if (IsRewardView || !card) return;

    // The pinned card: a copy of the card template below the view's bottom edge, stretched
    // across the view, sliding in after the last card of the entry.
    platform::GameObject* pinned = engine().scenes().Copy(*card, gameObject());
    if (!pinned) return;
    selfCard_ = pinned;
    pinned->SetActive(true);
    platform::RectTransform& rect = platform::RectOf(*pinned);
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, rect.sizeDelta().y});
    // The anchors lie on the top edge, so y is negative below it. A card of 100 in a view of 900
    // gives 50 - 900 - 20 = -870; x starts one container width to the right for SlideIn to bring
    // to 0.
    rect.SetAnchoredPosition({contentWidth, cardHeight * 0.5f - canvasHeight - kSelfCardDrop});
    pinned->transform().SetLocalScale(platform::Vector3::One());
    SlideIn(*pinned, finalItemDelay);
    if (selfItemData) {
        if (auto* pinnedCard = pinned->GetComponent<ItemCard>()) pinnedCard->UpdateContent(std::any(selfItemData));
    } else {
        pinned->SetActive(false);  // a card without a row shows nothing
    }
}

// Only x is tweened; y is read again at each step so that scrolling during the slide isn't undone.
// An earlier tween on the same rect is killed first, or two would write x at once.
void RankCardScrollView::SlideIn(platform::GameObject& object, float delay) {
    platform::RectTransform* rect = &platform::RectOf(object);
    platform::TweenManager& tweens = platform::tweenManagerOf(engine());
    tweens.killTarget(rect);
    tweens.to<float>([rect] { return rect->anchoredPosition().x; },
                     [rect](const float& x) { rect->SetAnchoredPosition({x, rect->anchoredPosition().y}); }, 0.0f, interval)
        ->setDelay(delay)
        .setTarget(rect, platform::aliveWhile(*rect));
}

// Each row goes in as a std::any holding the shared pointer, the same form Start gives the pinned
// card. The slide comes last because it works on the container's children and should find them
// showing the new rows.
void RankCardScrollView::UpdateData(const std::vector<std::shared_ptr<RankingNewItemData>>& items) {
    rankingNewItemDatas = items;
    std::vector<std::any> rows;
    rows.reserve(items.size());
    for (const auto& item : items) rows.emplace_back(item);
    UpdateContents(std::move(rows));
    ListKit::FitScroller(scroller(), UnitCount(), cellInterval);
    RankingStartTween();
}

void RankCardScrollView::RankingStartTween() {
    platform::GameObject* container = cellContainer();
    if (contentWidth == 0.0f) contentWidth = platform::RectOf(*container).size().x;
    if (showMaxCount == 0) {
        contentHeight = platform::RectOf(*container).size().y;
        const platform::GameObject* card = CellTemplate();
        cardHeight = card ? platform::RectOf(*const_cast<platform::GameObject*>(card)).size().y : 0.0f;
        showMaxCount = cardHeight > 0.0f ? static_cast<int32_t>(std::ceil(contentHeight / cardHeight)) : 0;
    }
    if (showMaxCount <= 0) return;
    const auto count = std::min(static_cast<std::size_t>(showMaxCount), container->childCount());
    for (std::size_t i = 0; i < count; ++i) {
        platform::GameObject& child = *container->GetChild(i);
        platform::RectTransform& rect = platform::RectOf(child);
        rect.SetAnchoredPosition({contentWidth, rect.anchoredPosition().y});
        SlideIn(child, static_cast<float>(i) * kCardDelay);
    }
    // Child i waits i * 0.048 s. With showMaxCount at 5 this gives 0.24 s, one step after the
    // fifth card's 0.192 s.
    finalItemDelay = static_cast<float>(showMaxCount) * kCardDelay;
}

// A repeated rank would inflate rankList.size(), which SetSelfCard compares with showMaxCount.
void RankCardScrollView::AddRank(int32_t r) {
    if (std::find(rankList.begin(), rankList.end(), r) == rankList.end()) rankList.push_back(r);
}

void RankCardScrollView::RemoveRank(int32_t r) {
    std::erase(rankList, r);
}

void RankCardScrollView::ShowSelfCard(bool show) {
    platform::GameObject* pinned = selfCard_.Get();
    if (pinned && pinned->activeSelf() != show) pinned->SetActive(show);
}

// Entries of rankList are compared as places counted from 0, hence ranking - 1. With 0 to 4
// listed, showMaxCount 5 and the player at place 9, 8 is not listed and 3 < 9, so the pinned card
// shows; with 10 to 14 listed, 13 < 9 fails and it hides. If the player's row is listed, the
// pinned card stays as it is.
void RankCardScrollView::SetSelfCard() {
    if (!selfItemData || !selfCard_) return;
    if (std::find(rankList.begin(), rankList.end(), selfItemData->ranking - 1) != rankList.end()) return;
    int32_t last = 0;
    for (const int32_t r : rankList) last = std::max(last, r);
    // The view binds a card once its middle is in view, so a full view holds showMaxCount cards
    // (a scroll rect that binds partly shown cards would hold one more).
    const bool below = last - 1 < selfItemData->ranking && static_cast<int32_t>(rankList.size()) >= showMaxCount;
    ShowSelfCard(below && !IsRewardView);
}

// A card of 100 in a view of 900 gives (100 - 900) * 0.5 - 20 = -420: a position of -430 shows the
// pinned card, -400 hides it.
void RankCardScrollView::CloseSelfCard(float cardPositionY) {
    const float threshold = (cardHeight - canvasHeight) * 0.5f - kSelfCardDrop;
    ShowSelfCard(cardPositionY < threshold && !IsRewardView);
}

void RankCardScrollView::Update() {
    SetSelfCard();
    if (IsRewardView) ShowSelfCard(false);
}

// The context is held by shared pointer, so its callbacks are cleared here rather than left to its
// last owner.
void RankCardScrollView::OnDestroy() {
    medalContext_->Dispose();
    OnSelfBoxClickListener = nullptr;
}

void RankCardScrollView::ReadFields(const nlohmann::json& fields) {
    ListKit::ReadPaths(fields, {{"cardTemplate", &cardTemplate_}, {"cellContainer", &cellContainer_}, {"scroller", &scroller_}});
    box_ = platform::readField(fields, "box", box_);
    if (box_.size() > kMaxBoxes) box_.resize(kMaxBoxes);
    cellSize = platform::readField(fields, "cellSize", cellSize);
    cellSpacing = platform::readField(fields, "cellSpacing", cellSpacing);
    viewportSize = platform::readField(fields, "viewportSize", viewportSize);
    IsRewardView = platform::readField(fields, "IsRewardView", IsRewardView);
}

}  // namespace TournamentScroll::Medal
