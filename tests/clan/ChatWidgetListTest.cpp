// The clan chat list on the clan screen's panel: messages from the server shown through pooled
// widgets, other players' text as typed, elapsed times, long chats and bad messages, join
// applications answered only by the leader, energy requests.

#include "clan/ClanViewsTestSupport.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <set>

namespace {

using clan_testing::ClanViewsFixture;
using clan_testing::FrameTime;
using ClanScroll::MsgWidgetType;
using ClanScroll::WidgetItem;
using ClanScroll::WidgetScrollController;

// Runs the chat list against a test server, with the player as one client and raw peers as the
// others. A test that needs the list calls LeadAClan first, because chat stays null until then.
// Messages then arrive from the server, through the history followed by UpdateAllChatItems, or
// straight into the list with AddChatItem. Rows change only as the engine steps, so the lookups
// below step a frame before they search.
class ChatWidgetList : public ClanViewsFixture {
protected:
    // The player leads a clan; the chat list shows its history and follows the chat.
    void LeadAClan(const std::string& userId, bool isOpen = true) {
        // The login has to come first, as the clan is created for the logged-in user. A failed
        // ASSERT leaves only this helper, not the test that called it, so chat can still be null
        // afterwards.
        LogIn(userId);
        ASSERT_TRUE(Call([isOpen](auto cb) { Clan::ClanAPI::CreateClan("Chatters", "", 1, 0, isOpen, 10, cb); }).IsOk());
        chat = View<WidgetScrollController>("Chat");
        ASSERT_NE(chat, nullptr);
        chat->InitChatScroll();
        // Records each click as "name:first", for example "btnClaim:box-1", and ignores the
        // position argument.
        chat->OnWidgetClickListener = [this](const std::string& name, const std::string& first, std::optional<platform::Vector3>) {
            clicks.push_back(name + ":" + first);
        };
    }
    // A peer logged in with a name of its own choosing.
    std::unique_ptr<wss_testing::RawPeer> NamedPeer(const std::string& userId, const std::string& name) {
        auto peer = std::make_unique<wss_testing::RawPeer>(Url());
        EXPECT_TRUE(peer->Open());
        peer->client->Send(nlohmann::ordered_json{{"action", "login_req"}, {"user_id", userId}, {"lv", 7},
                                                  {"member_name", name}, {"token", server->TokenFor(userId)}}
                               .dump());
        // Waiting for the reply keeps a caller from sending requests before the login is through.
        // These checks are EXPECTs because a fatal ASSERT can't be used in a function that returns
        // a value.
        EXPECT_NE(peer->WaitText("\"login_resp\""), "");
        return peer;
    }
    // The item showing a widget of the kind, after the list laid itself out.
    WidgetItem* ItemOf(MsgWidgetType type) {
        // Each call moves time on by one frame, which matters to tests that measure an animation.
        engine->step(FrameTime);
        // Inactive items are passed over, so only rows in use count. With several rows of one
        // kind, the first in item order is returned.
        for (WidgetItem* item : chat->Items())
            if (item->gameObject()->activeSelf() && item->curMsgWidget && item->curMsgWidget->WidgetType == type) return item;
        return nullptr;
    }
    platform::GameObject* WidgetOf(MsgWidgetType type) {
        WidgetItem* item = ItemOf(type);
        return item ? item->curMsgWidget->gameObject() : nullptr;
    }

