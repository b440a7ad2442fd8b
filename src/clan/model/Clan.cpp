/*
 * Applies login, join, quit and kick results to the clan model and answers questions about members
 * and gifts from it. Login replaces the status and sets the server clock, which TickTime then
 * moves forward; the gift checks need both. When the member list contains the player, me points to
 * the same object as the entry in members, so a change through one is seen through the other. The
 * level and help totals in clanInfo are sums over members and have to be recomputed after the list
 * or its values change.
 */
#include "clan/model/Clan.h"

#include <algorithm>

#include "clan/chat/Chat.h"
#include "ui/tags/UserTag.h"
#include "clan/net/ClanClient.h"

namespace Clan {

Clan::Clan(std::shared_ptr<ClanInfo> info, ClanClient* client) : broadcast(*this), clanInfo(std::move(info)) {
    // The other methods use clanInfo without a null check, so a missing one is replaced by an
    // empty object here.
    if (!clanInfo) clanInfo = std::make_shared<ClanInfo>();
    // The handlers registered here keep a reference to this object, so it must stay in place for
    // as long as the client can call them.
    if (client) broadcast.InitBroadcasts(*client);
}

void Clan::ClearChat(bool clearStorage) {
    if (auto c = chat.lock()) c->ClearHistorys(clearStorage);
}

void Clan::ProcessLoginResult(const Proto::UserLoginResp& resp, int localLv) {
    const bool noClan = resp.team_id.empty();
    if (noClan) {
        CreateMeShot(resp.member_id);
        me->UpdateLocalInfo(resp.member_name, resp.avatar, localLv, resp.user_tag);
    } else {
        clanInfo = std::make_shared<ClanInfo>(resp.team_id, resp.team_name, resp.badge,
                                              resp.member_list ? static_cast<int>(resp.member_list->size()) : 0);
        // Members come after the clan id is set and before the totals, because the totals are
        // skipped without a clan id and are summed from the members.
        UpdateClanMembers(resp.member_list, resp.member_id);
        UpdateLocalClanInfoStatistic();
    }
    // The reply counts milliseconds and the model seconds: 5500 becomes 5.5.
    curTs = static_cast<double>(resp.cur_ts) / 1000.0;
    status = std::make_shared<ClanStatus>(resp.tips, resp.joined_team_count, resp.energy_request_cd,
                                          resp.team_max_member, resp.join_team_ts);
    // The kick check reads the status from this reply, so it has to follow the assignment above.
    if (noClan || status->IsBeKicked()) ClearChat(true);
    UpdateEnergyMetaDatas(resp.energy_list);
}

void Clan::ProcessJoinClan(const Proto::ClanJoinApplyResp& resp) {
    clanInfo->MergeFrom(resp);
    UpdateClanMembers(resp.member_list, resp.member_id);
    UpdateLocalClanInfoStatistic();
    // IsClanGiftCanClaim compares gifts with this time, so it has to move to the new clan's join.
    if (status) status->joinTeamTS = resp.join_team_ts;
    if (auto c = chat.lock()) {
        // Cleared before the reply's history is added, so that messages from before the join don't
        // mix with it.
        c->ClearHistorys(false);
        c->AddChatHistorys(resp.chat_history);
        c->MergeOther(resp.energy_request_history, resp.event_history, std::nullopt, std::nullopt);
    }
}

void Clan::ProcessMemberKickout(const std::string& memberId) {
    // The player's own id means the whole clan is lost, chat included; any other id just leaves
    // the list.
    if (IsMe(memberId)) {
        ResetClanAfterQuit();
        ClearChat(true);
    } else {
        RemoveMember(memberId);
    }
}

void Clan::ResetClanAfterQuit() {
    // The me object is kept and only its clan data is reset, since the player still exists without
    // a clan.
    if (me) me->ResetClanData();
    clanInfo->Reset();
    members.clear();
}

void Clan::Clear() {
    if (me) me->Reset();
    clanInfo->Reset();
    if (status) status->Reset();
    members.clear();
    energyMetaDatas.clear();
}

void Clan::OnNetwork(bool connect) {
    // Losing the connection empties the model; connecting restores nothing by itself, that takes a
    // new login result.
    if (!connect) Clear();
}

std::shared_ptr<ClanMember> Clan::GetMember(const std::string& memberId) const {
    // Searches from the back, so of two entries with the same id the later one in the list is
    // returned.
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if ((*it)->id == memberId) return *it;
    return nullptr;
}

void Clan::RemoveMember(const std::string& memberId) {
    const auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m->id == memberId; });
    if (it == members.end()) return;
    members.erase(it);
    UpdateLocalClanInfoStatistic();
}

