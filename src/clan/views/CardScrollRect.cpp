/*
 * Fills a scrolling list with clan or member cards, taken either from server replies or from the
 * local clan model. The request methods send through ClanAPI, turn the reply's rows into cards in
 * the callback, replace the list through Show and then report a bool to the script. Cards are
 * stored as std::any holding shared_ptr<ICardData>, which is the form CardAt reads back. Callbacks
 * hold an ObjectRef to the view and do nothing, not even report, once it is gone.
 */
#include "clan/views/CardScrollRect.h"

#include <set>

#include "clan/ClanAPI.h"
#include "clan/model/Clan.h"

namespace ClanScroll {

namespace {

// The rows of a reply, each clan id once and at most MaxCards of them: what a server sends
// twice or in bulk is shown once and within bounds.
template <typename Row, typename Make>
std::vector<std::shared_ptr<ICardData>> CardsOf(const Clan::List<Row>& rows, Make make) {
    // The index handed to make is the count of cards kept so far, so skipped repeats leave no gap:
    // ids A, A, B give A index 0 and B index 1. The first row of a repeated id wins.
    std::vector<std::shared_ptr<ICardData>> cards;
    if (!rows) return cards;
    std::set<std::string> seen;
    for (const Row& row : *rows) {
        // Tested before the row is looked at, so a list of exactly MaxCards distinct rows ends
        // without the warning.
        if (cards.size() == CardScrollRect::MaxCards) {
            Log::LogWarning("[clan] a list reply holds more rows than the list shows; the rest are left out");
            break;
        }
        if (!seen.insert(row.team_id).second) continue;
        cards.push_back(make(row, static_cast<int32_t>(cards.size())));
    }
    return cards;
}

std::shared_ptr<MemberCardData> MemberCardOf(const std::string& id, int32_t rank) {
    auto card = std::make_shared<MemberCardData>();
    card->rank = rank;
    card->memberId = id;
    const auto clan = Clan::ClanGlobal::GetClan();
    // Without a local clan no card is marked as the player's own.
    card->isSelf = clan && clan->IsMe(id);
    return card;
}

}  // namespace

// Drops the handlers, and with them whatever their captures keep alive; OnDestroy calls this.
void CardScrollContext::Dispose() {
    OnSelect = nullptr;
    OnJoin = nullptr;
    OnMemberKick = nullptr;
    OnMemberTransfer = nullptr;
    OnEmptyAreaPressed.RemoveAllListeners();
}

CardScrollRect::CardScrollRect() { context = std::make_shared<CardScrollContext>(); }

void CardScrollRect::OnDestroy() { Context().Dispose(); }

std::shared_ptr<ICardData> CardScrollRect::CardAt(int32_t index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    // any_cast needs the exact stored type. A shared_ptr to a derived card put into the items
    // would throw here, so cards must go in as shared_ptr<ICardData>, as Show does.
    return std::any_cast<std::shared_ptr<ICardData>>(items()[static_cast<std::size_t>(index)]);
}

void CardScrollRect::Show(const std::vector<std::shared_ptr<ICardData>>& cards) {
    UpdateContents(std::vector<std::any>(cards.begin(), cards.end()));
}

std::vector<std::shared_ptr<ICardData>> CardScrollRect::JoinCardsOf(const Clan::Proto::Response* reply,
                                                                    int32_t memberMaxCount) {
    const Clan::List<Clan::SearchClanData>* rows = nullptr;
    // dynamic_cast of a null reply gives null, so a missing reply or one of another class ends in
    // an empty result.
    if (const auto* search = dynamic_cast<const Clan::Proto::ClanSearchResp*>(reply)) rows = &search->team_list_info;
    if (const auto* recommend = dynamic_cast<const Clan::Proto::ClanGetRecommendListResp*>(reply))
        rows = &recommend->team_list_info;
    if (!rows) return {};
    return CardsOf(*rows, [memberMaxCount](const Clan::SearchClanData& row, int32_t) {
        auto card = std::make_shared<ClanJoinCardData>();
        card->clanId = row.team_id;
        card->name = row.name;
        card->badgeIndex = row.badge;
        card->memberCount = row.member_num;
        card->isOpen = row.isopen;
        card->isWaiting = row.is_waiting;
        card->memberMaxCount = memberMaxCount;
        return card;
    });
}

void CardScrollRect::RequestClanRecommentList(Completion onComplete, int32_t memberMaxCount) {
    // The answer may come after the view is destroyed, so the callback keeps a reference it can
    // test instead of a bare this.
    const platform::ObjectRef<CardScrollRect> self(this);
    Clan::ClanAPI::GetRecommedList([self, onComplete, memberMaxCount](Clan::ResponseEvent& event) {
        CardScrollRect* view = self.Get();
        if (!view) return;
        // On failure the rows already shown stay. A successful reply with no rows empties the list
        // and still reports true, unlike SearchClan.
        if (event.IsOk()) view->Show(JoinCardsOf(event.Response.get(), memberMaxCount));
        CallScript(onComplete, event.IsOk());
    });
}

void CardScrollRect::SearchClan(const std::string& name, int32_t startIndicator, int32_t endIndicator,
                                Completion onComplete, int32_t memberMaxCount) {
    // An empty name reports false at once, sends no request and leaves the list as it is.
    if (name.empty()) {
        CallScript(onComplete, false);
        return;
    }
    const platform::ObjectRef<CardScrollRect> self(this);
    Clan::ClanAPI::Search(name, startIndicator, endIndicator, [self, onComplete, memberMaxCount](Clan::ResponseEvent& event) {
        CardScrollRect* view = self.Get();
        if (!view) return;
        if (!event.IsOk()) {
            CallScript(onComplete, false);
            return;
        }
        view->Show(JoinCardsOf(event.Response.get(), memberMaxCount));
        // False here also means a search that worked but found nothing; the list has then been
        // emptied, whereas a failed request leaves the old rows.
        CallScript(onComplete, view->GetItemCount() > 0);
    });
}

void CardScrollRect::UpdateClanJoinCardWaiting(const std::string& clanId) {
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        auto card = std::dynamic_pointer_cast<ClanJoinCardData>(CardAt(i));
        // Stops at the first card of another kind, since the list is then not showing clans to
        // join.
        if (!card) return;
        if (card->clanId == clanId) {
            // The card is shared with the list's items, so changing it here is enough; Refresh
            // then follows to update the display.
            card->isWaiting = true;
            Refresh();
            return;
        }
    }
}

