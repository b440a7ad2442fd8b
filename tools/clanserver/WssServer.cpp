/*
 * Serves websockets over TLS from one I/O thread that owns the acceptor, the connection map and
 * every stream, so none of them needs a lock. The public send, drop and post calls only queue work
 * for that thread. A connection goes through TCP accept, TLS handshake and websocket handshake,
 * then a loop of reads, while writes drain its outbox one message at a time. Failures and drops
 * meet in End, and Stop shuts the thread down.
 */
#include "WssServer.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <map>
#include <thread>

namespace clanserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;

namespace {

// Held by the map and by the callbacks of pending operations, so it outlives its map entry until
// the last callback is gone.
struct Connection {
    Connection(tcp::socket socket, ssl::context& ctx) : stream(std::move(socket), ctx) {}
    websocket::stream<beast::ssl_stream<beast::tcp_stream>> stream;
    beast::flat_buffer buffer;
    // The front entry is the one being written. Appending to a deque does not move existing
    // elements, so the write's buffer stays valid.
    std::deque<std::pair<bool, std::string>> outbox;  // (binary, payload)
    // Set once the websocket handshake succeeds; onClose is reported only for connections that got
    // this far.
    bool open = false;
    bool ended = false;
};

}  // namespace

struct WssServer::Impl {
    Impl(const ServerIdentity& identity, Handler h, uint16_t port)
        : ctx(ssl::context::tls_server), handler(std::move(h)), acceptor(io) {
        // Leaves TLS 1.2 and newer.
        ctx.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                        ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        ctx.use_certificate_chain(asio::buffer(identity.certificatePem));
        ctx.use_private_key(asio::buffer(identity.privateKeyPem), ssl::context::pem);
        const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
        acceptor.open(endpoint.protocol());
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen();
        // With port 0 the system picks the port, so the real number is known only after binding.
        boundPort = acceptor.local_endpoint().port();
        // The first accept is queued and all members are set before the thread starts, so the
        // thread never sees a half-built Impl. A bad certificate or a taken port throws before
        // there is a thread to join.
        Accept();
        thread = std::thread([this] { io.run(); });
    }

    asio::io_context io;
    // Keeps io.run() from returning when no operation is pending; io.stop() in Stop ends it.
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    ssl::context ctx;
    Handler handler;
    tcp::acceptor acceptor;
    std::map<ConnectionId, std::shared_ptr<Connection>> connections;
    // Ids count up and are not reused, so a late send to an ended connection cannot reach a newer
    // one.
    ConnectionId nextId = 1;
    uint16_t boundPort = 0;  // read by other threads; the acceptor is the I/O thread's
    std::thread thread;

