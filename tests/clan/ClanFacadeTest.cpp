// The clan facade against the development server on loopback: login, clans, broadcasts, chat
// with its history file, refusals, reconnects and time-outs, all on the stepped clock.

#include <fstream>

#include "clan/ClanTestSupport.h"
#include "clan/net/Utils.h"
#include "clan/proto/ErrorCode.h"

namespace {

using clan_testing::ClanFixture;
using Clan::ClanAPI;
using Clan::ClanGlobal;
using Clan::ErrorCode;
using Clan::ResponseEvent;

// Drives the clan client's static operations over a real loopback connection while the test alone
// moves the engine's clock. Start creates the ClanGlobal component on first use and initialises it
// with auto-login; frames are then stepped until the login flag, a callback or a server record
// shows the expected outcome. Raw peers play the other players, so a push caused by one player can
// be watched arriving in the client's clan model and chat. The login flag and the clan, chat and
// client objects are reached through statics, so a test that starts the facade twice must clear
// the flag itself.
class ClanFacade : public ClanFixture {};

TEST_F(ClanFacade, InitConnectsAndLogsInWithTheTokenAndKeepsIdsOutOfTheLog) {
    std::vector<bool> network;
    Start("u-alpha");
    // The handler can only be set after Start, because global is null until Start creates the
    // component. No frame has been stepped yet, so the first change to "up" is still caught.
    global->OnNetworkChange = [&](bool up) { network.push_back(up); };
    ASSERT_TRUE(LoggedIn());
    EXPECT_EQ(network, std::vector<bool>{true});
    EXPECT_EQ(loginCodes, std::vector<int32_t>{0});
    EXPECT_EQ(server->LoginCount("u-alpha"), 1);
    const auto sent = server->LastLogin("u-alpha");
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ((*sent)["social_type"], "");
    // With no chat stored for this player the login carries -1. The restart test below sees 1 sent
    // instead, once a line with that index is in the history file.
    EXPECT_EQ((*sent)["chat_index"], -1);
    EXPECT_EQ(sent->begin().key(), "action");
    // Player in no clan: the model knows the player, not a clan.
    auto clan = ClanGlobal::GetClan();
    ASSERT_TRUE(clan->Me());
    EXPECT_EQ(clan->Me()->levels, 10);
    EXPECT_FALSE(clan->IsClanMember());
    // Logging in again while logged in does nothing and is not ok.
    const ResponseEvent again = Call([](auto cb) { ClanAPI::Login(ClanGlobal::PrepareLoginParams({}), cb); });
    // The code is 0 although nothing was done, so a caller has to ask IsOk and cannot take a zero
    // code as success.
    EXPECT_EQ(again.Code, 0);
    EXPECT_FALSE(again.IsOk());
    EXPECT_FALSE(LogContains("u-alpha"));
    EXPECT_FALSE(LogContains(server->TokenFor("u-alpha")));
}

TEST_F(ClanFacade, ServerRefusesALoginWithAWrongToken) {
    auto values = Login("u-mallory");
    // The token is a real one, but derived for another user id, so the refusal shows that the
    // server ties the token to the id and does not just check its form.
    values.token = server->TokenFor("u-someone-else");
    Start(values, Params());
    // Waits for the login callback and not for LoggedIn, whose flag stays false after a refusal
    // and would use up every frame it is allowed.
    ASSERT_TRUE(StepUntil([&] { return !loginCodes.empty(); }));
    EXPECT_EQ(loginCodes.front(), ErrorCode::EcNotFoundUserId);
    EXPECT_FALSE(ClanGlobal::IsUserLogin);
    EXPECT_EQ(server->RefusedLogins(), 1);
}

TEST_F(ClanFacade, CreatedClanSeesASecondPlayerJoinThroughTheBroadcast) {
    Start("u-leader");
    ASSERT_TRUE(LoggedIn());
    const ResponseEvent created = Call([](auto cb) { ClanAPI::CreateClan("Owls", "night", 3, 0, true, 10, cb); });
    ASSERT_TRUE(created.IsOk()) << created.ToString();
    auto clan = ClanGlobal::GetClan();
    ASSERT_TRUE(clan->IsClanMember());
    EXPECT_EQ(clan->CurClanId(), server->ClanOf("u-leader"));
    EXPECT_TRUE(clan->Me()->IsLeader());
    EXPECT_EQ(clan->MemberCount(), 1);
    EXPECT_EQ(clan->GetClanInfo()->name, "Owls");
    // A second create is refused locally.
    EXPECT_EQ(Call([](auto cb) { ClanAPI::CreateClan("Again", "", 0, 0, true, 10, cb); }).Code, ErrorCode::EcUserWasMember);

    std::shared_ptr<Clan::Proto::MemberJoinBst> joined;
    // One join is reported twice, by the clan model here and as an event message by the chat
    // below. Both handlers are set before the other player connects, so neither report can be
    // missed.
    clan->OnMemberJoin = [&](const auto& bst) { joined = bst; };
    std::shared_ptr<Clan::MsgBase> chatEvent;
    ClanGlobal::GetChat()->OnMemberJoin = [&](const auto& msg) { chatEvent = msg; };
    auto other = Peer("u-second", 30);
    // A non-empty text only proves that a join reply came. That the join took effect is shown by
    // the callbacks and the member count that follow.
    EXPECT_NE(Request(*other, {{"action", "join_team_req"}, {"team_id", clan->CurClanId()}}, "join_team_resp"), "");
    ASSERT_TRUE(StepUntil([&] { return joined != nullptr && chatEvent != nullptr; }));
    EXPECT_EQ(joined->member_id, "u-second");
    ASSERT_EQ(clan->MemberCount(), 2);
    EXPECT_EQ(clan->Members().front()->id, "u-second");  // sorted by level, highest first
    // The total follows the join: 10 for the leader, the default level in Login, plus 30 for the
    // second player.
    EXPECT_EQ(clan->GetClanInfo()->statTotalLevels, 40);
    EXPECT_TRUE(clan->GetClanInfo()->IsInfoDirty);
    EXPECT_EQ(chatEvent->MsgType, Clan::ChatMsgType::MsgMemberJoinEvent);
}

TEST_F(ClanFacade, ChatRoundTripIsInTheHistoryFileAfterARestart) {
    Start("u-chatter");
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(Call([](auto cb) { ClanAPI::CreateClan("Talkers", "", 1, 0, true, 10, cb); }).IsOk());
    auto chat = ClanGlobal::GetChat();
    std::shared_ptr<Clan::MsgBase> received;
    chat->OnMsg = [&](const auto& msg) { received = msg; };
    chat->SendMsg("hello there");
    ASSERT_TRUE(StepUntil([&] { return received != nullptr; }));
    EXPECT_EQ(std::dynamic_pointer_cast<Clan::MsgChatData>(received)->content, "hello there");
    EXPECT_EQ(chat->CurrentChatIndex(), 1);
    const auto file = chat->Storage().SavePath();
    // The file is named after a hash of the user id, so each player has a separate history and the
    // id itself does not show in the folder.
    EXPECT_EQ(file.filename().string(), Clan::Utils::GetMD5HashString("u-chatter") + ".history");
    // Drops the test's own shared pointer first, so that it does not keep the old chat object
    // alive beyond the facade's end.
    chat.reset();
    global->Dispose();  // joins the writer, which writes what is queued first

    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test: the time stamp has to be the first key.
    EXPECT_EQ(line.rfind("{\"ts\":", 0), 0u);
    // The closing brace in the fragment pins chat_index and content as the last two keys of the
    // line, in that order.
    EXPECT_NE(line.find("\"chat_index\":1,\"content\":\"hello there\"}"), std::string::npos);
    in.close();
    // Grow the file to 800 lines, the real one last.
    {
        // The inner scope closes the stream, and so flushes it, before the facade starts again and
        // reads the file.
        std::ofstream out(file, std::ios::trunc);
        for (int i = 0; i < 799; ++i)
            out << R"({"ts":1,"from_id":"x","from_name":"x","avatar":"0","user_tag":0,"chat_index":0,"content":"old )" << i
                << "\"}\n";
        out << line << '\n';
    }

