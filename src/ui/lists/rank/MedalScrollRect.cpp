/*
 * Shows a ranking in a recycling list, stretches a promotion and a demotion zone along its rows,
 * and draws each row. Rows go in through UpdateRankingItems and reach the items wrapped in
 * std::any; an item draws its row, then fits its height. Staging a zone stores a ranking that the
 * items compare with their own to find the taller row. The zones are measured from the row count
 * and row positions, so they are staged after the rows are set. The vector of registered items
 * lets the list refit its rows and find the one to move, and a click on a box travels back through
 * the owner to its listener.
 */
#include "ui/lists/rank/MedalScrollRect.h"

#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/lists/CellFactory.h"
#include "ui/SceneRef.h"
#include "ui/lists/ListKit.h"
#include "ui/lists/rank/RankImages.h"
#include "ui/tags/PassUserTagEffect.h"
#include "ui/tags/UIShiny.h"
#include "ui/tags/UserTag.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <cmath>

namespace TournamentScroll {

namespace {

// A missing rect counts as height 0, so a list without one of its zones still gets a defined
// minimum height.
float heightOf(platform::RectTransform* rect) {
    return rect ? rect->size().y : 0.0f;
}

}  // namespace

platform::RecyclingListView* MedalScrollRect::list() const {
    // Looked up on each call and not kept. The result is null when neither the path nor this
    // object leads to a list, so callers test it.
    auto* named = FindSceneComponent<platform::RecyclingListView>(*this, list_);
    return named ? named : GetComponent<platform::RecyclingListView>();
}

platform::RectTransform* MedalScrollRect::promoteZone() const {
    return FindSceneComponent<platform::RectTransform>(*this, promoteZone_);
}

platform::RectTransform* MedalScrollRect::demoteZone() const {
    return FindSceneComponent<platform::RectTransform>(*this, demoteZone_);
}

void MedalScrollRect::Awake() {
    // Staging stretches the zones later, so their heights are read first. These values remain the
    // lower bound of each zone and the height of the row that carries its header.
    promoteZoneMinHeight = heightOf(promoteZone());
    demoteZoneMinHeight = heightOf(demoteZone());
    // Both zones stay hidden until they are staged.
    if (platform::RectTransform* zone = promoteZone()) zone->gameObject()->SetActive(false);
    if (platform::RectTransform* zone = demoteZone()) zone->gameObject()->SetActive(false);
    platform::RecyclingListView* control = list();
    // A content already set on the scroll rect wins; the path only fills an empty one.
    if (platform::ScrollRect* scroll = control ? control->scrollRect() : nullptr; scroll && !scroll->content()) {
        scroll->SetContent(FindSceneComponent<platform::RectTransform>(*this, content_));
    }
    platform::GameObject* itemTemplate = FindSceneObject(*this, itemTemplate_);
    // The template gives both the row height and the copies the list uses as cells. Without a
    // template the height comes from the list, so this object and the list agree on it either way.
    if (control && itemTemplate) {
        defaultItemHeight = platform::RectOf(*itemTemplate).size().y;
        control->defaultItemHeight = defaultItemHeight;
        control->SetCellFactory(platform::CopiesOf(itemTemplate));
    } else if (control) {
        defaultItemHeight = control->defaultItemHeight;
    }
    // Enough items for a view of default rows, one partly shown at each end.
    if (control && defaultItemHeight > 0.0f) {
        // A view 1000 high with rows of 150 gives ceil(6.67) = 7, plus 2 makes 9 items. A larger
        // pool size set on the list is kept. The check for a height above 0 keeps the division
        // valid.
        const auto fill = static_cast<int32_t>(std::ceil(platform::RectOf(*control->gameObject()).size().y / defaultItemHeight)) + 2;
        control->poolSize = std::max(control->poolSize, fill);
    }
}

void MedalScrollRect::Register(MedalRankingCardItem& item) {
    // References to destroyed items go first, so the vector does not fill up with dead entries as
    // items are made and removed.
    std::erase_if(items_, [](const auto& ref) { return !ref; });
    items_.emplace_back(&item);
}

void MedalScrollRect::DropMovingCopy() {
    // The tween stops before its row is destroyed. Tweens are found by this object as their
    // target, the same key that MoveItemTo sets, so another tween with this target would stop here
    // as well.
    platform::tweenManagerOf(engine()).killTarget(this);
    if (platform::GameObject* copy = movingCopy_.Get()) platform::Object::Destroy(copy);
    movingCopy_ = nullptr;
}

void MedalScrollRect::UpdateRankingItems(const std::vector<std::shared_ptr<RankingItemData>>& items) {
    // A running move belongs to the old rows, so it ends before they are replaced. The stored zone
    // rankings stay and apply to the new rows too.
    DropMovingCopy();
    platform::RecyclingListView* control = list();
    if (!control) return;
    control->Clear();
    std::vector<std::any> rows;
    rows.reserve(items.size());
    // Each std::any holds exactly a shared_ptr<RankingItemData>. UpdateItemData casts to that very
    // type, and a row wrapped as anything else would arrive there as no row.
    for (const auto& item : items) rows.emplace_back(item);
    control->SetItems(std::move(rows));
}

// The index counts from 0, while the zone and move methods take places that count from 1: place 1
// is index 0.
void MedalScrollRect::ScrollTo(int32_t itemIndex) {
    platform::RecyclingListView* control = list();
    if (!control || itemIndex < 0 || itemIndex >= control->count()) return;
    control->ScrollToIndex(itemIndex);
    control->UpdateContentNow();
    control->SetDirty();
}

void MedalScrollRect::Refit() {
    // Items without a row have an index below 0 and are passed over. The heights are settled
    // before the list lays out, because the staging methods read row positions and the content
    // height straight afterwards.
    for (const auto& ref : items_) {
        if (MedalRankingCardItem* item = ref.Get(); item && item->itemIndex() >= 0) item->FitHeight();
    }
    if (platform::RecyclingListView* control = list()) control->UpdateContentNow();
}

void MedalScrollRect::SetStagePromoteZone(int32_t promoteItemRanking) {
    platform::RecyclingListView* control = list();
    platform::RectTransform* zone = promoteZone();
    if (!control) return;
    if (promoteItemRanking < 1 || control->count() == 0) {
        // No row can carry the zone: nothing is promoted.
        Log::LogWarning(fmt::format("[MedalScrollRect] no promotion zone for place {0} in {1} rows", promoteItemRanking, control->count()));
        if (zone) zone->gameObject()->SetActive(false);
        promoteItemRanking_ = -1;
        Refit();
        return;
    }
    // Place 20 in a list of 12 rows becomes 12, so the last row carries the zone. The value is
    // stored before Refit because the items read it back while they fit their heights.
    promoteItemRanking_ = std::min(control->count(), promoteItemRanking);
    Refit();
    if (!zone) return;
    zone->gameObject()->SetActive(true);
    // Place 4 is row index 3. If that row starts at 300 and the minimum height is 200, the zone
    // becomes 500 high, which takes in the whole of the taller row.
    const float top = control->ScrollPositionOf(promoteItemRanking_ - 1);
    zone->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical,
                                    std::max(top + promoteZoneMinHeight, promoteZoneMinHeight));
}

