/*
 * Runs one WebSocket connection over TLS at a time on an I/O thread that each client owns. Public
 * methods check or change the atomic state on the caller's thread and post the rest to the I/O
 * thread, where the session, its outbox and its flags are used without a lock. Connecting goes
 * through Start and Handshake to Read, which then re-arms itself; outgoing items pass through
 * Enqueue and WriteNext. Once a session exists, its failures and closes meet in End. Callbacks run
 * on the I/O thread under a mutex, so DetachCallbacks can cut them off.
 */
#include "platform/net/websocket/WebSocketClient.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;

namespace {
std::mutex trustMutex;
std::string trustCaFile;

// How long connecting (resolve, TCP, TLS and websocket handshakes) and closing may take.
constexpr auto HandshakeTimeout = std::chrono::seconds(5);
}  // namespace

void WebSocketTrust::SetCaFile(std::string path) {
    std::lock_guard lock(trustMutex);
    trustCaFile = std::move(path);
}

std::string WebSocketTrust::CaFile() {
    std::lock_guard lock(trustMutex);
    return trustCaFile;
}

bool WebSocketUrl::Parse(const std::string& url, WebSocketUrl& out) {
    static const std::string scheme = "wss://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
    const std::string rest = url.substr(scheme.size());
    // After the scheme, "host:8443/chat?x=1" gives host "host", port "8443" and target
    // "/chat?x=1"; "host" alone gets port 443 and target "/". The out parameter may be partly
    // filled when the result is false.
    const auto slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    out.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    const auto colon = authority.rfind(':');
    if (colon == std::string::npos) {
        out.host = authority;
        out.port = "443";
    } else {
        out.host = authority.substr(0, colon);
        out.port = authority.substr(colon + 1);
        if (out.port.empty() || out.port.find_first_not_of("0123456789") != std::string::npos) return false;
    }
    return !out.host.empty();
}

namespace {

enum class OutKind { Text, Ping, Close };
struct Outgoing {
    OutKind kind;
    std::string payload;
};

// Holds what one connection needs. A new one is made for each connect and its handlers hold it by
// shared_ptr, so it lasts until the last pending operation has returned, even after End has let go
// of it.
struct Session {
    Session(asio::io_context& io, std::shared_ptr<ssl::context> context)
        : ctx(std::move(context)), resolver(io), stream(io, *ctx) {}
    std::shared_ptr<ssl::context> ctx;  // outlives the stream that refers to it
    tcp::resolver resolver;
    websocket::stream<beast::ssl_stream<beast::tcp_stream>> stream;
    beast::flat_buffer buffer;
    std::deque<Outgoing> outbox;
    bool opened = false;
    bool ended = false;
    bool closing = false;
    // Set when connecting is given up, so that the resulting error counts as a clean end.
    bool cancelled = false;
};

}  // namespace

struct WebSocketClient::Impl {
    Impl(std::atomic<State>& state, Callbacks cb) : state(state), callbacks(std::move(cb)) {
        thread = std::thread([this] { io.run(); });
    }

    asio::io_context io;
    // Keeps io.run() from returning while there is nothing to do; the destructor releases it.
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    std::atomic<State>& state;
    std::recursive_mutex callbackMutex;
    Callbacks callbacks;
    std::shared_ptr<Session> current;  // I/O thread only
    WebSocketUrl address;
    std::thread thread;

    // The lock is held for the whole call, so DetachCallbacks on another thread waits for a
    // running callback. It is recursive so that a callback may take it again on the same thread.
    template <typename F>
    void Fire(F&& call) {
        std::lock_guard lock(callbackMutex);
        call(callbacks);
    }

    void FireErrorAndClose(const std::string& message, const std::string& detail) {
        Fire([&](Callbacks& c) { if (c.onError) c.onError(message, detail); });
        Fire([](Callbacks& c) { if (c.onClose) c.onClose(); });
    }

    void End(const std::shared_ptr<Session>& session, beast::error_code ec, const char* stage) {
        // A read and a write can both fail on the same broken connection, and handlers of an
        // earlier session can arrive late. This check lets only the first one through, so onClose
        // fires once per session.
        if (session != current || session->ended) return;
        session->ended = true;
        // Cleared, and the state set to Closed, before any callback runs, so that onClose may call
        // Connect again.
        current.reset();
        state = State::Closed;
        beast::error_code ignored;
        beast::get_lowest_layer(session->stream).socket().close(ignored);
        // A close we asked for may end with the peer dropping TCP before the TLS goodbye.
        const bool truncatedAfterClose =
            session->closing && (ec == ssl::error::stream_truncated || ec == asio::error::eof ||
                                ec == asio::error::operation_aborted);
        const bool clean = !ec || session->cancelled || ec == websocket::error::closed || truncatedAfterClose;
        if (!clean)
            Fire([&](Callbacks& c) {
                if (c.onError) c.onError(ec.message(), std::string(stage) + ": " + ec.message() + " [" + ec.category().name() + "]");
            });
        Fire([](Callbacks& c) { if (c.onClose) c.onClose(); });
    }