    // The flag is static and LoggedIn returns at once while it is true, so it is cleared to make
    // the wait below cover the second login.
    ClanGlobal::IsUserLogin = false;
    loginCodes.clear();
    Start("u-chatter");
    ASSERT_TRUE(LoggedIn());
    chat = ClanGlobal::GetChat();
    const auto history = chat->GetAllHistorys(false);
    // Only the newest 500 of the 800 lines are loaded. The first 300, "old 0" to "old 299", fall
    // away, which leaves "old 300" to "old 798" (499 lines) and the real line as the 500th.
    ASSERT_EQ(history.size(), 500u);
    EXPECT_EQ(std::dynamic_pointer_cast<Clan::MsgChatData>(history.front())->content, "old 300");
    EXPECT_EQ(std::dynamic_pointer_cast<Clan::MsgChatData>(history.back())->content, "hello there");
    EXPECT_EQ(chat->CurrentChatIndex(), 1);
    // The index restored from the file goes out with the next login. The filler lines all carry 0,
    // so the 1 can only come from the real last line.
    EXPECT_EQ((*server->LastLogin("u-chatter"))["chat_index"], 1);
    EXPECT_FALSE(LogContains("hello there"));
}

TEST_F(ClanFacade, KickByANonLeaderIsRefusedLocallyAndByTheServer) {
    auto leader = Peer("u-boss");
    // The leader is a raw peer because the facade stands for one player only. The clan is open, so
    // the join below makes a member at once, without an application.
    const std::string created = Request(*leader, {{"action", "create_team_req"}, {"name", "Keep"}, {"isopen", true}}, "create_team_resp");
    const std::string clanId = nlohmann::json::parse(created)["team_id"];
    Start("u-member");
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(Call([&](auto cb) { ClanAPI::JoinClan(clanId, cb); }).IsOk());
    auto clan = ClanGlobal::GetClan();
    ASSERT_EQ(clan->MemberCount(), 2);
    ASSERT_FALSE(clan->Me()->IsLeader());

    bool calledAtOnce = false;
    // The local refusal runs the callback inside the KickMember call, before any frame is stepped.
    // IsSent false tells the caller that no request left the client.
    ClanAPI::KickMember("u-boss", [&](ResponseEvent& e) {
        calledAtOnce = true;
        EXPECT_EQ(e.Code, ErrorCode::EcUserPermissionDenied);
        EXPECT_EQ(e.Msg, "user don't have permission to kick member.");
        EXPECT_FALSE(e.IsSent);
    });
    EXPECT_TRUE(calledAtOnce);
    // Pretending to lead locally does not convince the server.
    clan->Me()->Promote();
    // With the local role changed the client's own check passes and the request goes out. Now the
    // refusal is the server's: code 107 with IsSent true, and u-boss stays a member on both sides.
    const ResponseEvent refused = Call([](auto cb) { ClanAPI::KickMember("u-boss", cb); });
    EXPECT_EQ(refused.Code, 107);
    EXPECT_TRUE(refused.IsSent);
    EXPECT_TRUE(clan->HasMember("u-boss"));
    EXPECT_EQ(server->ClanOf("u-boss"), clanId);
}