void MedalScrollRect::SetStageDemoteZone(int32_t demoteItemRanking, bool hasPremoteZone) {
    platform::RecyclingListView* control = list();
    // A place past the last row changes nothing: a zone staged earlier keeps its ranking, position
    // and size.
    if (!control || control->count() < demoteItemRanking) return;
    if (demoteItemRanking < 2) {
        // The zone hangs below the row above its first place; the first place has none.
        Log::LogWarning(fmt::format("[MedalScrollRect] no demotion zone from place {0}", demoteItemRanking));
        return;
    }
    // The row above the first demoted place carries the header. For place 9 the stored value is 8,
    // so the row at place 8 becomes the taller one and DemoteItemRanking gives 8.
    demoteItemRanking_ = demoteItemRanking - 1;
    Refit();
    platform::RectTransform* zone = demoteZone();
    if (!zone) return;
    zone->gameObject()->SetActive(true);
    // For place 9 this reads row index 7, which is place 8. If it starts at 700 and default rows
    // are 100 high, the drop is 800. With a content height of 1500 the zone is then 700 high, or
    // its minimum if that is more.
    const float drop = defaultItemHeight + control->ScrollPositionOf(demoteItemRanking - 2);
    const float further = hasPremoteZone ? demoteZoneMinHeight - defaultItemHeight : 0.0f;
    const platform::Vector2 at = zone->anchoredPosition();
    zone->SetAnchoredPosition({at.x, at.y - drop - further});
    zone->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical,
                                    std::max(demoteZoneMinHeight, control->contentHeight() - drop));
}