    WidgetScrollController* chat = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ChatWidgetList, MarkupInAChatMessageAndInANameShowsLiterally) {
    LeadAClan("u-host");
    const std::string name = "<color=red>Eve</color>";
    auto peer = NamedPeer("u-eve", name);
    // Joining produces the notification row that carries the name; the chat message sent below
    // adds the second row the test waits for.
    ASSERT_NE(Request(*peer, {{"action", "join_team_req"}, {"team_id", server->ClanOf("u-host")}}, "join_team_resp"), "");
    const std::string content = "<b>bold?</b> <size=90>big?</size>";
    peer->client->Send(nlohmann::ordered_json{{"action", "chat_req"}, {"content", content}}.dump());
    ASSERT_TRUE(StepUntil([&] { return chat->list()->count() == 2; }));

    platform::GameObject* text = WidgetOf(MsgWidgetType::TextFromOther);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(TextOf(text, "msgContentText"), content);
    // With rich text off, the label draws the tags as plain characters, so the text needs no
    // escaping here.
    EXPECT_FALSE(LabelOf(text, "msgContentText")->supportRichText());
    EXPECT_EQ(TextOf(text, "nameFromText"), name);
    EXPECT_FALSE(LabelOf(text, "nameFromText")->supportRichText());
    // The game's own sentence around the name keeps its markup; the name's '<' cannot open a tag.
    platform::GameObject* joined = WidgetOf(MsgWidgetType::Notify);
    ASSERT_NE(joined, nullptr);
    // Only the '<' characters are replaced, each by "<lt>"; the '>' may stay, since it opens
    // nothing. This label must keep rich text on for the sentence around the name, so escaping
    // does the work that switching markup off does above.
    EXPECT_EQ(TextOf(joined, "labelJoin"), "team_member_join <lt>color=red>Eve<lt>/color>");
    EXPECT_TRUE(LabelOf(joined, "labelJoin")->supportRichText());
}

TEST_F(ChatWidgetList, ElapsedTimesTurnFromNowToMinutesHoursAndDaysAtTheirBounds) {
    LogIn("u-clock");
    const auto clan = Clan::ClanGlobal::GetClan();
    constexpr int64_t now = 2'000'000'000;
    // The clan's clock is set in seconds, while the function under test takes the message's time
    // in milliseconds, hence the factor of 1000 below.
    clan->SetCurServerTimeStamp(now);
    // Each pair sits on either side of a bound, and units are rounded down: 3599 s is 59 whole
    // minutes, 3600 s is 1 hour, and 86399 s is still 23 hours.
    const std::pair<int64_t, std::string> cases[] = {
        {59, "team_message_now"},         {60, "team_message_time 1"},   {3599, "team_message_time 59"},
        {3600, "team_time_hour 1"},       {86399, "team_time_hour 23"},  {86400, "team_time_day 1"},
    };
    for (const auto& [elapsed, text] : cases)
        EXPECT_EQ(WidgetItem::GetFormattedMsgElapsedSeconds((now - elapsed) * 1000), text) << elapsed;
}

TEST_F(ChatWidgetList, TenThousandMessagesKeepAScreenfulOfWidgetsAndBadMessagesShowWhatIsValid) {
    LeadAClan("u-long");
    const auto history = Clan::ClanGlobal::GetChat();
    // Filling the history directly leaves the list alone until UpdateAllChatItems, so the 10000
    // messages are taken over in one go.
    for (int i = 0; i < 10000; ++i) {
        auto msg = std::make_shared<Clan::MsgChatData>();
        msg->ts = 1000 + i;
        msg->from_id = "u-other";
        msg->from_name = "other";
        msg->chat_index = i + 1;
        msg->content = "line " + std::to_string(i);
        history->InsertHistory(msg);
    }
    chat->UpdateAllChatItems();
    engine->step(FrameTime);
    ASSERT_EQ(chat->list()->count(), 10000);
    const std::size_t items = chat->list()->CellObjects().size();
    // The number of row objects depends on what fits on the screen, not on the number of messages.
    EXPECT_LE(items, 12u);
    // Far jumps replace all the visible rows at once. Widgets must come back from the pool for the
    // total ever created to stay within twice the row count.
    for (float offset : {20000.0f, 350000.0f, 0.0f}) {
        chat->list()->SetScrollPosition(offset);
        engine->step(FrameTime);
        EXPECT_LE(chat->Pool().createdCount(), 2 * items) << offset;
    }
    EXPECT_EQ(chat->list()->FirstVisibleIndex(), 0);

    // A reader far from the newest message keeps the place; one near it is taken to the new one.
    chat->list()->SetScrollPosition(20000.0f);
    engine->step(FrameTime);
    // Times from 50001 on are later than the history's last, 1000 + 9999 = 10999, so these are the
    // newest messages.
    auto line = [](int index) {
        auto msg = std::make_shared<Clan::MsgChatData>();
        msg->ts = 50000 + index;
        msg->from_id = "u-other";
        msg->chat_index = 50000 + index;
        return msg;
    };
    chat->AddChatItem(line(1));
    // Enough frames for a scroll movement to show itself, so an unchanged position means the list
    // really stayed.
    for (int frame = 0; frame < 40; ++frame) engine->step(FrameTime);
    EXPECT_FLOAT_EQ(chat->list()->scrollPosition(), 20000.0f);
    chat->list()->SetScrollPosition(150.0f);
    engine->step(FrameTime);
    chat->AddChatItem(line(2));
    for (int frame = 0; frame < 40; ++frame) engine->step(FrameTime);
    // Offset 150 counts as near the newest message, and offset 0 is the top, where new rows
    // appear.
    EXPECT_FLOAT_EQ(chat->list()->scrollPosition(), 0.0f);

    // A megabyte of text and a long name with control characters: cut, and shown as text.
    auto huge = std::make_shared<Clan::MsgChatData>();
    huge->ts = 99999;
    huge->from_id = "u-other";
    huge->from_name = std::string(10000, 'n') + "\x1b[31m\r\n";
    huge->chat_index = 20000;
    // That is 1,048,576 bytes, far above what a label may show.
    huge->content = std::string(1 << 20, 'x');
    chat->AddChatItem(huge);
    // A message of no kind the list knows: logged, its row stays empty, the list goes on.
    chat->AddChatItem(std::make_shared<Clan::MsgBase>());
    engine->step(FrameTime);
    // Returns to the top so that the new rows are among those laid out when the widget is looked
    // up.
    chat->list()->SetScrollPosition(0.0f);
    platform::GameObject* text = WidgetOf(MsgWidgetType::TextFromOther);
    ASSERT_NE(text, nullptr);
    // The limits are in bytes, as size() counts them, not in characters.
    EXPECT_LE(TextOf(text, "msgContentText").size(), ClanScroll::MaxShownTextBytes);
    const std::string shownName = TextOf(text, "nameFromText");
    EXPECT_LE(shownName.size(), ClanScroll::MaxShownNameBytes);
    EXPECT_EQ(shownName.find_first_of("\x1b\r\n"), std::string::npos);
    // The 10000 history messages, the two added lines, the huge one and the one of unknown kind,
    // which still takes up a row.
    EXPECT_EQ(chat->list()->count(), 10004);
}

TEST_F(ChatWidgetList, AJoinApplicationIsArmedForTheLeaderOnlyAndTheServerRefusesAMembersAnswer) {
    // The clan is closed (isOpen false), so a join request becomes an application instead of a
    // membership.
    LeadAClan("u-boss", false);
    auto applicant = Peer("u-applicant");
    EXPECT_NE(Request(*applicant, {{"action", "join_team_req"}, {"team_id", server->ClanOf("u-boss")}}, "join_team_resp"), "");
    // The application reaches the leader separately from the applicant's own reply, so the test
    // steps until its row is shown.
    ASSERT_TRUE(StepUntil([&] { return ItemOf(MsgWidgetType::JoinApply) != nullptr; }));
    auto* apply = ItemOf(MsgWidgetType::JoinApply)->curMsgWidget.Get();
    EXPECT_TRUE(static_cast<ClanScroll::MsgJoinApplyWidget*>(apply)->armed());
    EXPECT_EQ(TextOf(apply->gameObject(), "labelApplyText"), "team_join_apply name-u-applicant 5");
    Tap(apply->gameObject(), "btnAccept");
    ASSERT_EQ(clicks.size(), 1u);
    // The id comes from the server, so it is cut out of the recorded click: everything after the
    // first colon. The next check then pins down the button's name.
    const std::string requestId = clicks[0].substr(clicks[0].find(':') + 1);
    EXPECT_EQ(clicks[0], "btnAccept:" + requestId);
    EXPECT_TRUE(Call([&](auto cb) { Clan::ClanAPI::ApproveJoinApply(requestId, true, cb); }).IsOk());
    // From here on the applicant is an ordinary member, which the refusal below relies on.
    ASSERT_TRUE(StepUntil([] { return Clan::ClanGlobal::GetClan()->MemberCount() == 2; }));

    // A second applicant; the member (not the leader) answering is refused by the server.
    auto second = Peer("u-second");
    EXPECT_NE(Request(*second, {{"action", "join_team_req"}, {"team_id", server->ClanOf("u-boss")}}, "join_team_resp"), "");
    const std::string refused = Request(*applicant, {{"action", "join_team_answer_req"}, {"request_id", "r2"}, {"answer", true}},
                                        "join_team_answer_resp");
    // Both sides are checked: the answer reports failure, and the second applicant is still in no
    // clan.
    EXPECT_NE(refused.find("\"isok\":false"), std::string::npos) << refused;
    EXPECT_EQ(server->ClanOf("u-second"), "");

    // Once the player no longer leads, an application shows no armed buttons.
    ASSERT_TRUE(Call([](auto cb) { Clan::ClanAPI::PromoteMember("u-applicant", cb); }).IsOk());
    // The leadership must have changed on the client too before the late application is added,
    // because the widget is expected to follow the client's own view of who leads.
    ASSERT_TRUE(StepUntil([] { return !Clan::ClanGlobal::GetClan()->Me()->IsLeader(); }));
    // Built on the client and put straight into the list, so the check does not depend on the
    // server sending an application to someone who no longer leads.
    auto late = std::make_shared<Clan::MsgClanJoinApplyData>();
    late->request_id = "r9";
    late->name = "late";
    late->ts = 5;
    chat->AddChatItem(late);
    chat->list()->SetScrollPosition(0.0f);
    WidgetItem* item = ItemOf(MsgWidgetType::JoinApply);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(static_cast<ClanScroll::MsgJoinApplyWidget*>(item->curMsgWidget.Get())->armed());
}

TEST_F(ChatWidgetList, AMembersSecondEnergyRequestReplacesItsFirstAndANewHelpFillsTheBarOverHalfASecond) {
    LeadAClan("u-lives");
    // The sender is the same in each request, which is what makes the second replace the first.
    // The time grows with the count, so the request with 3 helps is also the later one.
    auto request = [](int32_t count, bool newHelp) {
        auto msg = std::make_shared<Clan::MsgEnergyRequestData>();
        msg->from_id = "u-needy";
        msg->from_name = "needy";
        msg->ts = 100 + count;
        msg->count = count;
        msg->max_count = 5;
        msg->IsNewHelp = newHelp;
        return msg;
    };
    chat->AddUniqueEnergyRequestItem(request(1, false));
    chat->AddUniqueEnergyRequestItem(request(3, true));
    EXPECT_EQ(chat->list()->count(), 1);
    // The cast rests on ItemOf having matched the widget type. ItemOf has also stepped one frame,
    // so the fill has only just begun.
    auto* widget = static_cast<ClanScroll::MsgRequestWidget*>(ItemOf(MsgWidgetType::RequestFromOther)->curMsgWidget.Get());
    const float full = platform::RectOf(*widget->gameObject()->FindChild("barFull")).size().x;
    // A new help fills the bar from one below its count, so it starts at 2/5 and not at the first
    // request's 1/5. The tolerance is wider than in the check after the fill, leaving room for a
    // little movement, while the text already says 3/5.
    EXPECT_NEAR(widget->barWidth(), full * 2 / 5, 0.5f);
    EXPECT_EQ(TextOf(widget->gameObject(), "progressValueText"), "3/5");
    for (int i = 0; i < 40; ++i) engine->step(FrameTime);
    EXPECT_NEAR(widget->barWidth(), full * 3 / 5, 0.01f);
    // any_cast needs the exact stored type, a pointer to MsgBase; asking for the derived type
    // directly would throw. The flag has to be cleared in the stored message itself, or showing
    // the row again could play the fill once more.
    const auto shown = std::any_cast<std::shared_ptr<Clan::MsgBase>>(chat->list()->Get(0));
    EXPECT_FALSE(std::static_pointer_cast<Clan::MsgEnergyRequestData>(shown)->IsNewHelp);

    // A request whose maximum the server sent as 0 fills nothing (no division by zero).
    auto broken = request(3, false);
    broken->from_id = "u-broken";
    broken->max_count = 0;
    // Rendered straight into the widget, so the list's own message is untouched and the call after
    // the check puts it back on show.
    widget->RenderMsg(broken);
    EXPECT_EQ(widget->barWidth(), 0.0f);
    widget->RenderMsg(std::static_pointer_cast<Clan::MsgEnergyRequestData>(shown));

    // Removing the only row empties the list; index -1 removes nothing.
    chat->RemoveChatItemAt(-1);
    EXPECT_EQ(chat->list()->count(), 1);
    chat->RemoveChatItemAt(0);
    EXPECT_EQ(chat->list()->count(), 0);
}

TEST_F(ChatWidgetList, AClaimedGiftShowsItAtOnceAndAnExpiredGiftLeavesWithinHalfASecond) {
    LeadAClan("u-gifts");
    const auto clan = Clan::ClanGlobal::GetClan();
    constexpr int64_t now = 2'000'000'000;
    clan->SetCurServerTimeStamp(now);
    auto gift = [](const std::string& box, int64_t expiresAt) {
        auto msg = std::make_shared<Clan::MsgClanGiftData>();
        msg->box_id = box;
        msg->from_name = "giver";
        msg->award = "gold=250";
        msg->ts = expiresAt;
        // The expiry is in milliseconds while ts is in seconds, so a gift ending at now + 1 gets
        // (now + 1) * 1000.
        msg->expired_ts = expiresAt * 1000;
        return msg;
    };
    chat->AddChatItem(gift("box-1", now + 3600));
    platform::GameObject* widget = WidgetOf(MsgWidgetType::ClanGift);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(Shown(widget, "btnClaim"));
    // The amount is taken out of "gold=250" and set in the game's own markup.
    EXPECT_NE(TextOf(widget, "descCanClaimText").find("<color=#FFE21D><size=52>250</size></color>"), std::string::npos);
    Tap(widget, "btnClaim");
    // One tap gives exactly one click, carrying the gift's box id. The look changes right after
    // it, with no frame stepped and no answer awaited in between.
    EXPECT_EQ(clicks, std::vector<std::string>{"btnClaim:box-1"});
    EXPECT_FALSE(Shown(widget, "btnClaim"));
    EXPECT_TRUE(Shown(widget, "tagClaimed"));
    EXPECT_TRUE(Shown(widget, "descClaimed"));

    // The gift's time runs out: its row goes within half a second, and only its row.
    chat->AddChatItem(gift("box-2", now + 1));
    // Shows the second gift while it is still valid, so the later drop from two rows to one comes
    // from its expiry.
    engine->step(FrameTime);
    ASSERT_EQ(chat->list()->count(), 2);
    // The clock passes box-2's end at now + 1 but leaves box-1 another 3598 seconds.
    clan->SetCurServerTimeStamp(now + 2);
    // Stops as soon as a row goes; the 36 frames are the upper limit for the removal.
    for (int frame = 0; frame < 36 && chat->list()->count() == 2; ++frame) engine->step(FrameTime);
    ASSERT_EQ(chat->list()->count(), 1);
    EXPECT_EQ(std::static_pointer_cast<Clan::MsgClanGiftData>(std::any_cast<std::shared_ptr<Clan::MsgBase>>(chat->list()->Get(0)))->box_id,
              "box-1");
}

// A message added at the top fades in: its widget's group starts see-through and is opaque once
// the widget's "fadein" (0.3 s) has played; the rows shown before it stay opaque.
TEST_F(ChatWidgetList, ANewMessageFadesInOverItsAnimationAndTheOlderRowsStayOpaque) {
    LeadAClan("u-fade");
    auto line = [](int index) {
        auto msg = std::make_shared<Clan::MsgChatData>();
        msg->ts = 1000 + index;
        msg->from_id = "u-other";
        msg->from_name = "other";
        msg->chat_index = index;
        msg->content = "line " + std::to_string(index);
        return msg;
    };
    // Finds the row by the identity of the message object, not by its content. It gives -1 when no
    // widget shows the message, which the check that the starting alpha is at least 0 turns into a
    // failure.
    auto alphaOf = [this](const std::shared_ptr<Clan::MsgBase>& msg) {
        for (WidgetItem* item : chat->Items())
            if (item->curMsgData == msg && item->curMsgWidget)
                return item->curMsgWidget->GetComponent<platform::CanvasGroup>()->alpha();
        return -1.0f;
    };
    const auto first = line(1);
    chat->AddChatItem(first);
    // Longer than the 0.3 s fade, so the first row is opaque before the second arrives.
    Advance(0.5f, FrameTime);
    EXPECT_FLOAT_EQ(alphaOf(first), 1.0f);

    const auto second = line(2);
    chat->AddChatItem(second);
    engine->step(FrameTime);
    const float start = alphaOf(second);
    EXPECT_GE(start, 0.0f);
    // One frame into the fade the group must still be mostly see-through; a widget shown opaque
    // from the start would fail here.
    EXPECT_LT(start, 0.5f);
    EXPECT_FLOAT_EQ(alphaOf(first), 1.0f);
    Advance(0.15f, FrameTime);
    EXPECT_GT(alphaOf(second), start);
    // Together with the 0.15 s before, this is 0.45 s, well past the end of the fade.
    Advance(0.3f, FrameTime);
    EXPECT_FLOAT_EQ(alphaOf(second), 1.0f);
    for (WidgetItem* item : chat->Items()) {
        // The request to fade must be used up by now on every row, the older one included.
        EXPECT_FALSE(item->curMsgWidget && item->curMsgWidget->isFadeInAfterEnabled);
    }
}

// The seasons' gift skins: after a switch the shown gifts come back in the new look, and the
// old look's widgets go instead of staying in a pool.
TEST_F(ChatWidgetList, SwitchingTheGiftSkinShowsEveryGiftInTheNewLookAndDropsTheOldWidgets) {
    LeadAClan("u-skins");
    const auto history = Clan::ClanGlobal::GetChat();
    for (int i = 0; i < 3; ++i) {
        auto gift = std::make_shared<Clan::MsgClanGiftData>();
        gift->box_id = "box-" + std::to_string(i);
        gift->from_name = "giver";
        gift->award = "gold=10";
        gift->ts = 1000 + i;
        // In milliseconds, so 4,000,000,000 seconds, a date late in this century; the gifts do not
        // run out while the skins are being compared.
        gift->expired_ts = 4'000'000'000'000;
        history->InsertHistory(gift);
    }
    chat->UpdateAllChatItems();
    // Collects the widgets' object names. A multiset keeps duplicates, so three equal gifts count
    // as three, and the order of the rows does not matter.
    auto giftLooks = [this] {
        engine->step(FrameTime);
        std::multiset<std::string> looks;
        for (WidgetItem* item : chat->Items())
            if (item->gameObject()->activeSelf() && item->curMsgWidget) looks.insert(item->curMsgWidget->gameObject()->name());
        return looks;
    };
    EXPECT_EQ(giftLooks(), (std::multiset<std::string>{"ClanGift", "ClanGift", "ClanGift"}));
    // Taken after the first look is on show, as the measure for both switches.
    const std::size_t made = chat->Pool().createdCount();

    chat->ChangeClanGiftChristmasSkin();
    // The rows are built again through a full update after each switch, and only then are the
    // names compared.
    chat->UpdateAllChatItems();
    EXPECT_EQ(giftLooks(), (std::multiset<std::string>{"ClanGiftChristmas", "ClanGiftChristmas", "ClanGiftChristmas"}));
    chat->ChangeClanGiftNewYearSkin();
    chat->UpdateAllChatItems();
    EXPECT_EQ(giftLooks(), (std::multiset<std::string>{"ClanGiftNewYear", "ClanGiftNewYear", "ClanGiftNewYear"}));
    // Two switches put six more widgets on show, three for each new look, so the count can match
    // the first one only if the widgets of a dropped look are taken off it.
    EXPECT_EQ(chat->Pool().createdCount(), made);
}

}  // namespace
