#include "ClanTestSupport.h"

namespace {

class ClanServerShutdown : public clan_testing::ClanFixture {};

// The server goes while a logged-in player's requests are still being read and answered: the
// answers under way must find the server intact, not a half-freed one.
TEST_F(ClanServerShutdown, StopsWhileRequestsAreStillBeingAnswered) {
    for (int round = 0; round < 5; ++round) {
        if (!server) server = std::make_unique<clanserver::ClanServer>(trust.Localhost());
        auto peer = Peer("p" + std::to_string(round));
        const std::string ping = nlohmann::ordered_json{{"action", "ping"}}.dump();
        for (int i = 0; i < 400; ++i) peer->client->Send(ping);
        ASSERT_NE(peer->WaitText("\"pong\""), "");
        server.reset();
    }
}

}  // namespace