void MedalScrollRect::MoveItemTo(int32_t moveItemRanking, int32_t targetItemRanking, float duration) {
    platform::RecyclingListView* control = list();
    // Only rows held by a registered item can be found. A ranking that no item holds at the moment
    // moves nothing.
    const auto found = std::find_if(items_.begin(), items_.end(), [moveItemRanking](const auto& ref) {
        return ref && ref->CurItemRanking() == moveItemRanking;
    });
    if (!control || found == items_.end()) return;
    // One moving row at a time: an earlier one goes.
    DropMovingCopy();
    // The original is taken out of the vector before copying: the copy's Awake registers it in
    // items_, which can make `found` invalid.
    platform::GameObject& original = *(*found)->gameObject();
    platform::GameObject* copy = engine().scenes().Copy(original, original.parent());
    if (!copy) return;
    // The copy is not removed when the tween ends. It stays until the next move or the next set of
    // rows drops it.
    movingCopy_ = copy;
    if (auto* copied = copy->GetComponent<MedalRankingCardItem>()) {
        // The copy has registered itself like any other item. It is taken out again so that Refit
        // and the search by ranking deal with the list's own rows only.
        std::erase_if(items_, [copied](const auto& ref) { return ref.Get() == copied || !ref; });
    }
    const int32_t target = std::max(targetItemRanking, 1);
    float to = control->ScrollPositionOf(target - 1);
    // The value -1 means that no zone is staged. With a header row of 180 and default rows of 120,
    // a target at or after the promotion row scrolls 60 further.
    if (promoteItemRanking_ != -1 && target >= promoteItemRanking_) to += PromoteZoneHeightOffset();
    if (demoteItemRanking_ != -1 && target >= demoteItemRanking_) to += DemoteZoneHeightOffset();
    // The tween outlives this call, and the row or the list may be destroyed while it runs. It
    // therefore holds references that turn null, not plain pointers.
    const platform::ObjectRef<platform::GameObject> moving(copy);
    const platform::ObjectRef<platform::RecyclingListView> scrolled(control);
    platform::tweenManagerOf(engine())
        .value(control->scrollPosition(), to, duration,
               [moving, scrolled](float v) {
                   if (platform::GameObject* row = moving.Get()) {
                       platform::RectTransform& rect = platform::RectOf(*row);
                       // The row and the scroll position take the same value v. The copy moves
                       // down the content as fast as the content moves up, so it seems to stand
                       // still in the view; its horizontal place and size are kept.
                       platform::PlaceFromTopLeft(rect, rect.offsetMin().x, v, rect.size());
                   }
                   if (platform::RecyclingListView* view = scrolled.Get()) view->SetScrollPosition(v);
               })
        ->setTarget(this, platform::aliveWhile(*this));
}

void MedalScrollRect::OnDestroy() {
    platform::tweenManagerOf(engine()).killTarget(this);
    // Clearing the listener releases what it holds, such as a script function set through the
    // bindings.
    OnBoxClickListener = nullptr;
}

void MedalScrollRect::ReadFields(const nlohmann::json& fields) {
    // Only the paths are stored here. The objects behind them are looked up when they are needed.
    ListKit::ReadPaths(fields, {{"list", &list_}, {"content", &content_}, {"itemTemplate", &itemTemplate_}, {"promoteZone", &promoteZone_},
                                {"demoteZone", &demoteZone_}});
}

MedalScrollRect* MedalRankingCardItem::medalScrollRect() const {
    return gameObject()->GetComponentInParent<MedalScrollRect>();
}

bool MedalRankingCardItem::IsPromoteZoneAttachedItem(const RankingItemData* record) const {
    const MedalScrollRect* owner = medalScrollRect();
    // Without the test for -1, a row whose own ranking is -1 would match a zone that is not
    // staged. The match goes by ranking while staging measures by row index, so both mean the same
    // row when the rows come in order from place 1.
    return record && owner && owner->PromoteItemRanking() != -1 && record->ranking == owner->PromoteItemRanking();
}

