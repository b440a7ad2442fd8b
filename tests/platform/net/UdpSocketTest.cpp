// UDP on loopback: a datagram arrives with the address and port it came from, and a receive
// with nothing to read ends at its time-out.

#include <gtest/gtest.h>

#include "platform/net/udp/UdpSocket.h"

namespace {

TEST(UdpSocketTest, DatagramsTellWhereTheyCameFrom) {
    const platform::UdpEndpoint loopback = platform::UdpSocket::Resolve("127.0.0.1", 0);
    platform::UdpSocket server(loopback);
    platform::UdpSocket client(loopback);
    const platform::UdpEndpoint serverAddress{"127.0.0.1", server.LocalPort()};
    client.SendTo(serverAddress, platform::asBytes("ping"));
    const auto received = server.Receive(2000);
    ASSERT_TRUE(received);
    EXPECT_EQ(platform::asText(received->data), "ping");
    EXPECT_EQ(received->from, (platform::UdpEndpoint{"127.0.0.1", client.LocalPort()}));

    server.SendTo(received->from, platform::asBytes("pong"));
    const auto answer = client.Receive(2000);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->from, serverAddress);
    EXPECT_FALSE(client.Receive(0));
}

TEST(UdpSocketTest, BadAddressesAreErrors) {
    platform::UdpSocket socket(platform::UdpSocket::Resolve("127.0.0.1", 0));
    EXPECT_THROW(socket.SendTo({"not an address", 1}, platform::asBytes("x")), platform::NetError);
}

}  // namespace
