/*
 * Gives clan messages C++ types of their own, so callers work with typed members while the field
 * lists turn them into JSON and back. Requests and fire-and-forget messages build on Object;
 * replies, broadcasts and pushes build on Response. No class here sets action itself, so it must
 * be filled in before a record is written. SendRequest delivers its outcome to the callback as a
 * ResponseEvent, while SendMsg takes no callback. Incoming text is read into a default-built
 * record, and one field of the wrong type makes the whole read throw RecordError.
 */
#pragma once
// The records of the clan wire protocol, one JSON object per websocket text frame. Every
// record starts with its "action"; replies, broadcasts and pushes add "isok" and "error".
// Keys are the field names as the server spells them (misspellings included), in order.

#include <functional>

#include "clan/proto/ClanRecords.h"
#include "clan/proto/MsgRecords.h"

namespace Clan {

// Declared by name only, because ResponseEvent.h includes this header for Proto::Response and
// including it back would make a cycle. The reference in SendRequest's callback type needs no more
// than the name.
class ResponseEvent;

namespace Proto {

// Base for whole messages. Parts nested inside them, such as ErrorInfo, derive from JsonRecord
// directly and so carry no action key.
class Object : public JsonRecord {
public:
    std::string action;
    CLAN_RECORD_FIELDS(JsonRecord, action)
};

class ErrorInfo : public JsonRecord {
public:
    // FillCodeAndMsgFromResponse copies this into ResponseEvent::Code and error_info into Msg. A
    // value beyond int32, such as 3000000000, throws while reading instead of wrapping round.
    int32_t error_code = 0;
    std::string error_id;
    std::string error_info;
    std::string opt1;
    CLAN_RECORD_FIELDS(JsonRecord, error_code, error_id, error_info, opt1)
};

class Response : public Object {
public:
    // Starts false, so a reply without the key counts as a failure. A JSON null throws, since the
    // bool reader takes only true or false.
    bool isok = false;
    // Null when the key is absent or null, even on a failed reply, so test it before use. Writing
    // a null pointer gives "error":null; the key is not dropped.
    std::shared_ptr<ErrorInfo> error;
    CLAN_RECORD_FIELDS(Object, isok, error)
};

// Requests.
class Ping : public Object {};

// Members left unset are still written: a string goes out as "" and a number as 0, so the server
// sees all the keys at each login.
class UserLogin : public Object {
public:
    std::string user_id;
    int32_t lv = 0;
    int32_t grade = 0;
    int32_t user_tag = 0;
    int32_t chat_index = 0;
    std::string avatar;
    std::string member_name;
    std::string social_type;
    std::string social_id;
    std::string device_id;
    int32_t client_version = 0;
    std::string packagename;
    std::string appname;
    std::string appversion;
    std::string platform;
    std::string adjust_adid;
    std::string adjust_gpsadid;
    std::string adjust_idfa;
    std::string onesignal_playerid;
    std::string country;
    std::string systemversion;
    // The member name itself becomes the JSON key, so correcting the spelling here would change
    // what is sent.
    std::string devicemodle;
    std::string push_id;
    std::string channel;
    int64_t client_time = 0;
    int32_t timezone_offset = 0;
    // The session token the server checks for this user (never logged).
    std::string token;
    // The order of this list, not that of the declarations, sets the key order, and a member left
    // out of it is neither written nor read. As token is listed, the text Serializer::ToJson makes
    // from this record contains it and must stay out of logs too.
    CLAN_RECORD_FIELDS(Object, user_id, lv, grade, user_tag, chat_index, avatar, member_name, social_type, social_id,
                       device_id, client_version, packagename, appname, appversion, platform, adjust_adid,
                       adjust_gpsadid, adjust_idfa, onesignal_playerid, country, systemversion, devicemodle, push_id,
                       channel, client_time, timezone_offset, token)
};

// Adds no keys, so it inherits Object's list and its text holds action alone. The same goes for
// the other requests with an empty body.
class UserLogout : public Object {};

class UserSetName : public Object {
public:
    std::string name;
    CLAN_RECORD_FIELDS(Object, name)
};

class ClanCreate : public Object {
public:
    std::string name;
    std::string des;
    int32_t badge = 0;
    int32_t min_lv = 0;
    bool isopen = false;
    CLAN_RECORD_FIELDS(Object, name, des, badge, min_lv, isopen)
};

class ClanGetInfo : public Object {
public:
    std::string team_id;
    CLAN_RECORD_FIELDS(Object, team_id)
};

class ClanSearch : public Object {
public:
    std::string search_word;
    // Both bounds go out as given; neither the record nor its writer checks their order or sign.
    int32_t start = 0;
    int32_t end = 0;
    CLAN_RECORD_FIELDS(Object, search_word, start, end)
};

class ClanGetRecommendList : public Object {};

class ClanJoinApply : public Object {
public:
    std::string team_id;
    CLAN_RECORD_FIELDS(Object, team_id)
};

class ClanQuit : public Object {};

// An edit always sends all four values. To change only the badge, copy the current des, isopen and
// min_lv in as well, or they go out as "", false and 0.
class ClanEditInfoApply : public Object {
public:
    std::string des;
    bool isopen = false;
    int32_t min_lv = 0;
    int32_t badge = 0;
    CLAN_RECORD_FIELDS(Object, des, isopen, min_lv, badge)
};

class ClanJoinApproved : public Object {
public:
    // Written even when not set, so a forgotten answer goes out as false.
    bool answer = false;
    std::string request_id;
    CLAN_RECORD_FIELDS(Object, answer, request_id)
};

class ClanKickMember : public Object {
public:
    std::string member_id;
    CLAN_RECORD_FIELDS(Object, member_id)
};

class ClanPromoteMember : public Object {
public:
    std::string change_member_id;
    CLAN_RECORD_FIELDS(Object, change_member_id)
};

class ClanUploadMemberInfo : public Object {
public:
    std::string user_id;
    std::string avatar;
    std::string member_name;
    int32_t lv = 0;
    int32_t grade = 0;
    int32_t user_tag = 0;
    CLAN_RECORD_FIELDS(Object, user_id, avatar, member_name, lv, grade, user_tag)
};

class GetClanRanking : public Object {};
class GetWorldPlayerRanking : public Object {};

class GetSocialFriendsRanking : public Object {
public:
    std::string social_type;
    // An unset list is written as null, an empty one as [].
    List<std::string> friends;
    CLAN_RECORD_FIELDS(Object, social_type, friends)
};

class CheckClanGift : public Object {};

class ClaimClanGift : public Object {
public:
    std::string box_id;
    CLAN_RECORD_FIELDS(Object, box_id)
};

class RequestEnergy : public Object {};

// Fire-and-forget messages.
class SendChatMsg : public Object {
public:
    std::string content;
    CLAN_RECORD_FIELDS(Object, content)
};

class SendEnergyHelpMsg : public Object {
public:
    std::string to_help_member_id;
    int32_t api_version = 0;
    CLAN_RECORD_FIELDS(Object, to_help_member_id, api_version)
};

class SendEnergyClaimMsg : public Object {
public:
    std::string user_id;
    // Plain strings here, while the energy_list of UserLoginResp and EnergyListBst holds
    // EnergyMetaData records: one key, two element types.
    List<std::string> energy_list;
    CLAN_RECORD_FIELDS(Object, user_id, energy_list)
};

// Replies.
class Pong : public Response {
public:
    // Range-checked as int64, so 3000000000 is accepted here although an int32 field would throw
    // on it.
    int64_t ts = 0;
    CLAN_RECORD_FIELDS(Response, ts)
};

class UserLoginResp : public Response {
public:
    std::string team_id;
    std::string team_name;
    int32_t badge = 0;
    std::string member_id;
    std::string avatar;
    int32_t user_tag = 0;
    std::string member_name;
    // In the lists of shared_ptr a null element stays in place as a null pointer: [null, {}] gives
    // two elements, the first null. Loops over them must test each pointer.
    List<std::shared_ptr<MsgChatData>> chat_history;
    List<std::shared_ptr<MsgEnergyRequestData>> energy_request_history;
    List<std::shared_ptr<MsgClanJoinApplyData>> request_team_history;
    List<std::shared_ptr<MsgMemberEventData>> event_history;
    List<std::shared_ptr<MsgClanGiftData>> iapbox_history;
    List<std::shared_ptr<TipsData>> tips;
    // Held by value, so a null element becomes a default MemberInfoData that still counts towards
    // the size.
    List<MemberInfoData> member_list;
    List<std::shared_ptr<EnergyMetaData>> energy_list;
    int64_t cur_ts = 0;
    int64_t join_team_ts = 0;
    int32_t joined_team_count = 0;
    int32_t energy_request_cd = 0;
    int32_t team_max_member = 0;
    CLAN_RECORD_FIELDS(Response, team_id, team_name, badge, member_id, avatar, user_tag, member_name, chat_history,
                       energy_request_history, request_team_history, event_history, iapbox_history, tips, member_list,
                       energy_list, cur_ts, join_team_ts, joined_team_count, energy_request_cd, team_max_member)
};

class UserLogoutResp : public Response {};
class UserSetNameResp : public Response {};

class ClanCreateResp : public Response {
public:
    std::string team_id;
    std::string member_id;
    CLAN_RECORD_FIELDS(Response, team_id, member_id)
};

class ClanGetInfoResp : public Response {
public:
    // May be null even when isok is true, because nothing in reading demands the key.
    std::shared_ptr<ClanData> team_info;
    List<MemberInfoData> member_info;
    CLAN_RECORD_FIELDS(Response, team_info, member_info)
};

// Has the same team_list_info as ClanGetRecommendListResp but no common type that holds it, so
// CardScrollRect::JoinCardsOf tries a cast for each.
class ClanSearchResp : public Response {
public:
    List<SearchClanData> team_list_info;
    bool is_end = false;
    CLAN_RECORD_FIELDS(Response, team_list_info, is_end)
};

class ClanGetRecommendListResp : public Response {
public:
    List<SearchClanData> team_list_info;
    CLAN_RECORD_FIELDS(Response, team_list_info)
};

// The history lists and member_list repeat the keys and element types of UserLoginResp without a
// shared base, so a change to one of them must be made in both classes.
class ClanJoinApplyResp : public Response {
public:
    bool is_waiting = false;
    std::string member_id;
    std::string team_id;
    std::string team_name;
    int32_t badge = 0;
    List<std::shared_ptr<MsgChatData>> chat_history;
    List<std::shared_ptr<MsgEnergyRequestData>> energy_request_history;
    List<std::shared_ptr<MsgMemberEventData>> event_history;
    List<MemberInfoData> member_list;
    int64_t join_team_ts = 0;
    CLAN_RECORD_FIELDS(Response, is_waiting, member_id, team_id, team_name, badge, chat_history,
                       energy_request_history, event_history, member_list, join_team_ts)
};

// These replies differ only in type: each reads action, isok and error through the inherited list.
// The type still matters where a reply is told apart by dynamic_cast.
class ClanQuitResp : public Response {};
class ClanEditInfoApplyResp : public Response {};
class ClanJoinApprovedResp : public Response {};
class ClanKickMemberResp : public Response {};
class ClanPromoteMemberResp : public Response {};
class ClanUploadMemberInfoResp : public Response {};

class GetClanRankingResp : public Response {
public:
    // Order matters: RequestClanRanking numbers the rows by position once repeated team_ids are
    // dropped.
    List<TeamRankData> rank_info;
    CLAN_RECORD_FIELDS(Response, rank_info)
};

class GetWorldPlayerRankingResp : public Response {
public:
    List<UserRankData> rank_info;
    CLAN_RECORD_FIELDS(Response, rank_info)
};

class GetSocialFriendsRankingResp : public Response {
public:
    // Spelled without the final l, unlike social_type in the request. Reading looks for exactly
    // this key, so a renamed member would stay empty without any error.
    std::string socia_type;
    List<SocialFriendsRankData> rank_info;
    CLAN_RECORD_FIELDS(Response, socia_type, rank_info)
};

class CheckClanGiftResp : public Response {};
class ClaimClanGiftResp : public Response {};
class RequestEnergyResp : public Response {};

// Broadcasts and pushes.
class UserLoginBst : public Response {
public:
    std::string team_id;
    std::string team_name;
    std::string avatar;
    std::string member_id;
    std::string member_name;
    int32_t lv = 0;
    int32_t grade = 0;
    int32_t user_tag = 0;
    CLAN_RECORD_FIELDS(Response, team_id, team_name, avatar, member_id, member_name, lv, grade, user_tag)
};

class UserLogoutBst : public Response {
public:
    std::string member_id;
    std::string name;
    CLAN_RECORD_FIELDS(Response, member_id, name)
};

class MemberJoinBst : public Response {
public:
    std::string member_id;
    // The key is "name" here but "member_name" in UserLoginBst and MemberInfoChangeBst; swapping
    // them would leave the member empty, since unknown keys are ignored.
    std::string name;
    std::string avatar;
    int32_t lv = 0;
    int32_t grade = 0;
    int32_t user_tag = 0;
    int64_t ts = 0;
    CLAN_RECORD_FIELDS(Response, member_id, name, avatar, lv, grade, user_tag, ts)
};

class MemberQuitBst : public Response {
public:
    std::string member_id;
    std::string name;
    // Stays empty when the key is absent or null, so check for that before looking a member up by
    // it.
    std::string new_mg_member_id;
    int64_t ts = 0;
    CLAN_RECORD_FIELDS(Response, member_id, name, new_mg_member_id, ts)
};

class MemberKickoutBst : public Response {
public:
    std::string member_id;
    std::string name;
    int64_t ts = 0;
    CLAN_RECORD_FIELDS(Response, member_id, name, ts)
};

class BePromoteToLeaderPushBst : public Response {
public:
    List<std::shared_ptr<MsgClanJoinApplyData>> request_team_history;
    int64_t ts = 0;
    CLAN_RECORD_FIELDS(Response, request_team_history, ts)
};

class MemberInfoChangeBst : public Response {
public:
    std::string member_id;
    std::string member_name;
    std::string avatar;
    int32_t lv = 0;
    int32_t grade = 0;
    int32_t user_tag = 0;
    CLAN_RECORD_FIELDS(Response, member_id, member_name, avatar, lv, grade, user_tag)
};

class LeaderChangeBst : public Response {
public:
    std::string member_id;
    std::string name;
    int64_t ts = 0;
    std::string new_mg_member_id;
    std::string new_mg_name;
    CLAN_RECORD_FIELDS(Response, member_id, name, ts, new_mg_member_id, new_mg_name)
};

// Carries the same four keys as ClanEditInfoApply. A missing key cannot be told from a default:
// isopen reads false both when the server sent false and when it sent nothing.
class ClanInfoBst : public Response {
public:
    std::string des;
    bool isopen = false;
    int32_t min_lv = 0;
    int32_t badge = 0;
    CLAN_RECORD_FIELDS(Response, des, isopen, min_lv, badge)
};

class MsgEnergyRequestBst : public Response {
public:
    std::string from_id;
    std::string from_name;
    int64_t ts = 0;
    int32_t max_count = 0;
    int32_t user_tag = 0;
    CLAN_RECORD_FIELDS(Response, from_id, from_name, ts, max_count, user_tag)
};

class MsgEnergyHelpBst : public Response {
public:
    std::string from_id;
    std::string from_name;
    int64_t ts = 0;
    int32_t count = 0;
    int32_t max_count = 0;
    // Eight id and name pairs as separate keys, not an array. A slot that is absent or null reads
    // as an empty string, and a ninth pair would need new members and new list entries.
    std::string helper1, helper1_name, helper2, helper2_name, helper3, helper3_name, helper4, helper4_name;
    std::string helper5, helper5_name, helper6, helper6_name, helper7, helper7_name, helper8, helper8_name;
    CLAN_RECORD_FIELDS(Response, from_id, from_name, ts, count, max_count, helper1, helper1_name, helper2,
                       helper2_name, helper3, helper3_name, helper4, helper4_name, helper5, helper5_name, helper6,
                       helper6_name, helper7, helper7_name, helper8, helper8_name)
};

class MsgClanJoinApplyBst : public Response {
public:
    std::string request_id;
    std::string name;
    int32_t lv = 0;
    int32_t grade = 0;
    std::string avatar;
    int32_t user_tag = 0;
    int64_t ts = 0;
    CLAN_RECORD_FIELDS(Response, request_id, name, lv, grade, avatar, user_tag, ts)
};

class MsgChatBst : public Response {
public:
    std::string content;
    std::string from_id;
    std::string from_name;
    std::string avatar;
    int64_t ts = 0;
    int32_t user_tag = 0;
    int32_t chat_index = 0;
    CLAN_RECORD_FIELDS(Response, content, from_id, from_name, avatar, ts, user_tag, chat_index)
};

class MsgClanGiftBst : public Response {
public:
    std::string from_id;
    std::string from_name;
    int64_t ts = 0;
    int64_t expired_ts = 0;
    // Read only as a string; a JSON object or number in its place throws and the whole record is
    // lost.
    std::string award;
    bool is_claimed = false;
    std::string box_id;
    CLAN_RECORD_FIELDS(Response, from_id, from_name, ts, expired_ts, award, is_claimed, box_id)
};

class EnergyListBst : public Response {
public:
    // Absent or null gives no value, while [] gives an empty list, so has_value() tells the two
    // apart.
    List<std::shared_ptr<EnergyMetaData>> energy_list;
    CLAN_RECORD_FIELDS(Response, energy_list)
};

class BeKickoutPushBst : public Response {};

// Reads text as a record of class T (Serializer::ToObject<T>).
template <typename T>
std::shared_ptr<T> Serialize(const std::string& text);
// Hands a request to the clan client's request service; nothing when there is no client.
void SendRequest(const std::shared_ptr<Object>& record, std::function<void(ResponseEvent&)> callback);
// Hands a fire-and-forget message to the client's message service.
void SendMsg(const std::shared_ptr<Object>& record);

}  // namespace Proto
}  // namespace Clan