TEST_F(ClanFacade, ApplicationToAClosedClanWaitsUntilTheLeaderAccepts) {
    auto leader = Peer("u-gate");
    const std::string created =
        Request(*leader, {{"action", "create_team_req"}, {"name", "Closed"}, {"isopen", false}}, "create_team_resp");
    const std::string clanId = nlohmann::json::parse(created)["team_id"];
    Start("u-applicant");
    ASSERT_TRUE(LoggedIn());
    auto clan = ClanGlobal::GetClan();
    std::shared_ptr<Clan::Proto::ClanJoinApplyResp> accepted;
    // Set before the application goes out, as the acceptance arrives later as a push and not as
    // the answer to JoinClan.
    clan->OnJoinApplyAccepted = [&](const auto& push) { accepted = push; };

    const ResponseEvent applied = Call([&](auto cb) { ClanAPI::JoinClan(clanId, cb); });
    ASSERT_TRUE(applied.IsOk());
    // An ok answer from a closed clan means only that the application was taken. Callers must look
    // at is_waiting before they treat the player as a member.
    EXPECT_TRUE(std::dynamic_pointer_cast<Clan::Proto::ClanJoinApplyResp>(applied.Response)->is_waiting);
    EXPECT_FALSE(clan->IsClanMember());

    const std::string application = leader->WaitText("join_team_request_push");
    ASSERT_NE(application, "");
    // The push to the leader carries the id of the application, and the leader's answer has to
    // name it.
    const std::string requestId = nlohmann::json::parse(application)["request_id"];
    EXPECT_NE(Request(*leader, {{"action", "join_team_answer_req"}, {"request_id", requestId}, {"answer", true}},
                      "join_team_answer_resp"),
              "");
    ASSERT_TRUE(StepUntil([&] { return accepted != nullptr; }));
    EXPECT_TRUE(clan->IsClanMember());
    EXPECT_EQ(clan->CurClanId(), clanId);
    // The applicant's model is filled by the acceptance: it holds the leader as well as the
    // player, with no further request from the test.
    EXPECT_EQ(clan->MemberCount(), 2);
    EXPECT_TRUE(clan->HasMember("u-gate"));
}