bool MedalRankingCardItem::IsDemoteZoneAttachedItem(const RankingItemData* record) const {
    const MedalScrollRect* owner = medalScrollRect();
    return record && owner && owner->DemoteItemRanking() != -1 && record->ranking == owner->DemoteItemRanking();
}

platform::Text* MedalRankingCardItem::rankNumText() const { return FindSceneComponent<platform::Text>(*this, paths_.rankNumText); }
platform::Text* MedalRankingCardItem::playerNameText() const {
    return FindSceneComponent<platform::Text>(*this, paths_.playerNameText);
}
platform::Text* MedalRankingCardItem::clanNameText() const { return FindSceneComponent<platform::Text>(*this, paths_.clanNameText); }

void MedalRankingCardItem::Awake() {
    binder_ = GetComponent<platform::ItemSizeBinder>();
    // An item without a size binder gets one, since FitHeight reports its height changes through
    // it.
    if (!binder_) binder_ = gameObject()->AddComponent<platform::ItemSizeBinder>();
    // Read before FitHeight can stretch the item, because this is the height it returns to when
    // its row carries no zone.
    defaultItemHeight = platform::RectOf(*gameObject()).size().y;
    if (auto* button = FindSceneComponent<platform::Button>(*this, paths_.btnClickBox)) {
        // The button's listener holds a reference and not `this`, so a click that comes after the
        // item is gone does nothing.
        const platform::ObjectRef<MedalRankingCardItem> self(this);
        button->onClick.AddListener([self] {
            if (MedalRankingCardItem* item = self.Get()) item->OnBoxClicked();
        });
    }
    // An item with no owner above it is not registered, so it is neither refitted nor found by
    // MoveItemTo.
    if (MedalScrollRect* owner = medalScrollRect()) owner->Register(*this);
}

void MedalRankingCardItem::UpdateItemData(const std::any& data) {
    gameObject()->SetActive(true);
    // The pointer form of any_cast gives null for another type and does not throw. Such data and a
    // null row are treated alike: the item then holds no row and its ranking reads -1.
    const auto* held = std::any_cast<std::shared_ptr<RankingItemData>>(&data);
    const std::shared_ptr<RankingItemData> row = held ? *held : nullptr;
    // Rows are compared by pointer. The same row object is not drawn again, so a value changed
    // inside it shows only after the item has held a different row or none.
    if (!row) {
        curRankingItemData = nullptr;
    } else if (row != curRankingItemData) {
        curRankingItemData = row;
        Render(*row);
    }
    // This runs even for an unchanged row, because a zone may have been staged since the item was
    // last fitted.
    FitHeight();
}

void MedalRankingCardItem::Render(const RankingItemData& row) {
    // Items are reused for other rows, so each part is switched both on and off here; otherwise a
    // medal or box of the previous row would remain visible.
    ListKit::Show(FindSceneObject(*this, paths_.normalCardBackgroud), !row.isSelf);
    ListKit::Show(FindSceneObject(*this, paths_.selfCardbackgroud), row.isSelf);

    // A place below 1 has neither a medal nor a number.
    auto* medal = FindSceneComponent<platform::Image>(*this, paths_.rankMedal);
    platform::Text* number = rankNumText();
    ListKit::Show(medal ? medal->gameObject() : nullptr, row.ranking >= 1 && row.ranking < 4);
    ListKit::Show(number ? number->gameObject() : nullptr, row.ranking > 3);
    if (row.ranking >= 1 && row.ranking <= 3) {
        const auto* medals = FindSceneComponent<TemplateRankMedal>(*this, paths_.templateMedals);
        const platform::Image* picture = medals ? medals->ForRanking(row.ranking) : nullptr;
        // If the template has no picture for the place, the medal keeps the sprite it had.
        if (medal && picture && picture->sprite()) medal->SetSprite(picture->sprite());
    } else if (number && row.ranking > 3) {
        // The original scale is read once, with the zero vector meaning not read yet. Reading it
        // again after a capped row would take the reduced scale for the original.
        if (rawRankNumScale == platform::Vector3{}) rawRankNumScale = number->transform().localScale();
        // Place 100 reads "100" at the original scale, and place 101 reads "100+" at 0.8.
        const bool capped = row.ranking > kMaxShownRanking;
        number->SetText(capped ? fmt::format("{0}+", kMaxShownRanking) : fmt::format("{0}", row.ranking));
        number->transform().SetLocalScale(capped ? platform::Vector3{kCappedRankScale, kCappedRankScale, kCappedRankScale}
                                                 : rawRankNumScale);
    }

    auto* box = FindSceneComponent<platform::Image>(*this, paths_.boxImage);
    ListKit::Show(box ? box->gameObject() : nullptr, row.hasBox);
    if (row.hasBox && box) {
        const auto* boxes = FindSceneComponent<TemplateRankBox>(*this, paths_.templateBoxes);
        const platform::Image* picture = boxes ? boxes->ForRanking(row.ranking) : nullptr;
        if (picture && picture->sprite()) box->SetSprite(picture->sprite());
    }
    ListKit::ShowPlainText(playerNameText(), row.nickName);
    ListKit::ShowPlainText(clanNameText(), row.clanName);
    if (auto* score = FindSceneComponent<platform::Text>(*this, paths_.scoreText)) score->SetText(fmt::format("{0}", row.score));
    if (auto* pass = FindSceneComponent<PassUserTagEffect>(*this, paths_.passUserTagEffect)) pass->SetVisible(UserTag::IsPassUser(row.userTag));
}

