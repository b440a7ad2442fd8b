/*
 * Runs the clan requests of the client: a call is checked locally, packed into a protocol record
 * and sent, and an ok reply is applied to the local clan and chat model before the caller's
 * callback sees it. A request refused locally reports its error through the callback at once, with
 * nothing sent. The login flag, clan, chat and client are shared through ClanGlobal, so Login has
 * to succeed before the other requests get past their first check. Membership and leadership are
 * judged from the local model, which the reply steps therefore have to keep up to date.
 */
#include "clan/ClanAPI.h"

#include <algorithm>

#include "clan/chat/Chat.h"
#include "clan/model/Clan.h"
#include "clan/proto/ClanActions.h"
#include "clan/proto/ErrorCode.h"

namespace Clan {

namespace {

using Callback = ClanAPI::Callback;

bool IsMember() {
    auto clan = ClanGlobal::GetClan();
    return clan && clan->IsClanMember();
}

bool IsLeader() {
    auto clan = ClanGlobal::GetClan();
    return clan && clan->Me() && clan->Me()->IsLeader();
}

// On false the callback has already been given the error, so the caller just returns; a second
// report would call it twice.
bool CheckMember(const Callback& callback) {
    if (IsMember()) return true;
    ClanAPI::CallbackError(callback, ErrorCode::EcUserWasNotMember, "user was not a member of clan.");
    return false;
}

bool CheckLeader(const Callback& callback, const char* refusal) {
    if (IsLeader()) return true;
    ClanAPI::CallbackError(callback, ErrorCode::EcUserPermissionDenied, refusal);
    return false;
}

// Sends the request; on an ok reply runs the model step, then always the caller's callback.
void Send(const std::shared_ptr<Proto::Object>& record, Callback callback,
          std::function<void(const std::shared_ptr<Proto::Response>&)> onOk = nullptr) {
    Proto::SendRequest(record, [callback, onOk](ResponseEvent& event) {
        // The model changes first, so a callback that reads the clan or chat finds the new state.
        // Requests that change nothing locally pass no onOk.
        if (event.IsOk() && onOk) onOk(event.Response);
        if (callback) callback(event);
    });
}

template <typename T>
std::shared_ptr<T> Make(ActionType type) {
    return ClanActions::CreateProto<T>(type);
}

}  // namespace

// Runs the callback directly, before the refused call returns, so callers must be ready for an
// answer inside their own call. Without a callback the error is dropped.
void ClanAPI::CallbackError(const Callback& callback, int32_t code, const std::string& reason) {
    if (!callback) return;
    ResponseEvent event(code, reason);
    callback(event);
}

bool ClanAPI::CheckUserLoginStatus(const Callback& callback) {
    if (ClanGlobal::IsUserLogin) return true;
    CallbackError(callback, ErrorCode::EcUserInvalid, "user is not login before.");
    return false;
}

void ClanAPI::Login(const std::shared_ptr<Proto::UserLogin>& record, Callback callback) {
    // A repeated login is answered with the ok code and sends nothing, so the histories are not
    // loaded twice.
    if (ClanGlobal::IsUserLogin) return CallbackError(callback, ErrorCode::EcOk, "user has login before, nothing to do.");
    if (!record) return CallbackError(callback, ErrorCode::EcParamsInvalid, "clan login param is invalid.");
    const int level = record->lv;
    Send(record, std::move(callback), [level](const std::shared_ptr<Proto::Response>& reply) {
        auto resp = std::dynamic_pointer_cast<Proto::UserLoginResp>(reply);
        auto clan = ClanGlobal::GetClan();
        auto chat = ClanGlobal::GetChat();
        // If a part is missing, none of the reply is applied and the login flag stays false.
        if (!resp || !clan || !chat) return;
        clan->ProcessLoginResult(*resp, level);
        clan->TrimInvalidClanGift(resp->iapbox_history);
        chat->AddChatHistorys(resp->chat_history);
        // The old entries go before the reply's lists are merged, so that what an earlier login
        // left does not mix with them.
        chat->ClearOtherHistorys();
        chat->MergeOther(resp->energy_request_history, resp->event_history, resp->request_team_history,
                         resp->iapbox_history);
        // Set last, when the model is filled, as the flag opens the other requests.
        ClanGlobal::IsUserLogin = true;
    });
}

// A silent logout just sends the request and leaves the flag and the model alone. Otherwise the
// flag falls at once, so further requests are refused while the reply is on its way.
void ClanAPI::Logout(bool silent, Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    auto record = Make<Proto::UserLogout>(ActionType::Req_UserLogout);
    if (silent) return Send(record, std::move(callback));
    ClanGlobal::IsUserLogin = false;
    // Sent without the Send helper, which runs its model step on ok replies alone: here clan and
    // chat are emptied even when the reply is an error.
    Proto::SendRequest(record, [callback](ResponseEvent& event) {
        if (auto clan = ClanGlobal::GetClan()) clan->Clear();
        if (auto chat = ClanGlobal::GetChat()) chat->ClearHistorys(true);
        if (callback) callback(event);
    });
}

void ClanAPI::SetUserName(const std::string& name, Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    auto record = Make<Proto::UserSetName>(ActionType::Req_UserSetName);
    record->name = name;
    Send(record, std::move(callback));
}

void ClanAPI::CreateClan(const std::shared_ptr<Proto::ClanCreate>& record, int ownLevel, Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    if (IsMember()) return CallbackError(callback, ErrorCode::EcUserWasMember, "user was a member of clan.");
    // The reply supplies the ids and the record sent supplies the rest, so the record is kept
    // until the answer comes.
    Send(record, std::move(callback), [record, ownLevel](const std::shared_ptr<Proto::Response>& reply) {
        auto resp = std::dynamic_pointer_cast<Proto::ClanCreateResp>(reply);
        auto clan = ClanGlobal::GetClan();
        if (!resp || !clan) return;
        clan->SetClanId(resp->team_id);
        clan->GetClanInfo()->UpdateLocalInfo(*record, ownLevel);
        // Sets up the local member that Me() returns, so it has to come before the title is set
        // and the member is added.
        clan->CreateMeShot(resp->member_id);
        clan->Me()->title = ClanMemberTitle::Leader;
        clan->AddMember(clan->Me());
    });
}

// Fills a record and leaves the checks to the other overload.
void ClanAPI::CreateClan(const std::string& name, const std::string& description, int badgeIndex, int lowestLevel,
                         bool isOpen, int ownLevel, Callback callback) {
    auto record = Make<Proto::ClanCreate>(ActionType::Req_ClanCreate);
    record->name = name;
    record->des = description;
    record->badge = badgeIndex;
    record->min_lv = lowestLevel;
    record->isopen = isOpen;
    CreateClan(record, ownLevel, std::move(callback));
}

void ClanAPI::JoinClan(const std::string& clanId, Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    if (IsMember()) return CallbackError(callback, ErrorCode::EcUserWasMember, "user was a member of clan.");
    if (clanId.empty()) return CallbackError(callback, ErrorCode::EcParamsInvalid, "clan team id invalid.");
    auto record = Make<Proto::ClanJoinApply>(ActionType::Req_ClanJoinApply);
    record->team_id = clanId;
    Send(record, std::move(callback), [](const std::shared_ptr<Proto::Response>& reply) {
        auto resp = std::dynamic_pointer_cast<Proto::ClanJoinApplyResp>(reply);
        auto clan = ClanGlobal::GetClan();
        // While the application is waiting the model stays without a clan. The callback gets an ok
        // event in both cases, so the caller has to look at is_waiting to tell them apart.
        if (resp && clan && !resp->is_waiting) clan->ProcessJoinClan(*resp);
    });
}

void ClanAPI::QuitClan(Callback callback) {
    // The checks stop at the first refusal, so the callback gets one error at most.
    if (!CheckUserLoginStatus(callback) || !CheckMember(callback)) return;
    Send(Make<Proto::ClanQuit>(ActionType::Req_ClanQuit), std::move(callback), [](const auto&) {
        if (auto clan = ClanGlobal::GetClan()) clan->ResetClanAfterQuit();
        if (auto chat = ClanGlobal::GetChat()) chat->ClearHistorys(true);
    });
}

void ClanAPI::GetInfo(const std::string& clanId, Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    if (clanId.empty()) return CallbackError(callback, ErrorCode::EcParamsInvalid, "clan team id invalid.");
    auto record = Make<Proto::ClanGetInfo>(ActionType::Req_ClanGetInfo);
    record->team_id = clanId;
    Send(record, std::move(callback), [](const std::shared_ptr<Proto::Response>& reply) {
        auto resp = std::dynamic_pointer_cast<Proto::ClanGetInfoResp>(reply);
        auto clan = ClanGlobal::GetClan();
        // Just the player's own clan is written to the model; the details of another one reach the
        // caller through the callback alone.
        if (!resp || !clan || !resp->team_info || resp->team_info->team_id != clan->CurClanId()) return;
        clan->GetClanInfo()->MergeFrom(*resp->team_info);
        clan->UpdateClanMembers(resp->member_info, clan->Me() ? clan->Me()->id : std::string());
    });
}

void ClanAPI::Search(const std::string& word, int start, int end, Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    if (word.empty()) return CallbackError(callback, ErrorCode::EcParamsInvalid, "clan search world is invalid.");
    auto record = Make<Proto::ClanSearch>(ActionType::Req_ClanSearch);
    record->search_word = word;
    // A negative start becomes 0 and an end before the start is raised to it; an empty range then
    // becomes five long. So -3 to 0 turns into 0 to 5, 10 to 4 into 10 to 15, and 0 to 20 stays.
    record->start = std::max(0, start);
    record->end = std::max(record->start, end);
    if (record->end == record->start) record->end = record->start + 5;
    Send(record, std::move(callback));
}

void ClanAPI::GetRecommedList(Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    Send(Make<Proto::ClanGetRecommendList>(ActionType::Req_ClanGetRecommendList), std::move(callback));
}

void ClanAPI::ApplyEditInfo(const std::string& description, int badgeIndex, bool isOpen, int lowestLevel,
                            Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    if (badgeIndex < 0 || lowestLevel < 0)
        return CallbackError(callback, ErrorCode::EcParamsInvalid, "there are invalid some parameters.");
    auto record = Make<Proto::ClanEditInfoApply>(ActionType::Req_ClanEditInfoApply);
    record->des = description;
    record->min_lv = lowestLevel;
    record->badge = badgeIndex;
    record->isopen = isOpen;
    auto clan = ClanGlobal::GetClan();
    // Worked out before sending, because the reply step overwrites the local setting. It is true
    // just for a clan that was closed and is now opened, not for one that was open already.
    const bool turnsOpen = isOpen && clan && !clan->GetClanInfo()->isOpenJoin;
    Send(record, std::move(callback), [record, turnsOpen](const auto&) {
        if (auto c = ClanGlobal::GetClan()) c->GetClanInfo()->UpdateLocalInfo(*record);
        if (!turnsOpen) return;
        if (auto chat = ClanGlobal::GetChat()) {
            chat->ClearLeaderOnlyHistorys();
            if (chat->OnMsgUpdate) chat->OnMsgUpdate();
        }
    });
}

void ClanAPI::ApproveJoinApply(const std::string& applicationId, bool accept, Callback callback) {
    if (!CheckUserLoginStatus(callback) || !CheckMember(callback) ||
        !CheckLeader(callback, "user don't have permission to approve join apply."))
        return;
    auto record = Make<Proto::ClanJoinApproved>(ActionType::Req_ClanJoinApproved);
    record->request_id = applicationId;
    record->answer = accept;
    Send(record, std::move(callback));
}

void ClanAPI::KickMember(const std::string& memberId, Callback callback) {
    if (!CheckUserLoginStatus(callback) || !CheckMember(callback) ||
        !CheckLeader(callback, "user don't have permission to kick member."))
        return;
    // The clan can be used without a null test because CheckMember has just passed, and it fails
    // when there is no clan. An unknown member is refused without asking the server.
    if (!ClanGlobal::GetClan()->HasMember(memberId))
        return CallbackError(callback, ErrorCode::EcParamsInvalid, "could not found the member to kick.");
    auto record = Make<Proto::ClanKickMember>(ActionType::Req_ClanKickMember);
    record->member_id = memberId;
    Send(record, std::move(callback), [memberId](const auto&) {
        if (auto clan = ClanGlobal::GetClan()) clan->RemoveMember(memberId);
    });
}

void ClanAPI::PromoteMember(const std::string& memberId, Callback callback) {
    if (!CheckUserLoginStatus(callback) || !CheckMember(callback) ||
        !CheckLeader(callback, "user don't have permission to transfer leader."))
        return;
    if (!ClanGlobal::GetClan()->HasMember(memberId))
        return CallbackError(callback, ErrorCode::EcParamsInvalid, "could not found the member to transfer leader.");
    auto record = Make<Proto::ClanPromoteMember>(ActionType::Req_ClanPromoteMember);
    record->change_member_id = memberId;
    Send(record, std::move(callback), [](const auto&) {
        if (auto chat = ClanGlobal::GetChat()) {
            // The player stops being leader with this reply, so the leader's entries go and the
            // listener, if one is set, is told.
            chat->ClearLeaderOnlyHistorys();
            if (chat->OnMsgUpdate) chat->OnMsgUpdate();
        }
        // Lowers the player's own standing in the local model, which CheckLeader reads before
        // later requests.
        if (auto clan = ClanGlobal::GetClan(); clan && clan->Me()) clan->Me()->Demote();
    });
}

void ClanAPI::UpdateMemberInfo(const UploadMemberInfoParams& v, Callback callback) {
    UploadMemberInfo(v.userId, v.avatar, v.name, v.level, v.grade, v.userTag, std::move(callback));
}

void ClanAPI::UploadMemberInfo(const std::string& userId, const std::string& avatar, const std::string& name,
                               int level, int grade, int userTag, Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    auto record = Make<Proto::ClanUploadMemberInfo>(ActionType::Req_ClanUploadMemberInfo);
    record->user_id = userId;
    record->avatar = avatar;
    record->member_name = name;
    record->lv = level;
    record->grade = grade;
    record->user_tag = userTag;
    // The local record changes before the request goes out and stays changed even if it fails. The
    // statistics are worked out after the member's new values are in. The grade goes to the server
    // alone.
    if (auto clan = ClanGlobal::GetClan()) {
        if (clan->Me()) clan->Me()->UpdateLocalInfo(name, avatar, level, userTag);
        clan->UpdateLocalClanInfoStatistic();
    }
    Send(record, std::move(callback));
}

void ClanAPI::CheckClanGift(Callback callback) {
    if (!CheckUserLoginStatus(callback) || !CheckMember(callback)) return;
    Send(Make<Proto::CheckClanGift>(ActionType::Req_CheckClanGift), std::move(callback));
}

void ClanAPI::ClaimClanGift(const std::string& giftId, Callback callback) {
    if (!CheckUserLoginStatus(callback) || !CheckMember(callback)) return;
    auto record = Make<Proto::ClaimClanGift>(ActionType::Req_ClaimClanGift);
    record->box_id = giftId;
    Send(record, std::move(callback), [giftId](const auto&) {
        // Marked after the server accepts, so a failed claim leaves the gift open; a gift not
        // found in the history is passed over.
        if (auto chat = ClanGlobal::GetChat())
            if (auto gift = chat->FindClanGiftHistory(giftId)) gift->is_claimed = true;
    });
}

void ClanAPI::SendEnergyClaim(const std::string& userId, const std::vector<std::string>& energyIds) {
    // There is no callback to report to, so a missing login or user id ends the call silently, and
    // no reply is awaited.
    if (!ClanGlobal::IsUserLogin || userId.empty()) return;
    auto record = Make<Proto::SendEnergyClaimMsg>(ActionType::Send_EnergyClaim);
    record->user_id = userId;
    record->energy_list = energyIds;
    Proto::SendMsg(record);
}

void ClanAPI::SendEnergyRequest(Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    Send(Make<Proto::RequestEnergy>(ActionType::Req_EnergyRequest), std::move(callback));
}

void ClanAPI::GetClanRanking(Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    Send(Make<Proto::GetClanRanking>(ActionType::Req_GetClanRanking), std::move(callback));
}

void ClanAPI::GetSocialFriendsRanking(const std::shared_ptr<Proto::GetSocialFriendsRanking>& record, Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    // The social type is checked before the friends, so with both missing the first error is the
    // one reported. A friend list that is unset is refused like an empty one.
    if (!record || record->social_type.empty())
        return CallbackError(callback, ErrorCode::EcParamsInvalid, "the param social type is invalid.");
    if (!record->friends || record->friends->empty())
        return CallbackError(callback, ErrorCode::EcParamsInvalid, "the param social friends is invalid.");
    Send(record, std::move(callback));
}

void ClanAPI::GetSocialFriendsRanking(const std::string& networkKind, const std::vector<std::string>& friendIds,
                                      Callback callback) {
    auto record = Make<Proto::GetSocialFriendsRanking>(ActionType::Req_GetSocialFriendsRanking);
    record->social_type = networkKind;
    record->friends = friendIds;
    GetSocialFriendsRanking(record, std::move(callback));
}

void ClanAPI::GetWorldPlayerRanking(Callback callback) {
    if (!CheckUserLoginStatus(callback)) return;
    Send(Make<Proto::GetWorldPlayerRanking>(ActionType::Req_GetWorldPlayerRanking), std::move(callback));
}

namespace Proto {

void SendRequest(const std::shared_ptr<Object>& record, std::function<void(ResponseEvent&)> callback) {
    if (auto* client = ClanGlobal::GetClanClient()) client->SendRequest(record, std::move(callback));
}

// The one-way counterpart of SendRequest: no callback goes along, so the sender learns nothing of
// the outcome.
void SendMsg(const std::shared_ptr<Object>& record) {
    if (auto* client = ClanGlobal::GetClanClient()) client->SendMessage(record);
}

}  // namespace Proto
}  // namespace Clan