TEST_F(ClanFacade, SilentLogoutKeepsTheLoginAndResetClearsEverything) {
    Start("u-leaving");
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(Call([](auto cb) { ClanAPI::CreateClan("Brief", "", 1, 0, true, 10, cb); }).IsOk());
    EXPECT_TRUE(Call([](auto cb) { ClanAPI::Logout(true, cb); }).IsOk());
    EXPECT_TRUE(ClanGlobal::IsUserLogin);
    EXPECT_TRUE(ClanGlobal::GetClan()->IsClanMember());

    auto chat = ClanGlobal::GetChat();
    bool chatted = false;
    chat->OnMsg = [&](const auto&) { chatted = true; };
    chat->SendMsg("soon gone");
    ASSERT_TRUE(StepUntil([&] { return chatted; }));
    const auto file = chat->Storage().SavePath();
    // The line reaches the disk some time after OnMsg has run. Without this wait the check after
    // Reset could pass simply because the file had not been written yet.
    ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(file); }));
    chat.reset();
    global->Reset();
    EXPECT_FALSE(ClanGlobal::IsUserLogin);
    // Reset deletes the player's history, whereas after Dispose the file is still there, as the
    // restart test relies on.
    EXPECT_FALSE(std::filesystem::exists(file));
    // After Reset the static getters return null, so code that may run later has to check them
    // before use.
    EXPECT_EQ(ClanGlobal::GetClan(), nullptr);
    EXPECT_EQ(ClanGlobal::GetClanClient(), nullptr);
}

