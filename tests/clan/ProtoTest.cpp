/*
 * Checks the clan protocol from the action catalogue up to the chat records built from its
 * messages. The catalogue links action names to types, and the serializer turns records into JSON
 * text and back. Decoding joins the two: the action is read from the text, looked up as a type,
 * and the type picks the record for a second, full read. Replies then give a ResponseEvent its
 * code and message, while broadcasts feed the message records. The catalogue has to be initialised
 * before it is used, which the fixture does for each test.
 */
#include <gtest/gtest.h>

#include "clan/proto/ClanActions.h"
#include "clan/proto/ErrorCode.h"
#include "clan/proto/ResponseEvent.h"

namespace {

using namespace Clan::Proto;
using Clan::ActionType;
using Clan::ClanActions;
using Clan::Json;
using Clan::ResponseEvent;
using Clan::Serializer;

class ClanProto : public ::testing::Test {
protected:
    void SetUp() override { ClanActions::Init(); }
};

std::vector<std::string> Keys(const std::string& text) {
    std::vector<std::string> keys;
    // The parsed value needs a name because items() only refers to it. The expected key lists
    // below are not alphabetical, so this Json type has to keep the order of the text.
    const Json json = Json::parse(text);
    for (const auto& item : json.items()) keys.push_back(item.key());
    return keys;
}

TEST_F(ClanProto, CatalogueHoldsItsRowsAndPairsEveryReplyWithItsRequest) {
    EXPECT_EQ(ClanActions::Size(), ClanActions::CatalogueSize);
    // In this run a reply's number is its request's plus 22, so 4 pairs with 26 and 23 with 45.
    // Inserting an action into either range without its partner breaks the pairing.
    for (int32_t request = 4; request <= 23; ++request) {
        const auto reply = static_cast<ActionType>(request + 22);
        EXPECT_EQ(ClanActions::GetReqActionStr(reply), ClanActions::GetActionStrByType(static_cast<ActionType>(request)));
        EXPECT_TRUE(ClanActions::IsResponse(reply));
    }
    EXPECT_EQ(ClanActions::GetReqActionStr(ActionType::Resp_GetWorldPlayerRanking), "user_rank_req");
    EXPECT_EQ(ClanActions::GetReqActionStr(ActionType::Pong), "ping");
    // A broadcast answers no request, so the lookup gives an empty optional and not an empty
    // string.
    EXPECT_FALSE(ClanActions::GetReqActionStr(ActionType::BST_UserLogin).has_value());
    EXPECT_EQ(ClanActions::GetActionTypeByStr("join_team_push"), ActionType::BST_JoinApplyAccepted);
    EXPECT_TRUE(ClanActions::IsBroadcast(ActionType::BST_JoinApplyAccepted));
    EXPECT_EQ(ClanActions::GetActionTypeByStr("no_such_action"), ActionType::None);
    EXPECT_FALSE(ClanActions::GetActionStrByType(ActionType::Req_End).has_value());
}

TEST_F(ClanProto, CreateProtoMakesRequestsAndRefusesTypesWithoutAnAction) {
    auto search = std::dynamic_pointer_cast<ClanSearch>(ClanActions::CreateProto(ActionType::Req_ClanSearch));
    ASSERT_TRUE(search);
    EXPECT_EQ(search->action, "search_team_req");
    EXPECT_TRUE(ClanActions::CreateProto(ActionType::SendChatMsg));
    // Two kinds of refusal are told apart: replies and broadcasts are known actions that cannot be
    // created for sending and give null, while a type with no action at all throws.
    EXPECT_FALSE(ClanActions::CreateProto(ActionType::Resp_ClanSearch));
    EXPECT_FALSE(ClanActions::CreateProto(ActionType::BST_MsgChat));
    try {
        ClanActions::CreateProto(ActionType::Req_Start);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        // Finding the text at position 0 is a prefix test, so the type printed after it is left
        // open.
        EXPECT_EQ(std::string(e.what()).rfind("clan action could not found. action type: ", 0), 0u);
    }
    // Naming the record type avoids the throw: the same Req_Start gives a record with an empty
    // action.
    EXPECT_EQ(ClanActions::CreateProto<Pong>(ActionType::Req_Start)->action, "");
}

TEST_F(ClanProto, RecordsWriteTheirKeysInOrderWithEmptyStringsForMissingText) {
    auto login = ClanActions::CreateProto<UserLogin>(ActionType::Req_UserLogin);
    login->user_id = "u";
    // Only user_id was set, yet every key is written. A new field in the record has to be added
    // here at its place in the order.
    EXPECT_EQ(Keys(Serializer::ToJson(*login)),
              (std::vector<std::string>{"action", "user_id", "lv", "grade", "user_tag", "chat_index", "avatar",
                                        "member_name", "social_type", "social_id", "device_id", "client_version",
                                        "packagename", "appname", "appversion", "platform", "adjust_adid",
                                        "adjust_gpsadid", "adjust_idfa", "onesignal_playerid", "country",
                                        "systemversion", "devicemodle", "push_id", "channel", "client_time",
                                        "timezone_offset", "token"}));
    EXPECT_EQ(Json::parse(Serializer::ToJson(*login))["social_type"], "");

    MsgChatBst chat;
    chat.action = "chat_broadcast";
    // The common reply fields come before the record's own. A missing error part is written as
    // null, unlike missing text, which becomes an empty string.
    EXPECT_EQ(Serializer::ToJson(chat).rfind(R"({"action":"chat_broadcast","isok":false,"error":null,"content":"")", 0), 0u);
    MsgEnergyHelpBst help;
    help.helper1 = "m1";
    const Json helpJson = Json::parse(Serializer::ToJson(help));
    EXPECT_EQ(helpJson["helper1"], "m1");
    EXPECT_EQ(helpJson["helper8_name"], "");
}

TEST_F(ClanProto, ReadingTakesPresentKeysIgnoresOthersAndRejectsBadValues) {
    // The text holds both spellings with different values. The record reads "socia_type", so it
    // gets "fb", and the other spelling is ignored like "extra".
    auto friends = Serializer::ToObject<GetSocialFriendsRankingResp>(
        R"({"action":"friends_rank_resp","isok":true,"socia_type":"fb","social_type":"x","rank_info":[{"name":"n","lv":4}],"extra":1})");
    EXPECT_EQ(friends->socia_type, "fb");
    ASSERT_TRUE(friends->rank_info.has_value());
    EXPECT_EQ((*friends->rank_info)[0].lv, 4);
    // A list missing from the text stays an empty optional, which keeps it apart from a list that
    // was sent with no entries.
    EXPECT_FALSE(Serializer::ToObject<UserLoginResp>(R"({"action":"login_resp"})")->chat_history.has_value());

    auto text = Serializer::ToObject<Clan::MsgChatData>(R"({"ts":5,"from_id":"a","chat_index":7})");
    // The text names neither the kind nor the validity, so both come from the record itself.
    EXPECT_EQ(text->MsgType, Clan::ChatMsgType::MsgText);
    EXPECT_TRUE(text->IsValid);
    EXPECT_EQ(text->chat_index, 7);
    EXPECT_EQ(text->content, "");

    // Well-formed JSON that is nested too deeply. It sits under a key the record does not have, so
    // even ignored values have to respect the depth limit.
    std::string deep = std::string(40, '[') + std::string(40, ']');
    // The other bad texts are a string where a number belongs, a number beyond the 32-bit range,
    // an array in place of an object, and a text that is cut off.
    for (const std::string& bad : {std::string(R"({"ts":"late"})"), std::string(R"({"chat_index":10000000000})"),
                                  std::string(R"([1,2])"), std::string("{\"ts\":"), R"({"a":)" + deep + "}"}) {
        EXPECT_THROW(Serializer::ToObject<Clan::MsgChatData>(bad), Clan::RecordError) << bad;
    }
}

TEST_F(ClanProto, DecodingAcceptsOnlyRepliesBroadcastsAndPongs) {
    const auto parse = [](const std::string& text, const Clan::ProtoType& type) {
        // The cast gives null for a record that is not a Response.
        return std::dynamic_pointer_cast<Response>(Serializer::ToObject(text, type));
    };
    const auto decode = [&](const std::string& text) {
        // The first read takes only the common head to learn the action. An unknown name such as
        // "mystery" becomes None, which decodes to null.
        const auto head = Serializer::ToObject<Object>(text);
        return ClanActions::DecodeResp(ClanActions::GetActionTypeByStr(head->action), text, parse);
    };
    auto push = decode(R"({"action":"join_team_push","isok":true,"team_id":"t1"})");
    ASSERT_TRUE(std::dynamic_pointer_cast<ClanJoinApplyResp>(push));
    EXPECT_EQ(std::dynamic_pointer_cast<ClanJoinApplyResp>(push)->team_id, "t1");
    EXPECT_TRUE(decode(R"({"action":"pong","isok":true,"ts":1})"));
    EXPECT_FALSE(decode(R"({"action":"ping"})"));
    EXPECT_FALSE(decode(R"({"action":"login_req","user_id":"x"})"));
    EXPECT_FALSE(decode(R"({"action":"mystery"})"));
}

TEST_F(ClanProto, ResponseEventTakesItsCodeFromTheReply) {
    auto refused = Serializer::ToObject<ClanJoinApplyResp>(
        R"({"action":"join_team_resp","isok":false,"error":{"error_code":115,"error_info":"full"}})");
    auto bare = Serializer::ToObject<ClanJoinApplyResp>(R"({"action":"join_team_resp","isok":false})");
    auto fine = Serializer::ToObject<ClanJoinApplyResp>(R"({"action":"join_team_resp","isok":true})");
    struct Case {
        const char* what;
        ResponseEvent event;
        int32_t code;
        std::string msg;
        bool ok;
    };
    // A reply's error is used only while the event's own code is 0, so the refusal with code 2
    // keeps 2 and "late" and drops 115 and "full". The last row has code 0 but no reply, and still
    // does not count as a success.
    const Case cases[] = {
        {"server refusal", ResponseEvent(0, "", true, refused), 115, "full", false},
        {"refusal without error part", ResponseEvent(0, "", true, bare), Clan::ErrorCode::EcResponseErrorInvalid, "", false},
        {"success", ResponseEvent(0, "", true, fine), 0, "", true},
        {"client code kept", ResponseEvent(2, "late", true, refused), 2, "late", false},
        {"no reply", ResponseEvent(0, "x"), 0, "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.event.Code, c.code);
        EXPECT_EQ(c.event.Msg, c.msg);
        EXPECT_EQ(c.event.IsOk(), c.ok);
    }
    ResponseEvent none(0, true);
    // Filling from a null reply sets an error code, whereas constructing an event without a reply
    // leaves its code at 0.
    none.FillCodeAndMsgFromResponse(nullptr);
    EXPECT_EQ(none.Code, Clan::ErrorCode::EcResponseInvalid);
    EXPECT_EQ(ResponseEvent(1, "m").ToString(), "code: 1\nsent: False\nmsg: m\nresponse: null");
}

TEST_F(ClanProto, MessageRecordsCompareMergeAndTakeTheirKinds) {
    Clan::MsgChatData a, b;
    a.chat_index = b.chat_index = 9;
    a.from_id = "x";
    b.from_id = "y";
    b.ts = 77;
    // An equal chat index of 9 is enough, although sender and time differ.
    EXPECT_TRUE(a.IsSame(b));
    Clan::MsgClanGiftData gift;
    gift.from_id = "x";
    // The gift is given no chat index, so sender and time decide: both match here, and changing ts
    // to 1 ends the match.
    EXPECT_TRUE(a.IsSame(gift));
    gift.ts = 1;
    EXPECT_FALSE(a.IsSame(gift));

    MsgEnergyRequestBst ask;
    ask.from_id = "m1";
    ask.max_count = 5;
    auto request = Clan::MsgEnergyRequestData::CreateFrom(ask);
    MsgEnergyHelpBst help;
    help.from_id = "someone else";
    help.count = 1;
    help.helper1 = "h1";
    request->MergeFrom(help);
    // The help came from another from_id than the request's "m1", so the merge leaves the request
    // untouched. The same help with "m1" is then counted.
    EXPECT_EQ(request->count, 0);
    EXPECT_FALSE(request->IsNewHelp);
    help.from_id = "m1";
    request->MergeFrom(help);
    EXPECT_EQ(request->count, 1);
    EXPECT_TRUE(request->IsNewHelp);
    EXPECT_TRUE(request->HasHelpedByMember("h1"));
    EXPECT_EQ(request->max_count, 0);  // the help broadcast's own count of helps wanted

    auto event = Serializer::ToObject<Clan::MsgMemberEventData>(R"({"type":"team_kick"})");
    // Reading leaves the kind unset. It is derived from the type text only when AdjustMsgType is
    // called, so that call has to come before the kind is used.
    EXPECT_EQ(event->MsgType, Clan::ChatMsgType::None);
    event->AdjustMsgType();
    EXPECT_EQ(event->MsgType, Clan::ChatMsgType::MsgMemberKickEvent);
}

}  // namespace
