// The clan client under load: 200 players on the server and a flood of clan messages with the
// client's own requests in between. Nothing is lost and no reply times out, within a bounded
// number of frames.

#include <algorithm>
#include <memory>
#include <vector>

#include "clan/ClanTestSupport.h"
#include "clan/proto/ErrorCode.h"

namespace {

using clan_testing::ClanFixture;
using Clan::ClanAPI;
using Clan::ClanGlobal;
using Clan::ErrorCode;
using Clan::ResponseEvent;

class ClanLoad : public ClanFixture {};

TEST_F(ClanLoad, TwoHundredClientsAndTenThousandMessagesLoseAndTimeOutNothing) {
    constexpr int kClients = 200;
    constexpr int kMessages = 10000;
    Start("u-load");
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(Call([](auto cb) { ClanAPI::CreateClan("Crowd", "", 1, 0, true, 10, cb); }).IsOk());
    // The other players connect and log in all at once.
    std::vector<std::unique_ptr<wss_testing::RawPeer>> peers;
    for (int i = 1; i < kClients; ++i) {
        peers.push_back(std::make_unique<wss_testing::RawPeer>(Url()));
        peers.back()->client->Connect();
    }
    auto all = [&](const std::function<bool(wss_testing::RawPeer&)>& test) {
        return wss_testing::WaitFor(
            [&] { return std::all_of(peers.begin(), peers.end(), [&](const auto& peer) { return test(*peer); }); },
            std::chrono::seconds(10));
    };
    ASSERT_TRUE(all([](auto& peer) { return peer.Read([&] { return peer.opened > 0; }); }));
    for (int i = 1; i < kClients; ++i) {
        const std::string id = "u-peer-" + std::to_string(i);
        peers[static_cast<std::size_t>(i - 1)]->client->Send(
            nlohmann::ordered_json{{"action", "login_req"}, {"user_id", id}, {"lv", 5}, {"token", server->TokenFor(id)}}
                .dump());
    }
    ASSERT_TRUE(all([](auto& peer) { return peer.Read([&] { return !peer.texts.empty(); }); }));
    ASSERT_EQ(server->ConnectionCount(), kClients);

    // What the callbacks count lives as long as they do: a request still pending when the test
    // fails is answered by the fixture's tear-down, after this scope.
    struct Tally {
        int received = 0;
        int64_t lastIndex = 0;
        bool inOrder = true;
        std::vector<int32_t> codes;
        bool asking = false;
    };
    const auto tally = std::make_shared<Tally>();
    auto chat = ClanGlobal::GetChat();
    chat->OnMsg = [tally](const auto& msg) {
        const auto line = std::static_pointer_cast<Clan::MsgChatData>(msg);
        tally->inOrder = tally->inOrder && line->chat_index == tally->lastIndex + 1;
        tally->lastIndex = line->chat_index;
        ++tally->received;
    };
    int sent = 0;
    // Each frame: more messages from the players, and a new request whenever the last is answered.
    const bool done = StepUntil(
        [&] {
            for (int k = 0; k < 100 && sent < kMessages; ++k, ++sent)
                server->SendTextTo("u-load", ChatBroadcast(sent + 1, "u-peer-" + std::to_string(1 + sent % (kClients - 1)),
                                                           std::to_string(sent + 1)));
            if (!tally->asking && tally->received < kMessages) {
                tally->asking = true;
                ClanAPI::GetWorldPlayerRanking([tally](ResponseEvent& e) {
                    tally->codes.push_back(e.Code);
                    tally->asking = false;
                });
            }
            return tally->received == kMessages && !tally->asking;
        },
        12000, clan_testing::FrameTime, std::chrono::microseconds(300));
    EXPECT_TRUE(done) << tally->received << " of " << kMessages << " messages";
    EXPECT_EQ(tally->received, kMessages);
    EXPECT_TRUE(tally->inOrder);
    // The server answers each request behind the messages queued for the client before it.
    ASSERT_GE(tally->codes.size(), 3u);
    for (int32_t code : tally->codes) EXPECT_EQ(code, ErrorCode::EcOk);
    EXPECT_FALSE(LogContains("client send request timeout"));
}

}  // namespace
