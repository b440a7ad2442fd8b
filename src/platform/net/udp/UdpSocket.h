#pragma once
// A UDP socket (IPv4 or IPv6) bound to any local address and port, with a bounded receive that
// tells where each datagram came from.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/crypto/Bytes.h"

namespace platform {

class NetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A numeric address and port, comparable.
struct UdpEndpoint {
    std::string address;
    uint16_t port = 0;
    bool operator==(const UdpEndpoint&) const = default;
};

struct Datagram {
    Bytes data;
    UdpEndpoint from;
};

class UdpSocket {
public:
    // Resolves host (a name or a numeric address) for UDP; throws NetError when it cannot.
    static UdpEndpoint Resolve(const std::string& host, uint16_t port);

    // Opens a socket of the endpoint's family on any local address and port; throws NetError.
    explicit UdpSocket(const UdpEndpoint& family);
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    void SendTo(const UdpEndpoint& to, ByteView data);
    // The next datagram within timeoutMilliseconds; nothing when none came. Throws NetError.
    std::optional<Datagram> Receive(int32_t timeoutMilliseconds);
    uint16_t LocalPort() const;

private:
    int fd_ = -1;
};

}  // namespace platform