void Clan::UpdateClanMembers(const List<MemberInfoData>& membersInfoData, const std::string& meMemberId) {
    // The old list is dropped before the null check, so a missing list leaves the clan without
    // members.
    members.clear();
    if (!membersInfoData) return;
    for (const auto& data : *membersInfoData) {
        auto member = std::make_shared<ClanMember>(data.member_id);
        member->MergeFrom(data);
        // If no record has this id, me keeps its earlier object.
        if (member->id == meMemberId) me = member;
        members.push_back(member);
    }
}

void Clan::CreateMeShot(const std::string& memberId) {
    if (!me) me = std::make_shared<ClanMember>(memberId);
}

void Clan::SortMembers() {
    // Highest level first; members with equal levels keep their order, so repeated sorting doesn't
    // shuffle them.
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a->levels > b->levels; });
}

void Clan::UpdateLocalClanInfoStatistic() {
    if (!IsClanMember()) return;
    int levels = 0, helps = 0;
    for (const auto& m : members) {
        levels += m->levels;
        helps += m->helpCount;
    }
    clanInfo->UpdateLocalStatistic(levels, helps);
}

int Clan::GetOnlineMemberCount() const {
    return static_cast<int>(std::count_if(members.begin(), members.end(), [](const auto& m) { return m->isOnline; }));
}

std::shared_ptr<ClanMember> Clan::GetFirstClanMember(bool excludeMe) const {
    // Falls back to me, which may be null, when too few members exist. With excludeMe and the
    // player in first place, the second member is returned.
    if (members.size() < (excludeMe ? 2u : 1u)) return me;
    if (excludeMe && me && members[0]->id == me->id) return members[1];
    return members[0];
}

void Clan::DisableAllMembersPassTag() {
    if (!IsClanMember()) return;
    for (auto& m : members) m->userTag = UserTag::RemovePassUserTag(m->userTag);
}

void Clan::UpdateEnergyMetaDatas(const List<std::shared_ptr<EnergyMetaData>>& list) {
    // No list means no change, while an empty list removes all entries. Otherwise the new list
    // replaces the old one, oldest first.
    if (!list) return;
    energyMetaDatas = *list;
    std::stable_sort(energyMetaDatas.begin(), energyMetaDatas.end(),
                     [](const auto& a, const auto& b) { return a->created_ts < b->created_ts; });
}

void Clan::TickTime(float realTimeSinceStart) {
    // Zero means no server time is known yet. The first call after that only stores a starting
    // point. With curTs 1000 and a start of 10, a call with 12.5 gives 1002.5; a following call
    // with 11 changes nothing, so the clock does not run backwards here.
    if (curTs == 0) return;
    if (lastSyncRealTimeSinceStart == 0) {
        lastSyncRealTimeSinceStart = realTimeSinceStart;
        return;
    }
    const float delta = realTimeSinceStart - lastSyncRealTimeSinceStart;
    if (delta > 0) {
        curTs += delta;
        lastSyncRealTimeSinceStart = realTimeSinceStart;
    }
}

// A time stamp ahead of the server clock gives 0 rather than a negative age.
double Clan::GetElapsedSeconds(double timeStamp) const { return std::max(0.0, curTs - timeStamp); }

bool Clan::IsClanGiftCanClaim(const std::shared_ptr<MsgClanGiftData>& data) const {
    if (!data || data->is_claimed || !status) return false;
    // Gifts sent before the player joined this clan can't be claimed.
    if (data->ts < status->joinTeamTS) return false;
    // The expiry is in milliseconds and its last second still counts: 5000 can be claimed at
    // second 5 and is expired at second 6.
    return CurServerTimeStamp() <= data->expired_ts / 1000;
}

bool Clan::IsClanGiftExpired(const std::shared_ptr<MsgClanGiftData>& data) const {
    return data && CurServerTimeStamp() > data->expired_ts / 1000;
}

void Clan::TrimInvalidClanGift(List<std::shared_ptr<MsgClanGiftData>>& giftDatas) const {
    if (!giftDatas) return;
    auto& list = *giftDatas;
    for (std::size_t i = 0; i < list.size();) {
        // After this, is_claimed also covers gifts that can't be claimed for another reason. A
        // gift once marked stays marked, because the check refuses claimed ones. Entries must not
        // be null.
        list[i]->is_claimed = !IsClanGiftCanClaim(list[i]);
        // After an erase the next gift sits at the same index, so i moves on only when nothing was
        // removed.
        if (IsClanGiftExpired(list[i]))
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

}  // namespace Clan
