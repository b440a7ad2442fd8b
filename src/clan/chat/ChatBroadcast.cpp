/*
 * Turns each chat broadcast from the server into a change of the Chat list followed by a callback.
 * InitBroadcasts registers one handler per action type; the client calls it with a generic record,
 * Register casts that to the expected type, and the handler builds or updates a message. The list
 * is changed before the callback fires, so a listener that reads the history finds the change
 * there.
 */
#include "clan/chat/Chat.h"

#include "clan/model/Clan.h"
#include "ui/tags/UserTag.h"
#include "clan/net/ClanClient.h"

namespace Clan {

namespace {
// A record of another type fails the cast and is dropped. The handler keeps a copy of apply, and
// with it a reference to the Chat, so the Chat must outlive the client's use of it.
template <typename T, typename F>
void Register(ClanClient& client, ActionType type, F apply) {
    client.SetBstHandler(type, [apply](const std::shared_ptr<Proto::Object>& record) {
        if (auto bst = std::dynamic_pointer_cast<T>(record)) apply(*bst);
    });
}

void Raise(const ChatEvent& event, const std::shared_ptr<MsgBase>& msg) {
    if (event) event(msg);
}
}  // namespace

void ChatBroadcast::InitBroadcasts(ClanClient& client) {
    Chat& c = chat;
    Register<Proto::MsgChatBst>(client, ActionType::BST_MsgChat, [&c](const auto& bst) {
        auto msg = MsgChatData::CreateFrom(bst);
        c.AddHistory(msg);
        Raise(c.OnMsg, msg);
    });
    Register<Proto::MsgEnergyRequestBst>(client, ActionType::BST_MsgEnergyRequest, [&c](const auto& bst) {
        // The member's earlier request is removed first, so a repeated request replaces it instead
        // of showing twice.
        c.ClearEnergyRequestForMember(bst.from_id);
        auto msg = MsgEnergyRequestData::CreateFrom(bst);
        c.AddHistory(msg);
        if (c.OnNewHelpRequest) c.OnNewHelpRequest(bst.from_id);
        Raise(c.OnMsgEnergyRequest, msg);
    });
    Register<Proto::MsgEnergyHelpBst>(client, ActionType::BST_MsgEnergyHelp, [&c](const auto& bst) {
        auto request = c.FindEnergyRequestHistory(bst.from_id);
        // Help for a request that is not in the list is ignored. Otherwise the record is updated
        // in place, so holders of the same pointer see the new state.
        if (!request) return;
        request->MergeFrom(bst);
        Raise(c.OnMsgEnergyHelp, request);
    });
    Register<Proto::MsgClanJoinApplyBst>(client, ActionType::BST_MsgClanJoinApply, [&c](const auto& bst) {
        auto msg = MsgClanJoinApplyData::CreateFrom(bst);
        c.AddHistory(msg);
        Raise(c.OnMsgJoinApply, msg);
    });
    Register<Proto::MemberJoinBst>(client, ActionType::BST_MemberJoin, [&c](const auto& bst) {
        auto model = c.clan.lock();
        // The user's own join adds no entry and raises no event.
        if (model && model->IsMe(bst.member_id)) return;
        auto msg = MsgMemberEventData::CreateFrom(bst);
        c.AddHistory(msg);
        Raise(c.OnMemberJoin, msg);
    });
    Register<Proto::MemberQuitBst>(client, ActionType::BST_MemberQuit, [&c](const auto& bst) {
        auto msg = MsgMemberEventData::CreateFrom(bst);
        c.AddHistory(msg);
        // A departed member's open request goes too. In that case the general update is raised in
        // place of the quit event.
        if (c.ClearEnergyRequestForMember(bst.member_id))
            c.RaiseUpdate();
        else
            Raise(c.OnMemberQuit, msg);
    });
    Register<Proto::MemberKickoutBst>(client, ActionType::BST_MemberKickout, [&c](const auto& bst) {
        auto msg = MsgMemberEventData::CreateFrom(bst);
        c.AddHistory(msg);
        if (c.ClearEnergyRequestForMember(bst.member_id))
            c.RaiseUpdate();
        else
            Raise(c.OnMemberKickout, msg);
    });
    Register<Proto::LeaderChangeBst>(client, ActionType::BST_LeaderChange, [&c](const auto& bst) {
        auto msg = MsgMemberEventData::CreateFrom(bst);
        c.AddHistory(msg);
        Raise(c.OnLeaderChange, msg);
    });
    Register<Proto::BePromoteToLeaderPushBst>(client, ActionType::BST_BePromoteToLeader, [&c](const auto& bst) {
        // Brings in the join applications sent with a promotion; the update is raised only when
        // the broadcast carries that list.
        if (c.MergeOther(std::nullopt, std::nullopt, bst.request_team_history, std::nullopt)) c.RaiseUpdate();
    });
    Register<Proto::MsgClanGiftBst>(client, ActionType::BST_MsgNewClanGift, [&c](const auto& bst) {
        auto msg = MsgClanGiftData::CreateFrom(bst);
        auto model = c.clan.lock();
        // With no clan model left, the gift is marked as claimed and so is not offered.
        msg->is_claimed = !(model && model->IsClanGiftCanClaim(msg));
        c.AddHistory(msg);
        if (model)
            if (auto sender = model->GetMember(bst.from_id)) sender->userTag = UserTag::AddPassUserTag(sender->userTag);
        Raise(c.OnMsgNewClanGift, msg);
    });
}

}  // namespace Clan
