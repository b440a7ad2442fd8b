#pragma once
// Loopback TLS websocket peers for tests: a CA made at test time, a trust file the client is
// pointed at, and a raw client that collects what it receives. Waits on real I/O are short
// and bounded.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestAuthority.h"
#include "platform/net/websocket/WebSocketClient.h"
#include "platform/storage/TestSupport.h"

namespace wss_testing {

// Polls the condition every millisecond for up to the bound; true when it held.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// A CA and its trust file; the client trusts it for as long as this lives.
class TrustedAuthority {
public:
    TrustedAuthority() {
        authority.WriteCaFile(folder / "ca.pem");
        platform::net::WebSocketTrust::SetCaFile((folder / "ca.pem").string());
    }
    ~TrustedAuthority() { platform::net::WebSocketTrust::SetCaFile(""); }
    clanserver::ServerIdentity Localhost() const { return authority.Issue({"localhost"}); }

    platform::testing::TempFolder folder;
    clanserver::TestAuthority authority;
};

// A websocket client that records its events.
class RawPeer {
public:
    explicit RawPeer(const std::string& url) {
        platform::net::WebSocketClient::Callbacks callbacks;
        callbacks.onOpen = [this] { Record([this] { ++opened; }); };
        callbacks.onMessage = [this](const std::string& data, bool binary) {
            Record([&] { (binary ? binaries : texts).push_back(data); });
        };
        callbacks.onError = [this](const std::string& message, const std::string&) { Record([&] { errors.push_back(message); }); };
        callbacks.onClose = [this] { Record([this] { ++closed; }); };
        client = std::make_unique<platform::net::WebSocketClient>(url, std::move(callbacks));
    }
    // The client's I/O thread records into the members below: it is joined before they go.
    ~RawPeer() { client.reset(); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    template <typename F>
    auto Read(F f) {
        std::lock_guard lock(mutex);
        return f();
    }
    bool Open() {
        client->Connect();
        return WaitFor([this] { return Read([this] { return opened > 0; }); });
    }
    // Waits for a text that contains the fragment; returns it, or "" when none came.
    std::string WaitText(const std::string& fragment) {
        std::string found;
        WaitFor([&] {
            return Read([&] {
                for (const auto& t : texts)
                    if (t.find(fragment) != std::string::npos) return (found = t), true;
                return false;
            });
        });
        return found;
    }

    std::unique_ptr<platform::net::WebSocketClient> client;
    int opened = 0;
    int closed = 0;
    std::vector<std::string> texts;
    std::vector<std::string> binaries;
    std::vector<std::string> errors;

private:
    template <typename F>
    void Record(F f) {
        std::lock_guard lock(mutex);
        f();
    }
    std::mutex mutex;
};

}  // namespace wss_testing