// Ending the facade with a request pending answers it once, as a send failure.
TEST_F(ClanFacade, ResetAndDisposeAnswerAPendingRequestOnce) {
    // Both endings run on the same component: the second round starts it again after Dispose, and
    // the tear-down then calls Dispose after Reset.
    for (const bool reset : {false, true}) {
        const std::string user = reset ? "u-reset" : "u-dispose";
        ClanGlobal::IsUserLogin = false;
        Start(user);
        ASSERT_TRUE(LoggedIn()) << user;
        // The server keeps its answer back, so the request is certain to be pending when the
        // facade ends.
        server->HoldNext("team_rank_req");
        std::vector<int32_t> codes;
        ClanAPI::GetClanRanking([&](ResponseEvent& e) { codes.push_back(e.Code); });
        // Waiting until the server has the request makes sure that it is ended after it was sent,
        // not while still on its way out.
        ASSERT_TRUE(StepUntil([&] { return server->LastRequest(user, "team_rank_req").has_value(); })) << user;
        if (reset) global->Reset();
        else global->Dispose();
        // No frame is stepped in between, so the callback must have run inside Reset or Dispose.
        EXPECT_EQ(codes, std::vector<int32_t>{ErrorCode::EcSendFail}) << user;
        // The held answer is let go and two more seconds are stepped, to show that a late reply
        // cannot run the callback a second time.
        server->ReleaseHeld();
        Advance(2.0f);
        EXPECT_EQ(codes.size(), 1u) << user;
    }
}

// A request pending when the connection drops is answered (send failure), the first attempt
// starts at the next pump step, and the player logs in again.
TEST_F(ClanFacade, DroppedConnectionAnswersPendingRequestsReconnectsAndLogsInAgain) {
    std::vector<bool> network;
    Start("u-roamer");
    global->OnNetworkChange = [&](bool up) { network.push_back(up); };
    ASSERT_TRUE(LoggedIn());
    server->HoldNext("user_rank_req");
    std::optional<ResponseEvent> pending;
    ClanAPI::GetWorldPlayerRanking([&](ResponseEvent& e) { pending = e; });
    ASSERT_TRUE(StepUntil([&] { return !server->ActionsFrom("u-roamer").empty(); }));
    server->DropUser("u-roamer");
    ASSERT_TRUE(StepUntil([&] { return pending.has_value(); }));
    EXPECT_EQ(pending->Code, ErrorCode::EcSendFail);
    // A request ended by a lost connection reports IsSent false, while one that times out, as in
    // the silent server test below, reports true.
    EXPECT_FALSE(pending->IsSent);
    // Both conditions are needed: the count shows that the second login reached the server, the
    // flag that the client has taken in its answer.
    ASSERT_TRUE(StepUntil([&] { return server->LoginCount("u-roamer") == 2 && ClanGlobal::IsUserLogin; }));
    EXPECT_EQ(network, (std::vector<bool>{true, false, true}));
    // The retry count still stands at 1 after the successful login.
    EXPECT_EQ(global->GetClanClient()->RetryConnectCount(), 1);
    EXPECT_TRUE(LogContains("client retry(1) connect, interval:15"));
}

// Against an address where nothing listens: attempts at the next step, then 15 s apart, and
// with a limit of 3 two attempts in all.
TEST_F(ClanFacade, ReconnectAttemptsFollowTheIntervalAndTheLimit) {
    auto params = Params();
    // The probe server binds a port and is destroyed when the lambda returns, which gives a port
    // number that nothing listens on any more.
    const uint16_t deadPort = [&] {
        clanserver::WssServer probe(trust.Localhost(), {});
        return probe.Port();
    }();
    params.Url = "wss://localhost:" + std::to_string(deadPort) + "/";
    params.ReconnectMaxCount = 3;
    Start(Login("u-lonely"), params);
    auto* client = ClanGlobal::GetClanClient();
    // The default 1200 frames of 1/60 s make 20 s of stepped time, enough for the first attempt
    // and the 15 s before the second.
    ASSERT_TRUE(StepUntil([&] { return client->RetryConnectCount() == 2; }));
    // 14 s stay inside the interval that follows the second attempt, and the 1.5 s after them lead
    // past its end at 15 s.
    Advance(14.0f);
    EXPECT_EQ(client->RetryConnectCount(), 2);
    Advance(1.5f);
    // Reaching 3 is where the client gives up: the count goes up once more and the log reports the
    // limit, but no third attempt follows.
    ASSERT_TRUE(StepUntil([&] { return client->RetryConnectCount() == 3; }, 60));
    // 40 s cover more than two further intervals, so a client that went on trying would show a
    // higher count.
    Advance(40.0f);
    EXPECT_EQ(client->RetryConnectCount(), 3);
    EXPECT_TRUE(LogContains("client retry connect fail, reach max retry:3"));
    EXPECT_FALSE(ClanGlobal::IsUserLogin);
}

