/*
 * Sends and receives UDP datagrams through one descriptor per object, bound to a port the system
 * picks. Resolve turns a host into a numeric endpoint whose address decides the socket's family at
 * construction. SendTo expects the same kind of endpoint, since it parses numeric text and does no
 * look-up. Receive waits up to the given time and returns the data with its sender in that form,
 * so a reply can go straight back. Failures surface as NetError, except in LocalPort, which
 * returns 0.
 */
#include "platform/net/udp/UdpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Upper bound for one received datagram; recvfrom discards whatever exceeds the buffer.
constexpr std::size_t kMaxDatagram = 2048;

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

UdpEndpoint FromSockaddr(const sockaddr_storage& address) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    UdpEndpoint endpoint;
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text.data(), text.size());
        endpoint.port = ntohs(v6.sin6_port);
    } else {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size());
        endpoint.port = ntohs(v4.sin_port);
    }
    endpoint.address = text.data();
    return endpoint;
}

bool IsV6(const UdpEndpoint& endpoint) { return endpoint.address.find(':') != std::string::npos; }

}  // namespace

UdpEndpoint UdpSocket::Resolve(const std::string& host, uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // No service is passed, so the caller's port is put in below. Of several addresses the first
    // is taken.
    const int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (status != 0 || !found) throw NetError("cannot resolve " + host + ": " + ::gai_strerror(status));
    sockaddr_storage address{};
    // The address is copied out because freeaddrinfo releases the list that holds it.
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    UdpEndpoint endpoint = FromSockaddr(address);
    endpoint.port = port;
    return endpoint;
}

UdpSocket::UdpSocket(const UdpEndpoint& family) {
    const bool v6 = IsV6(family);
    fd_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw NetError(ErrnoText("socket"));
    sockaddr_storage local{};
    socklen_t length = 0;
    if (v6) {
        auto& any = reinterpret_cast<sockaddr_in6&>(local);
        any.sin6_family = AF_INET6;
        any.sin6_addr = in6addr_any;
        length = sizeof(sockaddr_in6);
    } else {
        auto& any = reinterpret_cast<sockaddr_in&>(local);
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        length = sizeof(sockaddr_in);
    }
    // The port was left at 0 above, which asks the system for a free one; LocalPort tells which.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), length) != 0) {
        // Built before close, which could overwrite errno. The descriptor is closed by hand since
        // a throwing constructor runs no destructor.
        const std::string text = ErrnoText("bind");
        ::close(fd_);
        throw NetError(text);
    }
}

UdpSocket::~UdpSocket() {
    if (fd_ >= 0) ::close(fd_);
}

void UdpSocket::SendTo(const UdpEndpoint& to, ByteView data) {
    sockaddr_storage address{};
    socklen_t length = 0;
    if (IsV6(to)) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(to.port);
        if (inet_pton(AF_INET6, to.address.c_str(), &v6.sin6_addr) != 1) throw NetError("bad address " + to.address);
        length = sizeof(sockaddr_in6);
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(address);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(to.port);
        if (inet_pton(AF_INET, to.address.c_str(), &v4.sin_addr) != 1) throw NetError("bad address " + to.address);
        length = sizeof(sockaddr_in);
    }
    const ssize_t sent = ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&address), length);
    if (sent < 0 || static_cast<std::size_t>(sent) != data.size()) throw NetError(ErrnoText("sendto"));
}

std::optional<Datagram> UdpSocket::Receive(int32_t timeoutMilliseconds) {
    pollfd waiting{fd_, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, timeoutMilliseconds);
    if (ready < 0 && errno != EINTR) throw NetError(ErrnoText("poll"));
    // A timeout and an interrupting signal both count as nothing received, so a caller may get
    // nothing before the time is up.
    if (ready <= 0) return std::nullopt;
    Datagram datagram;
    datagram.data.resize(kMaxDatagram);
    sockaddr_storage from{};
    socklen_t length = sizeof(from);
    const ssize_t got = ::recvfrom(fd_, datagram.data.data(), datagram.data.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) throw NetError(ErrnoText("recvfrom"));
    // Cuts the buffer to what arrived. An empty datagram gives a Datagram with no data, which
    // differs from the nullopt of a timeout.
    datagram.data.resize(static_cast<std::size_t>(got));
    datagram.from = FromSockaddr(from);
    return datagram;
}

uint16_t UdpSocket::LocalPort() const {
    sockaddr_storage local{};
    socklen_t length = sizeof(local);
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
    return FromSockaddr(local).port;
}

}  // namespace platform