    void Accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec) return;
            const ConnectionId id = nextId++;
            auto conn = std::make_shared<Connection>(std::move(socket), ctx);
            connections[id] = conn;
            // A client that has not finished the TLS handshake within 5 seconds is cut off, and
            // the handshake callback then gets an error.
            beast::get_lowest_layer(conn->stream).expires_after(std::chrono::seconds(5));
            conn->stream.next_layer().async_handshake(ssl::stream_base::server, [this, id, conn](beast::error_code ec) {
                if (ec) return End(id, conn);
                // The websocket layer brings its own timeouts from here on, and Beast requires the
                // TCP stream's timer to be off while they are used.
                beast::get_lowest_layer(conn->stream).expires_never();
                conn->stream.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
                // 1 << 20 is 1048576 bytes; a longer message fails the read and ends the
                // connection.
                conn->stream.read_message_max(1u << 20);
                conn->stream.async_accept([this, id, conn](beast::error_code ec) {
                    if (ec) return End(id, conn);
                    conn->open = true;
                    // Called before the first Read, so onOpen comes ahead of any onText for this
                    // id.
                    if (handler.onOpen) handler.onOpen(id);
                    Read(id, conn);
                });
            });
            // Waits for the next client at once, without waiting for this one's handshakes.
            Accept();
        });
    }

    void Read(ConnectionId id, const std::shared_ptr<Connection>& conn) {
        conn->stream.async_read(conn->buffer, [this, id, conn](beast::error_code ec, std::size_t) {
            if (ec) return End(id, conn);
            const std::string text = beast::buffers_to_string(conn->buffer.data());
            // The text was copied out first, because consuming gives up the bytes. Without this
            // the next message would be appended to the old one.
            conn->buffer.consume(conn->buffer.size());
            // Binary messages are read and discarded.
            if (conn->stream.got_text() && handler.onText) handler.onText(id, text);
            if (!conn->ended) Read(id, conn);
        });
    }

    void End(ConnectionId id, const std::shared_ptr<Connection>& conn) {
        // Closing the socket makes the pending read or write fail, and its callback comes here
        // again; the flag makes the work and onClose happen once.
        if (conn->ended) return;
        conn->ended = true;
        beast::error_code ignored;
        beast::get_lowest_layer(conn->stream).socket().close(ignored);
        connections.erase(id);
        if (conn->open && handler.onClose) handler.onClose(id);
    }

    void Enqueue(ConnectionId id, bool binary, std::string payload) {
        auto it = connections.find(id);
        // A payload for an unknown, ended or not yet open connection is dropped silently.
        if (it == connections.end() || !it->second->open) return;
        auto conn = it->second;
        conn->outbox.emplace_back(binary, std::move(payload));
        // Beast allows one write at a time. Size 1 means none is running; otherwise the running
        // write's completion picks this entry up. Three quick sends start one write, and the
        // completions shrink the outbox from 3 to 0 in order.
        if (conn->outbox.size() == 1) WriteNext(id, conn);
    }

    void WriteNext(ConnectionId id, const std::shared_ptr<Connection>& conn) {
        if (conn->outbox.empty() || conn->ended) return;
        conn->stream.binary(conn->outbox.front().first);
        conn->stream.async_write(asio::buffer(conn->outbox.front().second),
                                 [this, id, conn](beast::error_code ec, std::size_t) {
                                     if (ec) return End(id, conn);
                                     // Removed only now because the write was reading from this
                                     // string.
                                     conn->outbox.pop_front();
                                     WriteNext(id, conn);
                                 });
    }
};

WssServer::WssServer(const ServerIdentity& identity, Handler handler, uint16_t port)
    : impl_(std::make_unique<Impl>(identity, std::move(handler), port)) {}

WssServer::~WssServer() { Stop(); }

void WssServer::Stop() {
    // After the first join the thread is no longer joinable, so a repeated call, such as the
    // destructor's, returns here.
    if (!impl_->thread.joinable()) return;
    asio::post(impl_->io, [impl = impl_.get()] {
        beast::error_code ignored;
        impl->acceptor.close(ignored);
        for (auto& [id, conn] : impl->connections) {
            // Marked directly instead of through End, which would erase from the map during this
            // loop and call onClose. Handlers therefore get no onClose for connections closed by
            // Stop.
            conn->ended = true;
            beast::get_lowest_layer(conn->stream).socket().close(ignored);
        }
        impl->connections.clear();
        impl->io.stop();
    });
    impl_->thread.join();
}

uint16_t WssServer::Port() const { return impl_->boundPort; }

void WssServer::SendText(ConnectionId id, std::string text) {
    // The raw pointer is enough because the destructor joins the I/O thread before Impl is freed.
    // The lambda is mutable so that the text can be moved on.
    asio::post(impl_->io, [impl = impl_.get(), id, text = std::move(text)]() mutable { impl->Enqueue(id, false, std::move(text)); });
}

void WssServer::SendBinary(ConnectionId id, std::string bytes) {
    asio::post(impl_->io, [impl = impl_.get(), id, bytes = std::move(bytes)]() mutable { impl->Enqueue(id, true, std::move(bytes)); });
}

void WssServer::Drop(ConnectionId id) {
    // onClose follows later on the I/O thread, not inside this call; an id that has already ended
    // is ignored.
    asio::post(impl_->io, [impl = impl_.get(), id] {
        auto it = impl->connections.find(id);
        if (it == impl->connections.end()) return;
        const auto conn = it->second;  // End erases the map entry
        impl->End(id, conn);
    });
}

// Work posted after Stop stays queued and does not run, since the loop has ended.
void WssServer::Post(std::function<void()> work) { asio::post(impl_->io, std::move(work)); }

}  // namespace clanserver