// The server stops answering a request: it times out with code 2, the socket reconnects and
// logs in again, and the reply that comes later is dropped.
TEST_F(ClanFacade, SilentServerTimesOutARequest) {
    auto params = Params();
    params.SendTimeout = 20;
    Start(Login("u-patient"), params);
    ASSERT_TRUE(LoggedIn());
    server->HoldNext("team_rank_req");
    std::optional<ResponseEvent> outcome;
    ClanAPI::GetClanRanking([&](ResponseEvent& e) { outcome = e; });
    // 19 s are just short of the 20 s limit. The wait after it goes on in steps of 0.1 s until the
    // time-out falls due.
    Advance(19.0f);
    EXPECT_FALSE(outcome.has_value());
    ASSERT_TRUE(StepUntil([&] { return outcome.has_value(); }, 200, 0.1f));
    EXPECT_EQ(outcome->Code, ErrorCode::EcRequestTimeout);
    EXPECT_EQ(outcome->Msg, "request wait response timeout");
    EXPECT_TRUE(outcome->IsSent);
    ASSERT_TRUE(StepUntil([&] { return server->LoginCount("u-patient") == 2 && ClanGlobal::IsUserLogin; }));
    // The held answer is let go only after the new login. Its request has already been answered
    // with the time-out, so the client logs the action and skips it.
    server->ReleaseHeld();
    ASSERT_TRUE(StepUntil([&] { return LogContains("client skip process action: team_rank_resp"); }));
}

// Pings go out every 10 s of logged-in time; an unanswered one is not written again while it
// is pending, and its time-out reconnects the socket.
TEST_F(ClanFacade, UnansweredHeartbeatReconnects) {
    // Set before the client starts, so that even its first ping goes unanswered.
    server->SetAnswerPings(false);
    auto params = Params();
    params.PingInterval = 10;
    params.SendTimeout = 20;
    Start(Login("u-beating"), params);
    ASSERT_TRUE(LoggedIn());
    // Counts the pings the server has received from this player, which shows what was really
    // written to the socket and not what the client meant to send.
    const auto pings = [&] {
        const auto actions = server->ActionsFrom("u-beating");
        return std::count(actions.begin(), actions.end(), "ping");
    };
    Advance(9.5f);
    EXPECT_EQ(pings(), 0);
    ASSERT_TRUE(StepUntil([&] { return pings() == 1; }, 30, 0.1f));
    // This stretch contains the moment for a second ping, but the first is then about 10.5 s old,
    // still within its 20 s limit, so the count must stay at 1.
    Advance(10.5f);
    EXPECT_EQ(pings(), 1);
    // At least 2 and not exactly 2: pings stay unanswered on the new connection too, so further
    // reconnects are possible.
    ASSERT_TRUE(StepUntil([&] { return server->LoginCount("u-beating") >= 2; }, 200, 0.1f));
    EXPECT_TRUE(LogContains("client send request timeout. action: ping"));
}

