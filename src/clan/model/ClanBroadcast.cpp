/*
 * Connects the server's pushed records to the clan model. InitBroadcasts registers one handler per
 * action type; each first changes the model and then raises the matching event, so listeners see
 * the new state. The event is raised even when the record named an unknown member and changed
 * nothing. Handlers reach the model by reference and run whenever the client delivers a record.
 */
#include "clan/model/Clan.h"

#include "clan/net/ClanClient.h"

namespace Clan {

namespace {
// Registers a handler that receives the record as its own class.
template <typename T, typename F>
void Register(ClanClient& client, ActionType type, F apply) {
    client.SetBstHandler(type, [apply](const std::shared_ptr<Proto::Object>& record) {
        // A record of a class other than T is dropped without a model change or an event.
        if (auto bst = std::dynamic_pointer_cast<T>(record)) apply(bst);
    });
}

template <typename T>
void Raise(const BstEvent<T>& event, const std::shared_ptr<T>& bst) {
    // An event nobody has set is an empty function, and calling it would throw.
    if (event) event(bst);
}
}  // namespace

void ClanBroadcast::InitBroadcasts(ClanClient& client) {
    Clan& c = clan;
    Register<Proto::UserLoginBst>(client, ActionType::BST_UserLogin, [&c](const auto& bst) {
        if (auto m = c.GetMember(bst->member_id)) m->MergeFrom(*bst);
        Raise(c.OnUserLogin, bst);
    });
    Register<Proto::UserLogoutBst>(client, ActionType::BST_UserLogout, [&c](const auto& bst) {
        if (auto m = c.GetMember(bst->member_id)) m->MergeFrom(*bst);
        Raise(c.OnUserLogout, bst);
    });
    Register<Proto::ClanInfoBst>(client, ActionType::BST_ClanInfo, [&c](const auto& bst) {
        c.clanInfo->MergeFrom(*bst);
        Raise(c.OnClanInfoUpdate, bst);
    });
    Register<Proto::MemberJoinBst>(client, ActionType::BST_MemberJoin, [&c](const auto& bst) {
        // A repeated join for a known member adds no second entry, but the event is still raised.
        if (!c.HasMember(bst->member_id)) {
            auto member = std::make_shared<ClanMember>(bst->member_id);
            member->MergeFrom(*bst);
            c.members.push_back(member);
            // The new member goes in at the end, so the list is sorted again to keep the highest
            // levels first.
            c.SortMembers();
            c.clanInfo->IsInfoDirty = true;
            c.UpdateLocalClanInfoStatistic();
        }
        Raise(c.OnMemberJoin, bst);
    });
    Register<Proto::MemberQuitBst>(client, ActionType::BST_MemberQuit, [&c](const auto& bst) {
        // The member leaves first, which also updates the totals. Then the successor is promoted,
        // if the record names a member who isn't leader already.
        c.RemoveMember(bst->member_id);
        if (auto leader = c.GetMember(bst->new_mg_member_id); leader && !leader->IsLeader()) leader->Promote();
        c.clanInfo->IsInfoDirty = true;
        Raise(c.OnMemberQuit, bst);
    });
    Register<Proto::MemberKickoutBst>(client, ActionType::BST_MemberKickout, [&c](const auto& bst) {
        c.ProcessMemberKickout(bst->member_id);
        // Set after the kick is processed, because a kick of the player resets clanInfo and could
        // otherwise undo the flag.
        c.clanInfo->IsInfoDirty = true;
        Raise(c.OnMemberKickout, bst);
    });
    Register<Proto::MemberInfoChangeBst>(client, ActionType::BST_MemberInfoChange, [&c](const auto& bst) {
        if (auto m = c.GetMember(bst->member_id)) m->MergeFrom(*bst);
        c.clanInfo->IsInfoDirty = true;
        // Order and totals both depend on the members' values, so they are redone after the merge.
        c.SortMembers();
        c.UpdateLocalClanInfoStatistic();
        Raise(c.OnMemberInfoChange, bst);
    });
    Register<Proto::LeaderChangeBst>(client, ActionType::BST_LeaderChange, [&c](const auto& bst) {
        // The old leader is demoted before the new one is promoted, so if both ids name the same
        // member, that member ends up as leader. The checks skip members who already have the
        // right role.
        if (auto old = c.GetMember(bst->member_id); old && old->IsLeader()) old->Demote();
        if (auto leader = c.GetMember(bst->new_mg_member_id); leader && !leader->IsLeader()) leader->Promote();
        Raise(c.OnLeaderChange, bst);
    });
    Register<Proto::ClanJoinApplyResp>(client, ActionType::BST_JoinApplyAccepted, [&c](const auto& bst) {
        // An accepted application brings the same record as a direct join reply, so both take the
        // same path.
        c.ProcessJoinClan(*bst);
        Raise(c.OnJoinApplyAccepted, bst);
    });
    Register<Proto::BeKickoutPushBst>(client, ActionType::BST_BeKickoutPush, [&c](const auto& bst) {
        // This push concerns the player, so the own id is passed on, which selects the branch that
        // resets the clan and clears the chat.
        c.ProcessMemberKickout(c.me ? c.me->id : std::string());
        Raise(c.OnBeKickout, bst);
    });
    Register<Proto::EnergyListBst>(client, ActionType::BST_EnergyListPush, [&c](const auto& bst) {
        // A record without a list keeps the current entries, yet the event is still raised.
        c.UpdateEnergyMetaDatas(bst->energy_list);
        Raise(c.OnEnergyListUpdate, bst);
    });
}

}  // namespace Clan
