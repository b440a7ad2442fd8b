/*
 * Publishes the clan records, models, service functions and leaderboards to Lua under the string
 * names given here, which scripts depend on. AddClanBindings hands RegisterClanBindings to the Lua
 * manager, and that function fills a given state by running the five Bind steps, from plain data
 * up to the classes that use it. Calls travel from script to C++ through bound functions, while
 * events travel back through callbacks that scripts store on the Clan, Chat and ClanGlobal
 * objects. Small lambdas sit in between where a member is overloaded, should be read without a
 * setter, or needs its type converted.
 */
#include "clan/ClanBindings.h"

#include "app/lua/LuaMananger.h"
#include "clan/ClanAPI.h"
#include "clan/chat/Chat.h"
#include "clan/leaderboard/LeaderboardRequests.h"
#include "clan/model/Clan.h"
#include "clan/views/ClanViewBindings.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "ui/lists/rank/ItemCard.h"

namespace Clan {

namespace {

using platform::ClassBinder;
using Callback = ClanAPI::Callback;
using RecordCallback = std::function<void(std::shared_ptr<Proto::Response>)>;
using MsgCallback = std::function<void(std::shared_ptr<MsgBase>)>;

// A script's event callback receives the broadcast as its common record (action, isok, error);
// the model it changed is read through the model's own properties.
template <typename T>
void SetEvent(BstEvent<T>& event, RecordCallback f) {
    // An empty callback must clear the event instead of being wrapped. The lambda below is itself
    // never empty, so a wrapped empty f would look like a registered handler and throw
    // std::bad_function_call when the event fired.
    if (!f) {
        event = nullptr;
        return;
    }
    // The lambda keeps its own copy of f, so the handler outlives this call. Passing bst to f
    // converts shared_ptr<T> to shared_ptr<Proto::Response>, which compiles only if T derives from
    // Proto::Response; the record is shared, not copied.
    event = [f](const std::shared_ptr<T>& bst) { f(bst); };
}

// Chat counterpart of SetEvent, with the same clearing rule for an empty callback. It needs no
// template because chat events share the single type ChatEvent and carry a MsgBase, whatever the
// concrete message is.
void SetChatEvent(ChatEvent& event, MsgCallback f) {
    if (!f) {
        event = nullptr;
        return;
    }
    event = [f](const std::shared_ptr<MsgBase>& msg) { f(msg); };
}

// The argument serves as both the script name and the C++ member. CLAN_EVENT(OnMemberJoin) becomes
// .setter("OnMemberJoin", ...) whose lambda calls SetEvent on c.OnMemberJoin, and T is deduced
// from that member. The expansion starts with a dot and has no semicolon, so it must stand inside
// a ClassBinder chain. Renaming the member also renames what scripts have to write.
#define CLAN_EVENT(name) .setter(#name, [](Clan& c, RecordCallback f) { SetEvent(c.name, std::move(f)); })
// Same pattern for Chat. OnMemberJoin, OnMemberQuit, OnMemberKickout and OnLeaderChange exist on
// Clan too, but they are separate members: a handler set on one object does not set the other, and
// here it receives a MsgBase instead of a Proto::Response.
#define CHAT_EVENT(name) .setter(#name, [](Chat& c, MsgCallback f) { SetChatEvent(c.name, std::move(f)); })

// Binds the data records and the message kinds. Base types come before the types that name them in
// base<>: Proto.Object, then Proto.Response, then the response types built on it, and MsgBase
// before the two message types. Keep that order when adding a record.
void BindRecords(platform::LuaState& lua) {
    ClassBinder<Proto::Object>(lua, "Proto.Object").property("action", &Proto::Object::action);
    ClassBinder<Proto::ErrorInfo>(lua, "Proto.ErrorInfo")
        .property("error_code", &Proto::ErrorInfo::error_code)
        .property("error_id", &Proto::ErrorInfo::error_id)
        .property("error_info", &Proto::ErrorInfo::error_info)
        .property("opt1", &Proto::ErrorInfo::opt1);
    // The action field is bound on Proto.Object alone and reaches this type through base<>, so it
    // is not listed again. Types that name Proto::Response as their base build on this entry in
    // the same way for isok and error.
    ClassBinder<Proto::Response>(lua, "Proto.Response")
        .base<Proto::Object>()
        .property("isok", &Proto::Response::isok)
        .property("error", &Proto::Response::error);
    // Script names here repeat the member names, such as team_id and min_lv, whereas the ClanInfo
    // model publishes ClanId and LevelRequirement. A script has to use the spelling that belongs
    // to the object it holds.
    ClassBinder<ClanData>(lua, "Clan.ClanData")
        .property("team_id", &ClanData::team_id)
        .property("name", &ClanData::name)
        .property("des", &ClanData::des)
        .property("sum_lv", &ClanData::sum_lv)
        .property("week_help_count", &ClanData::week_help_count)
        .property("badge", &ClanData::badge)
        .property("min_lv", &ClanData::min_lv)
        .property("isopen", &ClanData::isopen)
        .property("member_num", &ClanData::member_num)
        .property("is_waiting", &ClanData::is_waiting);
    ClassBinder<MemberInfoData>(lua, "Clan.MemberInfoData")
        .property("member_id", &MemberInfoData::member_id)
        .property("name", &MemberInfoData::name)
        .property("avatar", &MemberInfoData::avatar)
        .property("lv", &MemberInfoData::lv)
        .property("grade", &MemberInfoData::grade)
        .property("user_tag", &MemberInfoData::user_tag)
        .property("is_mg", &MemberInfoData::is_mg)
        .property("help_count", &MemberInfoData::help_count)
        .property("is_online", &MemberInfoData::is_online);
    ClassBinder<Proto::ClanGetInfoResp>(lua, "Proto.ClanGetInfoResp")
        .base<Proto::Response>()
        .property("team_info", &Proto::ClanGetInfoResp::team_info)
        .property("member_info", &Proto::ClanGetInfoResp::member_info);
    ClassBinder<Proto::ClanJoinApplyResp>(lua, "Proto.ClanJoinApplyResp")
        .base<Proto::Response>()
        .property("is_waiting", &Proto::ClanJoinApplyResp::is_waiting)
        .property("member_id", &Proto::ClanJoinApplyResp::member_id)
        .property("team_id", &Proto::ClanJoinApplyResp::team_id)
        .property("team_name", &Proto::ClanJoinApplyResp::team_name)
        .property("badge", &Proto::ClanJoinApplyResp::badge)
        .property("member_list", &Proto::ClanJoinApplyResp::member_list)
        .property("join_team_ts", &Proto::ClanJoinApplyResp::join_team_ts);
    ClassBinder<EnergyMetaData>(lua, "Clan.EnergyMetaData")
        .property("uuid", &EnergyMetaData::uuid)
        .property("created_ts", &EnergyMetaData::created_ts)
        .property("helper_name", &EnergyMetaData::helper_name);
    // MsgType and IsValid go through getter lambdas with no setter, so scripts can test the kind
    // and state of a message without a bound way to change them. ts and from_id are bound as
    // member pointers.
    ClassBinder<MsgBase>(lua, "Clan.MsgBase")
        .property("ts", &MsgBase::ts)
        .property("from_id", &MsgBase::from_id)
        .property("MsgType", [](const MsgBase& m) { return m.MsgType; })
        .property("IsValid", [](const MsgBase& m) { return m.IsValid; });
    ClassBinder<MsgChatData>(lua, "Clan.MsgChatData")
        .base<MsgBase>()
        .property("from_name", &MsgChatData::from_name)
        .property("avatar", &MsgChatData::avatar)
        .property("user_tag", &MsgChatData::user_tag)
        .property("chat_index", &MsgChatData::chat_index)
        .property("content", &MsgChatData::content);
    // The only record in this function with a constructor, so a script can create a gift message
    // itself and fill in its fields, not just read one it was given.
    ClassBinder<MsgClanGiftData>(lua, "Clan.MsgClanGiftData")
        .base<MsgBase>()
        .constructor<>()
        .method("SetClaimed", &MsgClanGiftData::SetClaimed)
        .property("from_name", &MsgClanGiftData::from_name)
        .property("award", &MsgClanGiftData::award)
        .property("is_claimed", &MsgClanGiftData::is_claimed)
        .property("box_id", &MsgClanGiftData::box_id)
        .property("expired_ts", &MsgClanGiftData::expired_ts);
    // Enumerators are listed by hand, so a value added to ChatMsgType stays without a script name
    // until it gets a line here.
    platform::EnumBinder<ChatMsgType>(lua, "Clan.ChatMsgType")
        .value("None", ChatMsgType::None)
        .value("MsgText", ChatMsgType::MsgText)
        .value("MsgEnergyRequest", ChatMsgType::MsgEnergyRequest)
        .value("MsgJoinRequest", ChatMsgType::MsgJoinRequest)
        .value("MsgMemberJoinEvent", ChatMsgType::MsgMemberJoinEvent)
        .value("MsgMemberQuitEvent", ChatMsgType::MsgMemberQuitEvent)
        .value("MsgMemberKickEvent", ChatMsgType::MsgMemberKickEvent)
        .value("MsgLeaderChangeEvent", ChatMsgType::MsgLeaderChangeEvent)
        .value("MsgClanGift", ChatMsgType::MsgClanGift);
}

// Binds the types that scripts may build themselves; each of the three has a constructor. They
// serve as arguments, return values or callback events of the facade bound later.
void BindValues(platform::LuaState& lua) {
    // A script can construct an event from a code and a message. IsOk is a method in C++ but a
    // property here, so scripts read it without calling it, and the result is worked out at the
    // time of the read.
    ClassBinder<ResponseEvent>(lua, "ResponseEvent")
        .constructor<int32_t, std::string>()
        .property("Code", &ResponseEvent::Code)
        .property("IsSent", &ResponseEvent::IsSent)
        .property("Msg", &ResponseEvent::Msg)
        .property("Response", &ResponseEvent::Response)
        .property("IsOk", [](const ResponseEvent& e) { return e.IsOk(); })
        .method("FillCodeAndMsgFromResponse", &ResponseEvent::FillCodeAndMsgFromResponse)
        .method("ToString", &ResponseEvent::ToString);
    // Created with defaults and then set field by field. ClanGlobal's Init takes this type as an
    // optional, so a script may also start the service without supplying one.
    ClassBinder<ClientParams>(lua, "ClientParams")
        .constructor<>()
        .property("Url", &ClientParams::Url)
        .property("SendTimeout", &ClientParams::SendTimeout)
        .property("ReconnectInterval", &ClientParams::ReconnectInterval)
        .property("PingInterval", &ClientParams::PingInterval)
        .property("ReconnectMaxCount", &ClientParams::ReconnectMaxCount);
    // A script's provider function, the third argument of ClanGlobal's Init, returns one of these.
    // Since Init receives a function and not a finished record, the values can be gathered when
    // the function is called.
    ClassBinder<LoginParams>(lua, "LoginParams")
        .constructor<>()
        .property("authUserId", &LoginParams::authUserId)
        .property("level", &LoginParams::level)
        .property("grade", &LoginParams::grade)
        .property("userTag", &LoginParams::userTag)
        .property("avatar", &LoginParams::avatar)
        .property("nickName", &LoginParams::nickName)
        .property("socialType", &LoginParams::socialType)
        .property("socialId", &LoginParams::socialId)
        .property("deviceId", &LoginParams::deviceId)
        .property("clientVersion", &LoginParams::clientVersion)
        .property("country", &LoginParams::country)
        .property("channel", &LoginParams::channel)
        .property("client_time", &LoginParams::client_time)
        .property("timezone_offset", &LoginParams::timezone_offset)
        .property("token", &LoginParams::token);
}

// Binds the live models. Most of their properties are getter lambdas without a setter, so scripts
// change state through the bound methods. Such a lambda returns by value even where the accessor
// returns a reference: a string or container arrives as a copy, while a shared pointer still leads
// to the same object.
void BindModels(platform::LuaState& lua) {
    // IsInfoDirty is the one property here with a setter, which lets scripts raise or clear the
    // flag; the remaining clan details have getters only.
    ClassBinder<ClanInfo>(lua, "Clan.ClanInfo")
        .property("ClanId", [](const ClanInfo& i) { return i.clanId; })
        .property("ClanName", [](const ClanInfo& i) { return i.name; })
        .property("ClanDescription", [](const ClanInfo& i) { return i.description; })
        .property("ClanBadgeIndex", [](const ClanInfo& i) { return i.badgeIndex; })
        .property("MemberCount", [](const ClanInfo& i) { return i.memberCount; })
        .property("IsOpenJoin", [](const ClanInfo& i) { return i.isOpenJoin; })
        .property("LevelRequirement", [](const ClanInfo& i) { return i.levelRequirement; })
        .property("IsWaiting", [](const ClanInfo& i) { return i.isWaiting; })
        .property("StatTotalLevels", [](const ClanInfo& i) { return i.statTotalLevels; })
        .property("StatWeeklyHelpCount", [](const ClanInfo& i) { return i.statWeeklyHelpCount; })
        .property("IsInfoDirty", [](const ClanInfo& i) { return i.IsInfoDirty; }, [](ClanInfo& i, bool v) { i.IsInfoDirty = v; });
    // IsLeader and IsPassUser are computed on each read and look like plain properties to scripts.
    // The permission checks and SetUserPassTagEnable are methods and have to be called.
    ClassBinder<ClanMember>(lua, "Clan.ClanMember")
        .property("MemberId", [](const ClanMember& m) { return m.id; })
        .property("MemberName", [](const ClanMember& m) { return m.name; })
        .property("MemberAvatar", [](const ClanMember& m) { return m.avatar; })
        .property("Levels", [](const ClanMember& m) { return m.levels; })
        .property("Grade", [](const ClanMember& m) { return m.grade; })
        .property("MemberUserTag", [](const ClanMember& m) { return m.userTag; })
        .property("HelpCount", [](const ClanMember& m) { return m.helpCount; })
        .property("IsOnline", [](const ClanMember& m) { return m.isOnline; })
        .property("IsLeader", [](const ClanMember& m) { return m.IsLeader(); })
        .property("IsPassUser", [](const ClanMember& m) { return m.IsPassUser(); })
        .method("SetUserPassTagEnable", &ClanMember::SetUserPassTagEnable)
        .method("HasPermisstionToApproveJoinApply", &ClanMember::HasPermisstionToApproveJoinApply)
        .method("HasPermisstionToKickMember", &ClanMember::HasPermisstionToKickMember)
        .method("HasPermisstionToTransferLeader", &ClanMember::HasPermisstionToTransferLeader);
    // The stored counts and times are getter-only properties, while the questions about joining,
    // being kicked and the last clan name stay methods, so scripts need call syntax for those.
    ClassBinder<ClanStatus>(lua, "Clan.ClanStatus")
        .property("JoinedClanCount", [](const ClanStatus& s) { return s.joinedClanCount; })
        .property("EnergyRequestCDSeconds", [](const ClanStatus& s) { return s.energyRequestCDSeconds; })
        .property("MaxMemberCount", [](const ClanStatus& s) { return s.maxMemberCount; })
        .property("JoinTeamTimeStamp", [](const ClanStatus& s) { return s.joinTeamTS; })
        .method("IsFirstJoinClan", &ClanStatus::IsFirstJoinClan)
        .method("IsJoinNewTeam", &ClanStatus::IsJoinNewTeam)
        .method("IsBeKicked", &ClanStatus::IsBeKicked)
        .method("GetLastClanName", &ClanStatus::GetLastClanName);
    // CurServerTimeStamp is the only property of Clan that scripts can assign, and the assignment
    // goes through SetCurServerTimeStamp. RemoveMember, ResetClanAfterQuit and Clear are bound on
    // the model itself, apart from the ClanAPI functions that send requests. The events at the end
    // have setters but no getters, so a script cannot read back or chain an earlier handler.
    ClassBinder<Clan>(lua, "Clan.Clan")
        .property("Me", [](const Clan& c) { return c.Me(); })
        .property("ClanInfo", [](const Clan& c) { return c.GetClanInfo(); })
        .property("Members", [](const Clan& c) { return c.Members(); })
        .property("ClanStatus", [](const Clan& c) { return c.GetClanStatus(); })
        .property("EnergyMetaDatas", [](const Clan& c) { return c.EnergyMetaDatas(); })
        .property("MemberCount", [](const Clan& c) { return c.MemberCount(); })
        .property("IsClanMember", [](const Clan& c) { return c.IsClanMember(); })
        .property("CurClanId", [](const Clan& c) { return c.CurClanId(); })
        .property("CurServerTimeStamp", [](const Clan& c) { return c.CurServerTimeStamp(); },
                  [](Clan& c, int64_t v) { c.SetCurServerTimeStamp(v); })
        .method("GetMember", &Clan::GetMember)
        .method("HasMember", &Clan::HasMember)
        .method("IsMe", &Clan::IsMe)
        .method("GetOnlineMemberCount", &Clan::GetOnlineMemberCount)
        .method("GetFirstClanMember", &Clan::GetFirstClanMember)
        .method("DisableAllMembersPassTag", &Clan::DisableAllMembersPassTag)
        .method("GetElapsedSeconds", &Clan::GetElapsedSeconds)
        .method("IsClanGiftCanClaim", &Clan::IsClanGiftCanClaim)
        .method("IsClanGiftExpired", &Clan::IsClanGiftExpired)
        .method("RemoveMember", &Clan::RemoveMember)
        .method("ResetClanAfterQuit", &Clan::ResetClanAfterQuit)
        .method("Clear", &Clan::Clear)
        .method("UpdateLocalClanInfoStatistic", &Clan::UpdateLocalClanInfoStatistic)
        CLAN_EVENT(OnUserLogin) CLAN_EVENT(OnUserLogout) CLAN_EVENT(OnClanInfoUpdate) CLAN_EVENT(OnMemberJoin)
        CLAN_EVENT(OnMemberQuit) CLAN_EVENT(OnMemberKickout) CLAN_EVENT(OnMemberInfoChange) CLAN_EVENT(OnLeaderChange)
        CLAN_EVENT(OnJoinApplyAccepted) CLAN_EVENT(OnBeKickout) CLAN_EVENT(OnEnergyListUpdate);
    // OnMsgUpdate and OnNewHelpRequest already have plain std::function signatures, so they are
    // assigned directly, an empty function simply clearing them, and they can be read back. The
    // CHAT_EVENT entries need the wrapper from SetChatEvent and are write-only.
    // HasNewEnergyRequest has a getter and no setter.
    ClassBinder<Chat>(lua, "Clan.Chat")
        .method("SendMsg", &Chat::SendMsg)
        .method("SendEnergyRequestMsg", &Chat::SendEnergyRequestMsg)
        .method("SendEnergyHelpMsg", &Chat::SendEnergyHelpMsg)
        .method("GetAllHistorys", &Chat::GetAllHistorys)
        .method("HasHistory", &Chat::HasHistory)
        .method("GetLastHistory", &Chat::GetLastHistory)
        .method("FindEnergyRequestHistory", [](const Chat& c, const std::string& id) {
            // Returns the request as its MsgBase, a type bound above, because the concrete request
            // type has no binding here. The cast shares ownership with the history entry instead
            // of copying it, and a null result stays null, so scripts must check for nil before
            // reading fields.
            return std::static_pointer_cast<MsgBase>(c.FindEnergyRequestHistory(id));
        })
        .method("FindClanGiftHistory", &Chat::FindClanGiftHistory)
        .method("DeleteChatMsgHistory", &Chat::DeleteChatMsgHistory)
        .method("ClearEnergyRequestForMember", &Chat::ClearEnergyRequestForMember)
        .method("ClearLeaderOnlyHistorys", &Chat::ClearLeaderOnlyHistorys)
        .method("ClearOtherHistorys", &Chat::ClearOtherHistorys)
        .method("ClearHistorys", &Chat::ClearHistorys)
        .property("CurrentChatIndex", [](const Chat& c) { return c.CurrentChatIndex(); })
        .property("HasNewEnergyRequest", [](const Chat& c) { return c.HasNewEnergyRequest; })
        .property("OnMsgUpdate", [](const Chat& c) { return c.OnMsgUpdate; },
                  [](Chat& c, std::function<void()> f) { c.OnMsgUpdate = std::move(f); })
        .property("OnNewHelpRequest", [](const Chat& c) { return c.OnNewHelpRequest; },
                  [](Chat& c, std::function<void(const std::string&)> f) { c.OnNewHelpRequest = std::move(f); })
        CHAT_EVENT(OnMsg) CHAT_EVENT(OnMsgEnergyRequest) CHAT_EVENT(OnMsgEnergyHelp) CHAT_EVENT(OnMsgJoinApply)
        CHAT_EVENT(OnMemberJoin) CHAT_EVENT(OnMemberQuit) CHAT_EVENT(OnMemberKickout) CHAT_EVENT(OnLeaderChange)
        CHAT_EVENT(OnMsgNewClanGift);
}

// Binds the entry points: ClanGlobal for the life of the service and its connection, ClanAPI for
// single requests.
void BindFacade(platform::LuaState& lua) {
    // Clan and Chat are fetched again on each read, so a script that reads them through ClanGlobal
    // follows a replaced object, while one that caches the result may not. ClanClientReady reduces
    // the client pointer to a bool, so the client itself is not handed out. IsUserLogin is bound
    // by address and is therefore the same flag that the C++ code reads.
    ClassBinder<ClanGlobal>(lua, "ClanGlobal")
        .staticFunction("Instance", [] { return ClanGlobal::Instance(); })
        .staticProperty("ClanClientReady", [] { return ClanGlobal::GetClanClient() != nullptr; })
        .staticProperty("Clan", [] { return ClanGlobal::GetClan(); })
        .staticProperty("Chat", [] { return ClanGlobal::GetChat(); })
        .staticField("IsUserLogin", &ClanGlobal::IsUserLogin)
        .staticFunction("SetDefaultLogHandler", &ClanGlobal::SetDefaultLogHandler)
        .staticFunction("PrepareLoginParams", &ClanGlobal::PrepareLoginParams)
        .method("Init", [](ClanGlobal& g, std::optional<ClientParams> params, bool autoLogin,
                           std::function<LoginParams()> values) { g.Init(params, autoLogin, std::move(values)); })
        .method("Reconnect", &ClanGlobal::Reconnect)
        .method("Login", &ClanGlobal::Login)
        .method("Dispose", &ClanGlobal::Dispose)
        .method("Reset", &ClanGlobal::Reset)
        .property("IsConnect", [](const ClanGlobal& g) { return g.IsConnect(); })
        .setter("OnNetworkChange", [](ClanGlobal& g, std::function<void(bool)> f) { g.OnNetworkChange = std::move(f); })
        .setter("OnUserLoginIn", [](ClanGlobal& g, Callback f) { g.OnUserLoginIn = std::move(f); });
    // CreateClan and GetSocialFriendsRanking are overloaded, so their bare address would be
    // ambiguous and a lambda picks the overload with separate arguments. CheckUserLoginStatus,
    // SetUserName, UpdateMemberInfo and CallbackError are not bound and remain C++ only. Scripts
    // pass arguments by position, in the order ClanAPI declares them.
    ClassBinder<ClanAPI>(lua, "ClanAPI")
        .staticFunction("Login", &ClanAPI::Login)
        .staticFunction("Logout", &ClanAPI::Logout)
        .staticFunction("CreateClan", [](const std::string& name, const std::string& des, int badge, int minLevel,
                                         bool isOpen, int ownLevel, Callback cb) {
            // The seven arguments select the flat overload. The order matters, with minLevel
            // before isOpen, because swapping the two would still compile.
            ClanAPI::CreateClan(name, des, badge, minLevel, isOpen, ownLevel, std::move(cb));
        })
        .staticFunction("JoinClan", &ClanAPI::JoinClan)
        .staticFunction("QuitClan", &ClanAPI::QuitClan)
        .staticFunction("GetInfo", &ClanAPI::GetInfo)
        .staticFunction("Search", &ClanAPI::Search)
        .staticFunction("GetRecommedList", &ClanAPI::GetRecommedList)
        .staticFunction("ApplyEditInfo", &ClanAPI::ApplyEditInfo)
        .staticFunction("ApproveJoinApply", &ClanAPI::ApproveJoinApply)
        .staticFunction("KickMember", &ClanAPI::KickMember)
        .staticFunction("PromoteMember", &ClanAPI::PromoteMember)
        .staticFunction("UploadMemberInfo", &ClanAPI::UploadMemberInfo)
        .staticFunction("CheckClanGift", &ClanAPI::CheckClanGift)
        .staticFunction("ClaimClanGift", &ClanAPI::ClaimClanGift)
        .staticFunction("SendEnergyClaim", &ClanAPI::SendEnergyClaim)
        .staticFunction("SendEnergyRequest", &ClanAPI::SendEnergyRequest)
        .staticFunction("GetClanRanking", &ClanAPI::GetClanRanking)
        .staticFunction("GetSocialFriendsRanking", [](const std::string& kind, const std::vector<std::string>& ids, Callback cb) {
            // Three arguments select the overload that takes the network kind and friend ids
            // instead of a ready-made record.
            ClanAPI::GetSocialFriendsRanking(kind, ids, std::move(cb));
        })
        .staticFunction("GetWorldPlayerRanking", &ClanAPI::GetWorldPlayerRanking);
}

// Binds the ranking classes. Scripts can create the player and clan leaderboards and single player
// rows, whereas LeaderboardInstance, Core::Leaderboard and LeaderboardComponent have no
// constructor here and must be obtained from C++.
void BindLeaderboards(platform::LuaState& lua) {
    using namespace Leaderboard;
    using Core::LeaderboardInstance;
    ClassBinder<LeaderboardInstance>(lua, "Leaderboard.Core.LeaderboardInstance")
        .method("IsLoading", &LeaderboardInstance::IsLoading)
        .method("IsLoaded", &LeaderboardInstance::IsLoaded)
        .method("IsValid", &LeaderboardInstance::IsValid)
        .method("IsDirty", &LeaderboardInstance::IsDirty)
        .method("SetDirty", &LeaderboardInstance::SetDirty)
        .method("IsExpired", &LeaderboardInstance::IsExpired)
        .method("GetLeaderboardEntryCount", &LeaderboardInstance::GetLeaderboardEntryCount)
        .method("GetPlayerEntries", [](const LeaderboardInstance& i) {
            // Keeps the entries that really are player rows. dynamic_pointer_cast yields null for
            // another entry type, and that entry is skipped: three entries of which the second is
            // not a player give two rows, in the original order. An index into this list can
            // therefore differ from an index into the full list, and no match gives an empty list.
            std::vector<std::shared_ptr<PlayerLeaderboardEntry>> rows;
            for (const auto& e : i.GetLeaderboardEntries())
                if (auto p = std::dynamic_pointer_cast<PlayerLeaderboardEntry>(e)) rows.push_back(p);
            // The vector is new on each call, but its pointers share the leaderboard's own
            // entries, so a field changed through a row changes the stored entry as well.
            return rows;
        })
        .property("LeaderboardName", [](const LeaderboardInstance& i) { return i.LeaderboardName(); });
    // Has a constructor so that scripts can also build rows of their own. Its rank is a stored
    // field, not one worked out from the position in a list.
    ClassBinder<PlayerLeaderboardEntry>(lua, "Leaderboard.PlayerLeaderboardEntry")
        .constructor<>()
        .property("rank", &PlayerLeaderboardEntry::rank)
        .property("name", &PlayerLeaderboardEntry::name)
        .property("avatar", &PlayerLeaderboardEntry::avatar)
        .property("clanId", &PlayerLeaderboardEntry::clanId)
        .property("clanName", &PlayerLeaderboardEntry::clanName)
        .property("userTag", &PlayerLeaderboardEntry::userTag)
        .property("badgeIndex", &PlayerLeaderboardEntry::badgeIndex)
        .property("score", &PlayerLeaderboardEntry::score)
        .property("isSelf", &PlayerLeaderboardEntry::isSelf);
    // Scripts reach this object through LeaderboardComponent's Leaderboard property, bound next,
    // since no constructor is offered.
    ClassBinder<Core::Leaderboard>(lua, "Leaderboard.Core.Leaderboard")
        .method("SetLeaderboardDirty", &Core::Leaderboard::SetLeaderboardDirty)
        .method("SetAllLeaderboardDirty", &Core::Leaderboard::SetAllLeaderboardDirty)
        .method("ClearAllLeaderboards", &Core::Leaderboard::ClearAllLeaderboards)
        .method("Update", &Core::Leaderboard::Update)
        .method("GetLeaderboardInstance", &Core::Leaderboard::GetLeaderboardInstance);
    // The Leaderboard property hands out the address of the board that the component refers to, a
    // plain pointer without ownership. A script that stores it must not use it after that board is
    // gone.
    ClassBinder<LeaderboardComponent>(lua, "Leaderboard.LeaderboardComponent")
        .staticFunction("Instance", [] { return LeaderboardComponent::Instance(); })
        .property("Leaderboard", [](LeaderboardComponent& c) { return &c.GetLeaderboard(); });
    // SetDirty is an instance method here, so it needs the object the script created, unlike its
    // namesake on ClanLeaderboard.
    ClassBinder<PlayerLeaderboard>(lua, "Leaderboard.PlayerLeaderboard")
        .constructor<>()
        .method("Load", &PlayerLeaderboard::Load)
        .method("SetDirty", &PlayerLeaderboard::SetDirty);
    // SetDirty is static, so a script can call it on the class without holding a ClanLeaderboard,
    // while Load needs an instance.
    ClassBinder<ClanLeaderboard>(lua, "Leaderboard.ClanLeaderboard")
        .constructor<>()
        .method("Load", &ClanLeaderboard::Load)
        .staticFunction("SetDirty", &ClanLeaderboard::SetDirty);
}

}  // namespace

// Works on the state passed in and holds no state of its own in this function. Records and values
// go first, then the models and the facade that use them. A new group of bindings has to be called
// from here, or scripts will not see it.
void RegisterClanBindings(platform::LuaState& lua) {
    BindRecords(lua);
    BindValues(lua);
    BindModels(lua);
    BindFacade(lua);
    BindLeaderboards(lua);
}

// Connects the clan module to the rest of the program. The login hook set at the end is a lambda
// and not a copied bool, so it reads ClanGlobal::IsUserLogin at each call and follows later logins
// and logouts.
void AddClanBindings() {
    // Passes the function itself without calling it; LuaMananger supplies the state when it runs
    // the bindings.
    LuaMananger::AddBindings(&RegisterClanBindings);
    // Takes no Lua state, so this registration stands apart from the script bindings above.
    ClanScroll::RegisterClanViewTypes();
    // Tournament cards open their clan bubble only for a player logged in to the clan service.
    TournamentScroll::Medal::ItemCard::IsUserLogin = [] { return ClanGlobal::IsUserLogin; };
}

}  // namespace Clan