void CardScrollRect::RequestClanRanking(const std::string& curClanId, Completion onComplete) {
    const bool hasClan = !curClanId.empty();
    const platform::ObjectRef<CardScrollRect> self(this);
    Clan::ClanAPI::GetClanRanking([self, onComplete, hasClan, curClanId](Clan::ResponseEvent& event) {
        CardScrollRect* view = self.Get();
        if (!view) return;
        const auto* reply = dynamic_cast<const Clan::Proto::GetClanRankingResp*>(event.Response.get());
        // A reply that is ok but of another class also counts as failure, which keeps the
        // rank_info access below valid.
        if (!event.IsOk() || !reply) {
            CallScript(onComplete, false);
            return;
        }
        bool ownFound = false;
        // Capturing by reference is fine because CardsOf runs the lambda before it returns;
        // ownFound is read only afterwards.
        auto cards = CardsOf(reply->rank_info, [&](const Clan::TeamRankData& row, int32_t index) {
            auto card = std::make_shared<ClanRankCardData>();
            // Ranks start at 1 and follow the kept rows: for ids A, A, B, clan B gets rank 2.
            card->rank = index + 1;
            card->clanId = row.team_id;
            card->badgeIndex = row.badge;
            card->name = row.name;
            card->memberCount = row.member_count;
            card->levels = row.sum_lv;
            card->isSelf = hasClan && row.team_id == curClanId;
            ownFound = ownFound || card->isSelf;
            return card;
        });
        const auto clan = Clan::ClanGlobal::GetClan();
        // The player's clan is added at the end when the kept rows lack it, also when its row fell
        // beyond MaxCards. An empty ranking stays empty. The values come from the local model as
        // it is when the reply arrives.
        if (hasClan && !cards.empty() && !ownFound && clan) {
            auto own = std::make_shared<ClanRankCardData>();
            own->rank = ClanRankCardData::OwnClanBelowRank;
            own->clanId = clan->CurClanId();
            own->badgeIndex = clan->GetClanInfo()->badgeIndex;
            own->name = clan->GetClanInfo()->name;
            own->memberCount = clan->MemberCount();
            own->levels = clan->GetClanInfo()->statTotalLevels;
            own->isSelf = true;
            cards.push_back(own);
        }
        view->Show(cards);
        CallScript(onComplete, true);
    });
}

bool CardScrollRect::UpdateMemberList() {
    const auto clan = Clan::ClanGlobal::GetClan();
    // False means the list was left untouched; a member of a clan gets true even if no card was
    // made.
    if (!clan || !clan->IsClanMember()) return false;
    std::vector<std::shared_ptr<ICardData>> cards;
    for (const auto& member : clan->Members()) {
        // Null members are skipped without using up a rank, because the rank comes from the number
        // of cards made. Once the list is full, the remaining members are passed over.
        if (!member || cards.size() == MaxCards) continue;
        auto card = MemberCardOf(member->id, static_cast<int32_t>(cards.size()) + 1);
        card->name = member->name;
        card->avatar = member->avatar;
        card->levelCount = member->levels;
        card->userTag = member->userTag;
        card->isLeader = member->IsLeader();
        card->weeklyHelpCount = member->helpCount;
        card->isOnline = member->isOnline;
        cards.push_back(card);
    }
    Show(cards);
    return true;
}

void CardScrollRect::UpdateVisitClanMemberList(const Clan::ResponseEvent& response) {
    const auto* reply = dynamic_cast<const Clan::Proto::ClanGetInfoResp*>(response.Response.get());
    // A failed or unexpected reply returns silently and keeps the rows on show.
    if (!response.IsOk() || !reply) return;
    std::vector<std::shared_ptr<ICardData>> cards;
    std::set<std::string> seen;
    // value_or returns a new vector that the loop keeps alive, so member stays valid throughout. A
    // missing list counts as empty and clears the view.
    for (const auto& member : reply->member_info.value_or(std::vector<Clan::MemberInfoData>{})) {
        if (cards.size() == MaxCards) break;
        // Skipping repeats before the card is built keeps ranks dense: ids a, a, b get ranks 1 and
        // 2.
        if (!seen.insert(member.member_id).second) continue;
        auto card = MemberCardOf(member.member_id, static_cast<int32_t>(cards.size()) + 1);
        card->name = member.name;
        card->avatar = member.avatar;
        card->levelCount = member.lv;
        card->userTag = member.user_tag;
        card->isLeader = member.is_mg;
        card->weeklyHelpCount = member.help_count;
        card->isOnline = member.is_online;
        cards.push_back(card);
    }
    Show(cards);
}

}  // namespace ClanScroll
