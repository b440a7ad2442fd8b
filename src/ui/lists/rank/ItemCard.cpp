/*
 * Shows one player's row in a medal ranking list and handles its taps. UpdateContent takes the
 * row's data and fills the medal or rank number, head, clan, score and box. Update tells the
 * parent scroll view which index the card now shows and, for the player's own row, where it
 * stands. Taps on the box or the head go through the stored data: the box is reported to the view,
 * and the head opens a bubble whose button selects the clan. Most parts are looked up by path at
 * each use, so ReadFields must have filled the paths first.
 */
#include "ui/lists/rank/ItemCard.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "ui/SceneRef.h"
#include "ui/input/PointerPressListener.h"
#include "ui/lists/ListKit.h"
#include "ui/lists/rank/RankCardScrollView.h"
#include "ui/lists/rank/RankImages.h"
#include "ui/tags/PassUserTagEffect.h"
#include "ui/tags/UIShiny.h"
#include "ui/tags/UserTag.h"

#include <fmt/format.h>

namespace TournamentScroll::Medal {

// Shared by all cards and set from outside; while it is empty, OpenBubble treats the user as not
// logged in.
std::function<bool()> ItemCard::IsUserLogin;

// Searched among the parents on each call and null outside such a view, so callers check it.
RankCardScrollView* ItemCard::rankCardScrollView() const { return gameObject()->GetComponentInParent<RankCardScrollView>(); }
platform::GameObject* ItemCard::viewTeam() const { return viewTeam_.Get(); }
platform::Image* ItemCard::box() const { return FindSceneComponent<platform::Image>(*this, paths_.box); }
platform::Button* ItemCard::btnBoxClick() const { return FindSceneComponent<platform::Button>(*this, paths_.btnBoxClick); }
platform::Button* ItemCard::playIconClick() const { return FindSceneComponent<platform::Button>(*this, paths_.playIconClick); }
platform::Button* ItemCard::viewTeamClick() const { return viewTeamClick_.Get(); }
platform::Text* ItemCard::playerName() const { return FindSceneComponent<platform::Text>(*this, paths_.playerName); }
platform::Text* ItemCard::clanName() const { return FindSceneComponent<platform::Text>(*this, paths_.clanName); }

void ItemCard::UpdateContent(const std::any& item) {
    // The pointer form of any_cast gives null for another type instead of throwing, so foreign or
    // empty content leaves the card as it was.
    const auto* held = std::any_cast<std::shared_ptr<RankingNewItemData>>(&item);
    if (!held || !*held) return;
    rankingNewItemData = *held;
    const RankingNewItemData& row = *rankingNewItemData;
    ListKit::Show(FindSceneObject(*this, paths_.background), !row.isSelf);
    ListKit::Show(FindSceneObject(*this, paths_.background_Self), row.isSelf);

    auto* medal = FindSceneComponent<platform::Image>(*this, paths_.medal);
    auto* rankNum = FindSceneComponent<platform::Text>(*this, paths_.rankNumText);
    // The medal and the number exclude each other: ranking 3 shows a medal, ranking 4 shows "4".
    ListKit::Show(medal ? medal->gameObject() : nullptr, row.ranking < 4);
    ListKit::Show(rankNum ? rankNum->gameObject() : nullptr, row.ranking > 3);
    if (row.ranking >= 1 && row.ranking <= 3) {
        const auto* medals = FindSceneComponent<TempRankMedal>(*this, paths_.tempRankMedal);
        const platform::Image* picture = medals ? medals->ForRanking(row.ranking) : nullptr;
        // The medal keeps its current sprite when no sample picture is found for the ranking.
        if (medal && picture && picture->sprite()) medal->SetSprite(picture->sprite());
    } else if (rankNum) {
        rankNum->SetText(fmt::format("{0}", row.ranking));
    }

    // A player without an avatar gets "icon_head_0".
    ListKit::SetSprite(FindSceneComponent<platform::Image>(*this, paths_.playerIcon),
                       "icon_head_" + (row.avatar.empty() ? std::string("0") : row.avatar));
    ListKit::ShowPlainText(playerName(), row.nickName);

    // Kept apart from the row because the bubble and its button test it at the time of the tap.
    clanId = row.clanId;
    auto* clanIcon = FindSceneComponent<platform::Image>(*this, paths_.clanIcon);
    // The icon's parent is what gets hidden, so everything under that holder goes with it when the
    // player has no clan.
    platform::GameObject* clanHolder = clanIcon ? clanIcon->gameObject()->parent() : nullptr;
    ListKit::Show(clanHolder, !clanId.empty());
    if (!clanId.empty()) {
        ListKit::SetSprite(clanIcon, fmt::format("icon_badge_{0}", row.clanIconId));
        ListKit::ShowPlainText(clanName(), row.clanName);
    }
    // The head only opens the clan bubble, so it cannot be tapped without a clan.
    if (platform::Button* head = playIconClick()) head->SetInteractable(!clanId.empty());

    if (auto* score = FindSceneComponent<platform::Text>(*this, paths_.score)) score->SetText(fmt::format("{0}", row.score));
    if (auto* pass = FindSceneComponent<PassUserTagEffect>(*this, paths_.passUserTagEffect)) pass->SetVisible(UserTag::IsPassUser(row.userTag));

    platform::Image* boxImage = box();
    ListKit::Show(boxImage ? boxImage->gameObject() : nullptr, row.hasBox);
    ListKit::Show(FindSceneObject(*this, paths_.noBoxText), !row.hasBox);
    if (row.hasBox && boxImage) {
        const auto* boxes = FindSceneComponent<TempBox>(*this, paths_.tempBox);
        if (const platform::Image* picture = boxes ? boxes->ForRanking(row.ranking) : nullptr) {
            if (picture->sprite()) boxImage->SetSprite(picture->sprite());
            // The scale is copied along with the sprite, even when the picture has no sprite, so
            // each ranking's box can have its own size.
            boxImage->transform().SetLocalScale(picture->transform().localScale());
        }
    }
}

// Only y follows the list; x keeps its current value and the first argument is unused.
void ItemCard::UpdatePosition(float, float viewportPosition) {
    platform::RectTransform& rect = platform::RectOf(*gameObject());
    rect.SetAnchoredPosition({rect.anchoredPosition().x, viewportPosition});
}

// Keeps the view's list of visible rows in step with this card. When the card goes from index 4 to
// 9, 4 is removed and 9 added; an unchanged index returns early, as this runs every frame.
void ItemCard::Track(int32_t index) {
    if (index == lastIndex) return;
    if (RankCardScrollView* view = rankCardScrollView()) {
        view->RemoveRank(lastIndex);
        view->AddRank(index);
    }
    lastIndex = index;
}

void ItemCard::Update() {
    Track(Index);
    // Only the player's own row inside the list goes on. Index -1 marks a card that is not a list
    // row, and OnBoxClicked treats it as the separate self card.
    if (!rankingNewItemData || !rankingNewItemData->isSelf || Index == -1) return;
    // The position is sent every frame because it changes as the list scrolls.
    if (RankCardScrollView* view = rankCardScrollView()) view->CloseSelfCard(platform::RectOf(*gameObject()).anchoredPosition().y);
}

void ItemCard::OnDisable() {
    // A hidden card shows no row: its index leaves the view's list of rows in cells.
    if (RankCardScrollView* view = rankCardScrollView(); view && lastIndex != -1) view->RemoveRank(lastIndex);
    // Forgetting the index makes Track add the row again once the card is enabled and updating.
    lastIndex = -1;
}

void ItemCard::Start() {
    // The three bubble parts are found once and held, unlike the others, since OpenBubble moves
    // the bubble to another parent.
    viewTeam_ = FindSceneObject(*this, paths_.viewTeam);
    qipao_ = FindSceneObject(*this, paths_.qipao);
    viewTeamClick_ = FindSceneComponent<platform::Button>(*this, paths_.viewTeamClick);
    ListKit::Show(viewTeam(), false);
    // Listeners hold a handle rather than a raw pointer, so a tap after the card is gone finds
    // null and does nothing.
    const platform::ObjectRef<ItemCard> self(this);
    if (platform::Button* button = btnBoxClick()) button->onClick.AddListener([self] {
        if (ItemCard* card = self.Get()) card->OnBoxClicked();
    });
    if (platform::Button* head = playIconClick()) head->onClick.AddListener([self] {
        if (ItemCard* card = self.Get()) card->OpenBubble();
    });
    if (auto* press = FindSceneComponent<PointerPressListener>(*this, paths_.pointerPressListener)) press->OnPress.AddListener([self] {
        if (ItemCard* card = self.Get()) card->CloseBubble();
    });
}

void ItemCard::OnBoxClicked() {
    if (!rankingNewItemData || !rankingNewItemData->hasBox) return;
    RankCardScrollView* view = rankCardScrollView();
    platform::Image* boxImage = box();
    platform::GameObject* node = boxImage ? boxImage->gameObject() : nullptr;
    if (!view) return;
    // The self card has its own listener; list rows report through the view's shared context. Both
    // pass the ranking and the box object.
    if (Index == -1) {
        if (view->OnSelfBoxClickListener) view->OnSelfBoxClickListener(rankingNewItemData->ranking, node);
    } else if (view->medalContext().OnBoxClick) {
        view->medalContext().OnBoxClick(rankingNewItemData->ranking, node);
    }
}

void ItemCard::OpenBubble() {
    platform::GameObject* bubble = viewTeam();
    platform::GameObject* shape = qipao_.Get();
    platform::Button* head = playIconClick();
    // The bubble needs a clan, a logged-in user and all its parts; otherwise the tap is ignored.
    if (clanId.empty() || !IsUserLogin || !IsUserLogin() || !bubble || !shape || !head) return;
    bubble->SetParent(head->gameObject(), true);
    // Below the head, or above it on a card in the lower half of the view.
    const bool lower = platform::RectOf(*gameObject()).anchoredPosition().y < 0.0f;
    // Half a turn points the bubble's shape the other way when it sits above the head. A card at y
    // -120 counts as lower and gets 180 degrees and +kBubbleOffset; one at y 50 gets 0 and
    // -kBubbleOffset.
    shape->transform().SetLocalRotation(lower ? 180.0f : 0.0f);
    platform::RectTransform& rect = platform::RectOf(*bubble);
    rect.SetAnchoredPosition({rect.anchoredPosition().x, lower ? kBubbleOffset : -kBubbleOffset});
    bubble->SetActive(true);
    if (platform::Button* go = viewTeamClick()) {
        // This runs on every opening, so old listeners are cleared first; otherwise the third
        // opening would select the clan three times on one tap.
        go->onClick.RemoveAllListeners();
        const platform::ObjectRef<ItemCard> self(this);
        go->onClick.AddListener([self] {
            ItemCard* card = self.Get();
            // The clan is read at the tap, as the card may have been given another row since the
            // bubble opened.
            if (!card || card->clanId.empty()) return;
            RankCardScrollView* view = card->rankCardScrollView();
            if (view && view->medalContext().OnSelect) view->medalContext().OnSelect(card->clanId);
            card->CloseBubble();
        });
    }
}

// Hides the bubble but leaves it under the head, where the next opening expects to put it anyway.
void ItemCard::CloseBubble() {
    ListKit::Show(viewTeam(), false);
}

// Maps the serialized field names to the paths used by the lookups. A new scene part needs an
// entry here as well as a member in paths_, or its path is never read. The keys must match the
// saved data exactly, including the odd spellings.
void ItemCard::ReadFields(const nlohmann::json& fields) {
    ListKit::ReadPaths(fields, {{"background", &paths_.background},
                                {"background_Self", &paths_.background_Self},
                                {"tempRankMedal", &paths_.tempRankMedal},
                                {"medal", &paths_.medal},
                                {"rankNumText", &paths_.rankNumText},
                                {"playerIcon", &paths_.playerIcon},
                                {"playerName", &paths_.playerName},
                                {"clanIcon", &paths_.clanIcon},
                                {"clanName", &paths_.clanName},
                                {"score", &paths_.score},
                                {"tempBox", &paths_.tempBox},
                                {"noBoxText", &paths_.noBoxText},
                                {"box", &paths_.box},
                                {"btnBoxClick", &paths_.btnBoxClick},
                                {"playIconClick", &paths_.playIconClick},
                                {"viewTeam", &paths_.viewTeam},
                                {"qipao", &paths_.qipao},
                                {"viewTeamClick", &paths_.viewTeamClick},
                                {"passUserTagEffect", &paths_.passUserTagEffect},
                                {"pointerPressListener", &paths_.pointerPressListener}});
}

}  // namespace TournamentScroll::Medal
