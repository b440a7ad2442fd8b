/*
 * Holds the table that ties an action string to its type and record factory, and answers lookups
 * from three maps built out of it. Init fills the string map from the table, inverts it into the
 * type map, and derives the reply-to-request pairs from the numbering. For incoming text,
 * DecodeResp hands the parser the factory of the type; for outgoing records, CreateProto runs the
 * factory and stamps the action string. Until Init has run the maps are empty, so lookups find
 * nothing and the CreateProto defined here throws.
 */
#include "clan/proto/ClanActions.h"

#include <vector>

namespace Clan {

bool ClanActions::isInit = false;
// The 69 is a bucket count, not a size. It leaves room for the 62 rows at the default load factor,
// so filling the maps causes no rehash.
std::unordered_map<std::string, ClanActions::ActionProto> ClanActions::actionsMap(69);
std::unordered_map<ActionType, std::string, ActionTypeComparer, ActionTypeComparer> ClanActions::actionTypeStrMap(69);
// Keyed by the reply and holding the request; Init puts 21 pairs here, the heartbeat and the
// twenty request bands' values.
std::unordered_map<ActionType, ActionType, ActionTypeComparer, ActionTypeComparer> ClanActions::responseMap(69);

namespace {

// Returns a factory rather than a record, so a fresh object is made on each call and records never
// share state. The explicit conversion to the base pointer gives the lambdas of different classes
// one return type.
template <typename T>
ProtoType TypeOf() {
    return [] { return std::shared_ptr<Proto::Object>(std::make_shared<T>()); };
}

// One catalogue line. The action pointer refers to a string literal, so it stays valid for the
// whole run.
struct Row {
    const char* action;
    ActionType type;
    ProtoType proto;
};

using A = ActionType;
namespace P = Proto;

// A new action needs a row here as well as an enum value, and CatalogueSize in the header counts
// these rows. Strings and types must both be unique: a repeated string would overwrite the earlier
// row in Init, and a repeated type would leave only one of its strings in the inverse map. Record
// classes may repeat: join_team_push builds the same class as join_team_resp.
const std::vector<Row>& Rows() {
    // Built on the first call, so it does not depend on the order in which static objects of other
    // files are initialised.
    static const std::vector<Row> rows = {
        {"ping", A::Ping, TypeOf<P::Ping>()},
        {"pong", A::Pong, TypeOf<P::Pong>()},
        {"login_req", A::Req_UserLogin, TypeOf<P::UserLogin>()},
        {"login_resp", A::Resp_UserLogin, TypeOf<P::UserLoginResp>()},
        {"logout_req", A::Req_UserLogout, TypeOf<P::UserLogout>()},
        {"logout_resp", A::Resp_UserLogout, TypeOf<P::UserLogoutResp>()},
        {"set_member_name_req", A::Req_UserSetName, TypeOf<P::UserSetName>()},
        {"set_member_name_resp", A::Resp_UserSetName, TypeOf<P::UserSetNameResp>()},
        {"create_team_req", A::Req_ClanCreate, TypeOf<P::ClanCreate>()},
        {"create_team_resp", A::Resp_ClanCreate, TypeOf<P::ClanCreateResp>()},
        {"team_info_req", A::Req_ClanGetInfo, TypeOf<P::ClanGetInfo>()},
        {"team_info_resp", A::Resp_ClanGetInfo, TypeOf<P::ClanGetInfoResp>()},
        {"search_team_req", A::Req_ClanSearch, TypeOf<P::ClanSearch>()},
        {"search_team_resp", A::Resp_ClanSearch, TypeOf<P::ClanSearchResp>()},
        {"recommend_team_req", A::Req_ClanGetRecommendList, TypeOf<P::ClanGetRecommendList>()},
        {"recommend_team_resp", A::Resp_ClanGetRecommendList, TypeOf<P::ClanGetRecommendListResp>()},
        {"join_team_req", A::Req_ClanJoinApply, TypeOf<P::ClanJoinApply>()},
        {"join_team_resp", A::Resp_ClanJoinApply, TypeOf<P::ClanJoinApplyResp>()},
        {"quit_team_req", A::Req_ClanQuit, TypeOf<P::ClanQuit>()},
        {"quit_team_resp", A::Resp_ClanQuit, TypeOf<P::ClanQuitResp>()},
        {"edit_team_info_req", A::Req_ClanEditInfoApply, TypeOf<P::ClanEditInfoApply>()},
        {"edit_team_info_resp", A::Resp_ClanEditInfoApply, TypeOf<P::ClanEditInfoApplyResp>()},
        {"join_team_answer_req", A::Req_ClanJoinApproved, TypeOf<P::ClanJoinApproved>()},
        {"join_team_answer_resp", A::Resp_ClanJoinApproved, TypeOf<P::ClanJoinApprovedResp>()},
        {"kick_req", A::Req_ClanKickMember, TypeOf<P::ClanKickMember>()},
        {"kick_resp", A::Resp_ClanKickMember, TypeOf<P::ClanKickMemberResp>()},
        {"change_manager_req", A::Req_ClanPromoteMember, TypeOf<P::ClanPromoteMember>()},
        {"change_manager_resp", A::Resp_ClanPromoteMember, TypeOf<P::ClanPromoteMemberResp>()},
        {"update_member_info_req", A::Req_ClanUploadMemberInfo, TypeOf<P::ClanUploadMemberInfo>()},
        {"update_member_info_resp", A::Resp_ClanUploadMemberInfo, TypeOf<P::ClanUploadMemberInfoResp>()},
        {"team_rank_req", A::Req_GetClanRanking, TypeOf<P::GetClanRanking>()},
        {"team_rank_resp", A::Resp_GetClanRanking, TypeOf<P::GetClanRankingResp>()},
        {"user_rank_req", A::Req_GetWorldPlayerRanking, TypeOf<P::GetWorldPlayerRanking>()},
        {"user_rank_resp", A::Resp_GetWorldPlayerRanking, TypeOf<P::GetWorldPlayerRankingResp>()},
        {"friends_rank_req", A::Req_GetSocialFriendsRanking, TypeOf<P::GetSocialFriendsRanking>()},
        {"friends_rank_resp", A::Resp_GetSocialFriendsRanking, TypeOf<P::GetSocialFriendsRankingResp>()},
        {"check_iap_box_req", A::Req_CheckClanGift, TypeOf<P::CheckClanGift>()},
        {"check_iap_box_resp", A::Resp_CheckClanGift, TypeOf<P::CheckClanGiftResp>()},
        {"claim_iap_box_req", A::Req_ClaimClanGift, TypeOf<P::ClaimClanGift>()},
        {"claim_iap_box_resp", A::Resp_ClaimClanGift, TypeOf<P::ClaimClanGiftResp>()},
        {"energy_request_req", A::Req_EnergyRequest, TypeOf<P::RequestEnergy>()},
        {"energy_request_resp", A::Resp_EnergyRequest, TypeOf<P::RequestEnergyResp>()},
        {"login_broadcast", A::BST_UserLogin, TypeOf<P::UserLoginBst>()},
        {"logout_broadcast", A::BST_UserLogout, TypeOf<P::UserLogoutBst>()},
        {"join_team_broadcast", A::BST_MemberJoin, TypeOf<P::MemberJoinBst>()},
        {"quit_team_broadcast", A::BST_MemberQuit, TypeOf<P::MemberQuitBst>()},
        {"kick_broadcast", A::BST_MemberKickout, TypeOf<P::MemberKickoutBst>()},
        {"member_info_changed_broadcast", A::BST_MemberInfoChange, TypeOf<P::MemberInfoChangeBst>()},
        {"change_manager_broadcast", A::BST_LeaderChange, TypeOf<P::LeaderChangeBst>()},
        {"edit_team_info_broadcast", A::BST_ClanInfo, TypeOf<P::ClanInfoBst>()},
        {"join_team_push", A::BST_JoinApplyAccepted, TypeOf<P::ClanJoinApplyResp>()},
        {"kick_push", A::BST_BeKickoutPush, TypeOf<P::BeKickoutPushBst>()},
        {"change_manager_push", A::BST_BePromoteToLeader, TypeOf<P::BePromoteToLeaderPushBst>()},
        {"energy_request_broadcast", A::BST_MsgEnergyRequest, TypeOf<P::MsgEnergyRequestBst>()},
        {"energy_help_broadcast", A::BST_MsgEnergyHelp, TypeOf<P::MsgEnergyHelpBst>()},
        {"join_team_request_push", A::BST_MsgClanJoinApply, TypeOf<P::MsgClanJoinApplyBst>()},
        {"chat_broadcast", A::BST_MsgChat, TypeOf<P::MsgChatBst>()},
        {"iapbox_broadcast", A::BST_MsgNewClanGift, TypeOf<P::MsgClanGiftBst>()},
        {"energy_list_push", A::BST_EnergyListPush, TypeOf<P::EnergyListBst>()},
        {"chat_req", A::SendChatMsg, TypeOf<P::SendChatMsg>()},
        {"energy_help_req", A::Send_EnergyHelp, TypeOf<P::SendEnergyHelpMsg>()},
        {"consume_energy_req", A::Send_EnergyClaim, TypeOf<P::SendEnergyClaimMsg>()},
    };
    return rows;
}

// Decides which types the client may build as outgoing records: 1, 4 to 23 and 66 to 68. The
// fences 3, 24 and 65 fall outside, and so does Pong, which is 2.
bool IsRequestOrMessage(ActionType type) {
    const auto v = static_cast<int32_t>(type);
    return v == 1 || (v >= 4 && v <= 23) || (v >= 66 && v <= 68);
}

}  // namespace

void ClanActions::Init() {
    // A second call changes nothing, so the maps are not rewritten while others read them.
    if (isInit) return;
    for (const auto& row : Rows()) actionsMap[row.action] = {row.type, row.proto};
    // Reads the finished string map, so it must follow the loop above. Here proto is the whole map
    // entry, type and factory together.
    for (const auto& [action, proto] : actionsMap) actionTypeStrMap[proto.actionType] = action;
    // The heartbeat pair lies outside the bands: 2 answers 1, which the offset of 22 does not
    // give.
    responseMap[ActionType::Pong] = ActionType::Ping;
    // Runs over the request band: 4 gives the pair 26 to 4, and 23 gives 45 to 23. The bounds must
    // move together with the enum and with IsResponse.
    for (int32_t request = 4; request <= 23; ++request)
        responseMap[static_cast<ActionType>(request + 22)] = static_cast<ActionType>(request);
    // Set last, so IsInit reports true only after all three maps are filled.
    isInit = true;
}

ActionType ClanActions::GetActionTypeByStr(const std::string& action) {
    // Uses find because operator[] would insert an unknown string, changing a map that is meant to
    // be only read after Init. An unknown action yields None instead of an error.
    const auto it = actionsMap.find(action);
    return it == actionsMap.end() ? ActionType::None : it->second.actionType;
}

std::optional<std::string> ClanActions::GetActionStrByType(ActionType type) {
    const auto it = actionTypeStrMap.find(type);
    if (it == actionTypeStrMap.end()) return std::nullopt;
    return it->second;
}

// Goes through two maps: Resp_ClanCreate, 29, leads to Req_ClanCreate, 7, and that to
// "create_team_req". Broadcasts have no pair, so they yield nothing.
std::optional<std::string> ClanActions::GetReqActionStr(ActionType replyType) {
    const auto it = responseMap.find(replyType);
    if (it == responseMap.end()) return std::nullopt;
    return GetActionStrByType(it->second);
}

// Returns null for a type without an action string, before the parser is called; otherwise the
// result is whatever the parser returns. The parser must be callable, since an empty std::function
// throws when invoked.
std::shared_ptr<Proto::Response> ClanActions::DecodeResp(ActionType type, const std::string& text, const Parser& parser) {
    const auto action = GetActionStrByType(type);
    if (!action) return nullptr;
    const auto row = actionsMap.find(*action);
    // An empty factory stands in when the string has no row. Init fills both maps from the same
    // rows, so a string found by type has its row.
    ProtoType proto = row == actionsMap.end() ? ProtoType{} : row->second.protoType;
    return parser(text, proto);
}

std::shared_ptr<Proto::Object> ClanActions::CreateProto(ActionType type) {
    const auto action = GetActionStrByType(type);
    // This check comes before the band check, so the two failures differ: Req_End, 24, throws,
    // while Resp_UserLogin, 26, has a string and yields null. Callers must handle both.
    if (!action)
        throw std::invalid_argument("clan action could not found. action type: " +
                                    std::to_string(static_cast<int32_t>(type)));
    if (!IsRequestOrMessage(type)) return nullptr;
    // The string came from the inverse of this map, so at() finds it. For Req_UserLogin the
    // factory makes a UserLogin whose action becomes "login_req".
    auto record = actionsMap.at(*action).protoType();
    record->action = *action;
    return record;
}

}  // namespace Clan