    // Built anew for each connection, so a changed CA file takes effect at the next connect. A
    // file that cannot be loaded throws, and Start turns that into an error callback.
    std::shared_ptr<ssl::context> MakeContext() {
        auto ctx = std::make_shared<ssl::context>(ssl::context::tls_client);
        ctx->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                         ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        SSL_CTX_set_min_proto_version(ctx->native_handle(), TLS1_2_VERSION);
        ctx->set_verify_mode(ssl::verify_peer);
        const std::string caFile = WebSocketTrust::CaFile();
        if (caFile.empty())
            ctx->set_default_verify_paths();
        else
            ctx->load_verify_file(caFile);
        return ctx;
    }

    void Start() {
        if (current) return;
        std::shared_ptr<Session> session;
        try {
            session = std::make_shared<Session>(io, MakeContext());
        } catch (const std::exception& e) {
            state = State::Closed;
            FireErrorAndClose("tls setup failed", e.what());
            return;
        }
        current = session;
        auto& tls = session->stream.next_layer();
        SSL_set_tlsext_host_name(tls.native_handle(), address.host.c_str());
        // verify_peer covers only the certificate chain; this callback adds the check that the
        // certificate belongs to the host.
        tls.set_verify_callback(ssl::host_name_verification(address.host));
        // Set once and not renewed between the steps, so the TCP connect and the TLS handshake
        // share this limit.
        beast::get_lowest_layer(session->stream).expires_after(HandshakeTimeout);
        session->resolver.async_resolve(address.host, address.port,
            [this, session](beast::error_code ec, tcp::resolver::results_type results) {
                // A cancel can come when the success is already queued, so the flag is tested as
                // well as the error.
                if (ec || session->cancelled) return End(session, ec, "resolve");
                // Only loopback and ordinary addresses: a resolver answer is used as it is.
                beast::get_lowest_layer(session->stream).async_connect(results,
                    [this, session](beast::error_code ec, const tcp::endpoint&) {
                        if (ec || session->cancelled) return End(session, ec, "connect");
                        Handshake(session);
                    });
            });
    }

    void Handshake(const std::shared_ptr<Session>& session) {
        session->stream.next_layer().async_handshake(ssl::stream_base::client, [this, session](beast::error_code ec) {
            if (ec || session->cancelled) return End(session, ec, "tls handshake");
            // From here the websocket layer keeps its own timers; the TCP deadline would otherwise
            // cut off the open connection.
            beast::get_lowest_layer(session->stream).expires_never();
            websocket::stream_base::timeout timeouts{};
            timeouts.handshake_timeout = HandshakeTimeout;
            timeouts.idle_timeout = websocket::stream_base::none();
            timeouts.keep_alive_pings = false;
            session->stream.set_option(timeouts);
            session->stream.read_message_max(MaxMessageBytes);
            const std::string hostField = address.host + ":" + address.port;
            session->stream.async_handshake(hostField, address.target, [this, session](beast::error_code ec) {
                if (ec || session->cancelled) return End(session, ec, "websocket handshake");
                // This flag and the state are set before onOpen so that a Send made inside it is
                // accepted and queued. Reading starts afterwards, so onOpen precedes any
                // onMessage.
                session->opened = true;
                state = State::Open;
                Fire([](Callbacks& c) { if (c.onOpen) c.onOpen(); });
                Read(session);
            });
        });
    }

    void Read(const std::shared_ptr<Session>& session) {
        session->stream.async_read(session->buffer, [this, session](beast::error_code ec, std::size_t) {
            if (ec) return End(session, ec, "read");
            // The data is copied out before the buffer is emptied, and the next read starts only
            // after the callback returns. Messages thus arrive in order, and a slow callback holds
            // up the reading.
            const std::string data = beast::buffers_to_string(session->buffer.data());
            const bool binary = !session->stream.got_text();
            session->buffer.consume(session->buffer.size());
            Fire([&](Callbacks& c) { if (c.onMessage) c.onMessage(data, binary); });
            Read(session);
        });
    }

    void Enqueue(Outgoing out) {
        auto session = current;
        if (!session || !session->opened || session->ended || session->closing) return;
        if (out.kind == OutKind::Close) session->closing = true;
        session->outbox.push_back(std::move(out));
        // The front item stays in the outbox until its write completes, so a size of 1 means
        // nothing else is in flight. A second and third item make it 2 and 3 and wait for
        // WriteNext.
        if (session->outbox.size() == 1) WriteNext(session);
    }