TEST_F(ClanFacade, BinaryFramesUnknownActionsAndRequestRecordsFromTheServerAreDropped) {
    Start("u-sturdy");
    ASSERT_TRUE(LoggedIn());
    server->SendBinaryTo("u-sturdy");
    server->SendTextTo("u-sturdy", R"({"action":"mystery_push","isok":true})");
    // login_req is a known action, but one that the client sends. Coming from the server it is
    // dropped in the same way as the unknown action before it.
    server->SendTextTo("u-sturdy", R"({"action":"login_req","user_id":"x"})");
    server->SendTextTo("u-sturdy", "not json at all");
    // The unreadable text is sent last. Once its log line is there the three messages before it
    // have been handled, so the checks below need no wait of their own.
    ASSERT_TRUE(StepUntil([&] { return LogContains("client decode message exception"); }));
    EXPECT_TRUE(LogContains("client recieved empty message, msg: websocket unsupport bytes message recieved"));
    EXPECT_TRUE(LogContains("client response proto decode fail. action: mystery_push"));
    EXPECT_TRUE(LogContains("client response proto decode fail. action: login_req"));
    EXPECT_TRUE(global->IsConnect());
    // A request that still succeeds proves that the dropped messages harmed neither the connection
    // nor the matching of replies.
    EXPECT_TRUE(Call([](auto cb) { ClanAPI::GetWorldPlayerRanking(cb); }).IsOk());
}

// The pump runs on every third frame. A reply that arrived behind a queue of broadcasts is
// matched in the first pump that takes it in; the broadcasts follow in order, a batch a pump.
// The server clock runs with the frames' real time.
TEST_F(ClanFacade, PumpRunsEveryThirdFrameAndMatchesARepliesBeforeTheBroadcastsAheadOfIt) {
    Start("u-steady");
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(Call([](auto cb) { ClanAPI::CreateClan("Steady", "", 1, 0, true, 10, cb); }).IsOk());
    auto chat = ClanGlobal::GetChat();
    std::vector<std::string> lines;
    chat->OnMsg = [&](const auto& msg) { lines.push_back(std::static_pointer_cast<Clan::MsgChatData>(msg)->content); };
    constexpr int kQueued = 400;  // enough to time a reply out at one record a pump
    // Sent before the ranking request, so the reply queues up behind all 400 broadcasts.
    for (int i = 1; i <= kQueued; ++i) server->SendTextTo("u-steady", ChatBroadcast(i, "u-other", std::to_string(i)));
    std::optional<ResponseEvent> ranking;
    ClanAPI::GetWorldPlayerRanking([&](ResponseEvent& e) { ranking = e; });
    auto* client = ClanGlobal::GetClanClient();
    // WaitFor lets real time pass without stepping the engine, so records pile up untouched: 400
    // broadcasts and the one reply make 401.
    ASSERT_TRUE(wss_testing::WaitFor([&] { return client->QueuedRecordCount() == kQueued + 1; }));
    // Steps the facade directly to choose the frame number. 301 and 302 are not multiples of 3 and
    // leave the queue alone; 303 is one and pumps.
    global->Step(301, 0.1f, 100.0f);
    global->Step(302, 0.1f, 100.1f);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(ranking.has_value());
    global->Step(303, 0.1f, 100.2f);
    ASSERT_TRUE(ranking.has_value());
    EXPECT_TRUE(ranking->IsOk());
    EXPECT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), static_cast<std::size_t>(kQueued));  // a batch, not the whole flood
    // Goes from one multiple of 3 to the next, so every call is a pump. The bound allows 400 of
    // them, enough even at one line a pump, and ends the loop if lines stop coming.
    for (int64_t frame = 306; lines.size() < kQueued && frame < 306 + 3 * kQueued; frame += 3)
        global->Step(frame, 0.1f, 100.5f);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kQueued));
    for (int i = 0; i < kQueued; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], std::to_string(i + 1));

    auto clan = ClanGlobal::GetClan();
    const int64_t before = clan->CurServerTimeStamp();
    // Frame 3000 is again a pump. The real time goes from 100.5 to 110.5 while the frame time is
    // only 0.1, so a gain of 10 shows that the server clock follows the real time.
    global->Step(3000, 0.1f, 110.5f);
    EXPECT_EQ(clan->CurServerTimeStamp() - before, 10);
}

