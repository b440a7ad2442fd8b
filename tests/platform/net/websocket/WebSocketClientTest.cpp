/*
 * Runs the websocket client against a real TLS server on loopback. A TrustedAuthority issues the
 * server's certificate and points the client at its CA file, so it has to be alive before a peer
 * connects. The client's events arrive on its I/O thread and are recorded under a lock, which is
 * why the tests look at them through Read and wait with a time bound. Address parsing is tested
 * without a connection.
 */
#include <gtest/gtest.h>

#include "WssServer.h"
#include "platform/net/websocket/WssTestSupport.h"

namespace {

using wss_testing::RawPeer;
using wss_testing::TrustedAuthority;
using wss_testing::WaitFor;

// An echo server: every text comes back, a text "binary" comes back as a binary frame.
struct EchoServer {
    // The handler captures this and uses server, which is assigned only after the handler is
    // built. That works because no text can arrive before a client has the port, and it means an
    // EchoServer must not be moved.
    explicit EchoServer(const clanserver::ServerIdentity& identity) {
        clanserver::WssServer::Handler handler;
        handler.onText = [this](clanserver::WssServer::ConnectionId id, const std::string& text) {
            if (text == "binary")
                server->SendBinary(id, "\x01\x02");
            else
                server->SendText(id, text);
        };
        server = std::make_unique<clanserver::WssServer>(identity, handler);
    }
    std::string Url(const std::string& host = "localhost") const {
        return "wss://" + host + ":" + std::to_string(server->Port()) + "/";
    }
    std::unique_ptr<clanserver::WssServer> server;
};

TEST(WebSocketClient, VerifiedConnectionCarriesTextAndBinaryFramesAndClosesCleanly) {
    TrustedAuthority trust;
    EchoServer echo(trust.Localhost());
    RawPeer peer(echo.Url());
    ASSERT_TRUE(peer.Open());
    EXPECT_EQ(peer.client->GetState(), platform::net::WebSocketClient::State::Open);
    EXPECT_TRUE(peer.client->Send("hello"));
    EXPECT_TRUE(peer.client->Send("binary"));
    EXPECT_TRUE(peer.client->Ping("p"));
    EXPECT_EQ(peer.WaitText("hello"), "hello");
    // The binary reply arrives on the I/O thread at some later moment, so the count is polled
    // under the lock.
    EXPECT_TRUE(WaitFor([&] { return peer.Read([&] { return peer.binaries.size() == 1; }); }));
    peer.client->Close();
    EXPECT_TRUE(WaitFor([&] { return peer.Read([&] { return peer.closed == 1; }); }));
    EXPECT_TRUE(peer.Read([&] { return peer.errors.empty(); })) << peer.Read([&] { return peer.errors.empty() ? std::string() : peer.errors[0]; });
    EXPECT_FALSE(peer.client->Send("after close"));
}

// Each of these must never open: an untrusted CA, a name the certificate does not carry, a
// plain ws:// address.
TEST(WebSocketClient, RefusesUntrustedPeersWrongHostsAndPlainAddresses) {
    TrustedAuthority trust;
    EchoServer echo(trust.Localhost());

    // The stranger's certificate does name localhost, so the unknown CA is the only thing wrong
    // with it.
    clanserver::TestAuthority stranger("another authority");
    EchoServer strangerServer(stranger.Issue({"localhost"}));

    struct Case {
        const char* what;
        std::string url;
    };
    const Case cases[] = {
        {"certificate from an untrusted CA", strangerServer.Url()},
        {"host name not in the certificate", echo.Url("127.0.0.1")},
        {"plain websocket address", "ws://localhost:" + std::to_string(echo.server->Port()) + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer peer(c.url);
        // Calls Connect directly, since Open would sit out its full five seconds waiting for an
        // event that must not come. A refused connection still reports one close.
        peer.client->Connect();
        EXPECT_TRUE(WaitFor([&] { return peer.Read([&] { return peer.closed == 1; }); }));
        EXPECT_EQ(peer.Read([&] { return peer.opened; }), 0);
        EXPECT_FALSE(peer.Read([&] { return peer.errors.empty(); }));
    }
}

TEST(WebSocketClient, ParsesOnlySecureAddresses) {
    platform::net::WebSocketUrl url;
    ASSERT_TRUE(platform::net::WebSocketUrl::Parse("wss://localhost:8443/clan", url));
    EXPECT_EQ(url.host, "localhost");
    EXPECT_EQ(url.port, "8443");
    EXPECT_EQ(url.target, "/clan");
    ASSERT_TRUE(platform::net::WebSocketUrl::Parse("wss://example.test", url));
    EXPECT_EQ(url.port, "443");
    EXPECT_EQ(url.target, "/");
    // In turn: a plain scheme, a foreign scheme, an empty host, a port that is not a number, and
    // user information before the host.
    for (const char* bad : {"ws://localhost:1/", "https://localhost/", "wss://", "wss://host:x/", "wss://u@host/"})
        EXPECT_FALSE(platform::net::WebSocketUrl::Parse(bad, url)) << bad;
}

}  // namespace