    // One write-side operation at a time: text frames, pings and the close handshake in order.
    void WriteNext(const std::shared_ptr<Session>& session) {
        if (session->outbox.empty() || session->ended) return;
        // The text write uses this payload in place. The reference stays valid because push_back
        // on a deque does not move elements and the item is popped only on completion.
        Outgoing& out = session->outbox.front();
        auto done = [this, session](beast::error_code ec, std::size_t = 0) {
            if (ec) return End(session, ec, "write");
            const bool wasClose = session->outbox.front().kind == OutKind::Close;
            session->outbox.pop_front();
            if (wasClose) return;  // the read side sees the peer's close and ends the session
            WriteNext(session);
        };
        switch (out.kind) {
        case OutKind::Text:
            session->stream.text(true);
            session->stream.async_write(asio::buffer(out.payload), done);
            break;
        case OutKind::Ping:
            session->stream.async_ping(websocket::ping_data(out.payload.substr(0, 125)),
                                       [done](beast::error_code ec) { done(ec); });
            break;
        case OutKind::Close:
            // A control frame holds 125 bytes, two of them the close code, which leaves 123 for
            // the reason; 120 stays within that.
            session->stream.async_close(websocket::close_reason(websocket::close_code::normal, out.payload.substr(0, 120)),
                                        [done](beast::error_code ec) { done(ec); });
            break;
        }
    }

    void Cancel() {
        auto session = current;
        if (!session) return;
        if (session->opened) {
            Enqueue({OutKind::Close, "normal close."});
            return;
        }
        // Set before the cancels, whose handlers lead to End; it then reports onClose without
        // onError.
        session->cancelled = true;
        session->resolver.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(session->stream).socket().cancel(ignored);
    }
};

WebSocketClient::WebSocketClient(std::string url, Callbacks callbacks)
    : url_(std::move(url)), impl_(std::make_unique<Impl>(state_, std::move(callbacks))) {}

WebSocketClient::~WebSocketClient() {
    DetachCallbacks();
    asio::post(impl_->io, [impl = impl_.get()] {
        if (impl->current) {
            impl->current->cancelled = true;
            beast::error_code ignored;
            beast::get_lowest_layer(impl->current->stream).socket().close(ignored);
        }
    });
    impl_->guard.reset();
    // stop makes run() return even with operations pending. After the join no handler can still
    // use impl_, which the posted lambdas hold as a raw pointer. Because of the join, the
    // destructor must not run on the I/O thread.
    impl_->io.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

void WebSocketClient::Connect() {
    WebSocketUrl address;
    if (!WebSocketUrl::Parse(url_, address)) {
        asio::post(impl_->io, [impl = impl_.get()] {
            impl->FireErrorAndClose("only wss:// addresses are accepted", "refused address");
        });
        return;
    }
    State expected = State::Closed;
    // Only the call that moves Closed to Connecting goes on; calls while connecting, open or
    // closing are ignored.
    if (!state_.compare_exchange_strong(expected, State::Connecting)) return;
    asio::post(impl_->io, [impl = impl_.get(), address] {
        impl->address = address;
        impl->Start();
    });
}

bool WebSocketClient::Send(std::string text) {
    if (state_ != State::Open) return false;
    asio::post(impl_->io, [impl = impl_.get(), text = std::move(text)]() mutable {
        impl->Enqueue({OutKind::Text, std::move(text)});
    });
    // True means handed over, not sent: Enqueue drops the text if the connection ends or starts
    // closing first.
    return true;
}

void WebSocketClient::Close(std::string reason) {
    const State now = state_;
    if (now == State::Closed || now == State::Closing) return;
    state_ = State::Closing;
    asio::post(impl_->io, [impl = impl_.get(), reason = std::move(reason)]() mutable {
        auto session = impl->current;
        if (!session) return;
        // An open session gets the closing handshake after what is already queued; one still
        // connecting is cancelled and the reason goes unused.
        if (session->opened)
            impl->Enqueue({OutKind::Close, std::move(reason)});
        else
            impl->Cancel();
    });
}

bool WebSocketClient::Ping(std::string payload) {
    if (state_ != State::Open) return false;
    asio::post(impl_->io, [impl = impl_.get(), payload = std::move(payload)]() mutable {
        impl->Enqueue({OutKind::Ping, std::move(payload)});
    });
    return true;
}

void WebSocketClient::DetachCallbacks() {
    std::lock_guard lock(impl_->callbackMutex);
    // Fire's callers test each callback before calling it, so emptied ones are skipped while the
    // connection carries on.
    impl_->callbacks = {};
}

}  // namespace platform::net