TEST_F(ClanFacade, LocalChecksAnswerAtOnceWithTheirCodesAndTexts) {
    // Not logged in: every operation refuses with 4, except the energy request which stays silent.
    ClanGlobal::IsUserLogin = false;
    Start(Login(""), Params());  // an empty user id never logs in
    std::vector<int32_t> energyCodes;
    ClanAPI::SendEnergyRequest([&](ResponseEvent& e) { energyCodes.push_back(e.Code); });
    // No frame has been stepped since the call, so the one code shows that the callback ran inside
    // it.
    EXPECT_EQ(energyCodes, std::vector<int32_t>{ErrorCode::EcUserInvalid});
    EXPECT_EQ(Call([](auto cb) { ClanAPI::GetClanRanking(cb); }).Msg, "user is not login before.");

    // The connection comes up even though no login follows, so the refusals below are not caused
    // by a missing network.
    ASSERT_TRUE(StepUntil([&] { return global->IsConnect(); }));
    // Setting the flag by hand takes the calls past the login check, so that the parameter and
    // membership checks behind it give the answer.
    ClanGlobal::IsUserLogin = true;  // as if logged in, in no clan
    struct Case {
        const char* what;
        std::function<void(ClanAPI::Callback)> operation;
        int32_t code;
        const char* message;
    };
    const Case cases[] = {
        {"join without id", [](auto cb) { ClanAPI::JoinClan("", cb); }, 3, "clan team id invalid."},
        {"info without id", [](auto cb) { ClanAPI::GetInfo("", cb); }, 3, "clan team id invalid."},
        {"search without word", [](auto cb) { ClanAPI::Search("", 0, 5, cb); }, 3, "clan search world is invalid."},
        {"edit with a negative badge", [](auto cb) { ClanAPI::ApplyEditInfo("d", -1, true, 0, cb); }, 3,
         "there are invalid some parameters."},
        {"quit outside a clan", [](auto cb) { ClanAPI::QuitClan(cb); }, 6, "user was not a member of clan."},
        {"kick outside a clan", [](auto cb) { ClanAPI::KickMember("x", cb); }, 6, "user was not a member of clan."},
        {"friends without a network", [](auto cb) { ClanAPI::GetSocialFriendsRanking("", {"a"}, cb); }, 3,
         "the param social type is invalid."},
        {"friends without friends", [](auto cb) { ClanAPI::GetSocialFriendsRanking("fb", {}, cb); }, 3,
         "the param social friends is invalid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<ResponseEvent> got;
        // The callback must run before the operation returns: no frame is stepped here, and it
        // writes to a local of this round.
        c.operation([&](ResponseEvent& e) { got = e; });
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->Code, c.code);
        EXPECT_EQ(got->Msg, c.message);
    }
    // The server has no action on record under the empty user id, in keeping with refusals that
    // never leave the client.
    EXPECT_TRUE(server->ActionsFrom("").empty());
}

TEST_F(ClanFacade, SearchWindowIsWidenedBeforeItIsSent) {
    Start("u-seeker");
    ASSERT_TRUE(LoggedIn());
    struct Case {
        int start, end, sentStart, sentEnd;
    };
    // A negative start is raised to 0, and an end that is not above the start becomes start + 5:
    // 10 to 3 is sent as 10 to 15, 2 to 2 as 2 to 7, and -4 to 20 as 0 to 20.
    for (const Case c : {Case{10, 3, 10, 15}, Case{-4, 20, 0, 20}, Case{2, 2, 2, 7}}) {
        ASSERT_TRUE(Call([&](auto cb) { ClanAPI::Search("x", c.start, c.end, cb); }).IsOk());
        // Call has already waited for the answer, so the last search on the server's record is the
        // one from this round.
        const auto sent = server->LastRequest("u-seeker", "search_team_req");
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ((*sent)["start"], c.sentStart);
        EXPECT_EQ((*sent)["end"], c.sentEnd);
    }
}

}  // namespace