void MedalRankingCardItem::FitHeight() {
    const MedalScrollRect* owner = medalScrollRect();
    const RankingItemData* row = curRankingItemData.get();
    float height = defaultItemHeight;
    // The promotion zone is tested first. With promotion down to place 5 and demotion from place
    // 6, both stored rankings are 5, and that row takes the promotion height. An item without a
    // row or an owner keeps the default height.
    if (owner && IsPromoteZoneAttachedItem(row)) {
        height = owner->promoteZoneMinHeight;
    } else if (owner && IsDemoteZoneAttachedItem(row)) {
        height = owner->demoteZoneMinHeight;
    }
    platform::RectTransform& rect = platform::RectOf(*gameObject());
    // The list hears of a change only when the height really differs. The exact comparison works
    // because heights are taken unchanged from the same few stored values.
    if (rect.size().y == height) return;
    rect.SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, height);
    if (platform::ItemSizeBinder* binder = binder_.Get()) binder->ReportSizeChanged();
}

void MedalRankingCardItem::Hide() {
    // Only the object is switched off and the row is kept. If the same row comes back,
    // UpdateItemData shows the item again without drawing it anew.
    gameObject()->SetActive(false);
}

void MedalRankingCardItem::OnBoxClicked() {
    MedalScrollRect* owner = medalScrollRect();
    // The listener is tested along with the row because calling an empty std::function throws.
    if (!owner || !curRankingItemData || !curRankingItemData->hasBox || !owner->OnBoxClickListener) return;
    platform::GameObject* slot = FindSceneObject(*this, paths_.boxPreviewSlot);
    // The position is in world space; without a preview slot the item's own position is used.
    const platform::Vector3 at = slot ? slot->transform().position() : transform().position();
    owner->OnBoxClickListener(curRankingItemData->ranking, at.x, at.y, at.z);
}

void MedalRankingCardItem::ReadFields(const nlohmann::json& fields) {
    // Of the fields declared in this class, a copied item takes over only these paths. It finds
    // its own children below itself with them, and its row and binder are set up afresh.
    ListKit::ReadPaths(fields, {{"normalCardBackgroud", &paths_.normalCardBackgroud},
                                {"selfCardbackgroud", &paths_.selfCardbackgroud},
                                {"templateMedals", &paths_.templateMedals},
                                {"templateBoxes", &paths_.templateBoxes},
                                {"rankMedal", &paths_.rankMedal},
                                {"rankNumText", &paths_.rankNumText},
                                {"playerNameText", &paths_.playerNameText},
                                {"clanNameText", &paths_.clanNameText},
                                {"scoreText", &paths_.scoreText},
                                {"boxImage", &paths_.boxImage},
                                {"btnClickBox", &paths_.btnClickBox},
                                {"boxPreviewSlot", &paths_.boxPreviewSlot},
                                {"passUserTagEffect", &paths_.passUserTagEffect}});
}

}  // namespace TournamentScroll
