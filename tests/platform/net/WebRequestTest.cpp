// The web request on a loopback server of its own: memory replies with a size cap, a handler
// that refuses data, HEAD, a request destroyed while it runs, and the check of every redirect hop.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/net/http/WebRequest.h"

namespace {

// Every test gets its own server on a free loopback port. The server answers on a second thread,
// while the test thread sends requests and moves them forward by polling the pool.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(100000, 'b'), "application/octet-stream");
        });
        // Builds a handler that holds its own copies of the location and status, since it runs
        // long after SetUp has returned. An empty location leaves the header out. The page text is
        // there to show whether a redirect's body leaks into a reply.
        const auto redirect = [](std::string location, int status) {
            return [location, status](const httplib::Request&, httplib::Response& response) {
                response.status = status;
                if (!location.empty()) response.set_header("Location", location);
                response.set_content("redirect page", "text/plain");
            };
        };
        server_.Get("/to-big", redirect("/big", 302));
        server_.Get("/to-outside-http", redirect("http://updates.invalid/res", 302));
        server_.Get("/no-location", redirect("", 302));
        server_.Get("/not-modified", redirect("", 304));
        server_.Get("/loop", redirect("/loop", 302));
        server_.Post("/pay-307", redirect("/echo", 307));
        // Counts the posts that arrive before pointing them at an outside host, so a test can tell
        // one delivery from a repeated one.
        server_.Post("/pay-307-outside", [this](const httplib::Request&, httplib::Response& response) {
            ++outsidePosts_;
            response.status = 307;
            response.set_header("Location", "http://orders.invalid/pay");
        });
        server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.body, "application/octet-stream");
        });
        // One request per connection: no server worker is left waiting on an idle connection when
        // TearDown stops the server.
        server_.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is already known when a test builds
        // its addresses.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits for the listening thread to come up, at most 2000 sleeps of a millisecond, so the
        // first request does not race the server's start.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // Stopping makes the listening call return, which lets the join finish. The join must come
        // before the members go, because the thread uses server_ and a joinable std::thread may
        // not be destroyed.
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Sends the request and polls the pool until it is done, for at most 5000 rounds. A failed
    // assertion here leaves only this helper, so the calling test still runs its own checks.
    void Run(platform::WebRequest& request) {
        request.Send();
        for (int i = 0; i < 5000 && !request.isDone(); ++i) {
            pool_->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(request.isDone());
    }

    std::shared_ptr<platform::WebRequestPool> pool_ = std::make_shared<platform::WebRequestPool>();
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Atomic because the server's thread adds to it while the test thread reads it.
    std::atomic<int> outsidePosts_ = 0;
};

TEST_F(WebRequestTest, MemoryRepliesAreCapped) {
    platform::WebRequest whole(pool_, Url("/big"), "GET");
    Run(whole);
    EXPECT_EQ(whole.result(), platform::WebRequestResult::Success);
    EXPECT_EQ(whole.body().size(), 100000u);
    EXPECT_FLOAT_EQ(whole.downloadProgress(), 1.0f);

    // The reply of 100000 bytes is a hundred times the cap. The request must fail, and what it
    // kept may not exceed 1000 bytes.
    platform::WebRequest capped(pool_, Url("/big"), "GET");
    capped.SetMaxBodyBytes(1000);
    Run(capped);
    EXPECT_EQ(capped.result(), platform::WebRequestResult::DataProcessingError);
    EXPECT_LE(capped.body().size(), 1000u);
}

TEST_F(WebRequestTest, AHandlerThatRefusesDataStopsTheTransfer) {
    // Refuses the very first chunk; its failure text has to come out as the request's error.
    struct Refusing : platform::DownloadHandler {
        bool ReceiveData(const uint8_t*, std::size_t) override { return false; }
        std::string FailureText() const override { return "no room"; }
    };
    platform::WebRequest request(pool_, Url("/big"), "GET");
    request.SetDownloadHandler(std::make_unique<Refusing>());
    Run(request);
    EXPECT_EQ(request.result(), platform::WebRequestResult::DataProcessingError);
    EXPECT_EQ(request.error(), "no room");
}

TEST_F(WebRequestTest, HeadGivesTheLengthWithoutABodyAndMissingPathsAreProtocolErrors) {
    platform::WebRequest head(pool_, Url("/big"), "HEAD");
    Run(head);
    EXPECT_EQ(head.result(), platform::WebRequestResult::Success);
    // HEAD carries the length in the header only, so 100000 is reported while the body stays
    // empty.
    EXPECT_EQ(head.GetResponseHeader("content-length"), "100000");
    EXPECT_TRUE(head.body().empty());

    platform::WebRequest missing(pool_, Url("/nothing"), "GET");
    Run(missing);
    // A 404 is a complete answer from a reachable server, so it counts as a protocol error and not
    // as a connection error.
    EXPECT_EQ(missing.result(), platform::WebRequestResult::ProtocolError);
    EXPECT_EQ(missing.responseCode(), 404);
}

TEST_F(WebRequestTest, OtherSchemesAreRefusedAndARunningRequestMayBeDestroyed) {
    platform::WebRequest file(pool_, "file:///etc/hostname", "GET");
    Run(file);
    EXPECT_EQ(file.result(), platform::WebRequestResult::ConnectionError);

    // Destroying a request in flight must take it off the pool at once. The second Poll shows that
    // the pool no longer reaches for the destroyed request.
    auto running = std::make_unique<platform::WebRequest>(pool_, Url("/big"), "GET");
    running->Send();
    pool_->Poll();
    running.reset();
    EXPECT_EQ(pool_->runningCount(), 0u);
    pool_->Poll();
}

TEST_F(WebRequestTest, EveryRedirectHopIsCheckedAndAnUnfollowed3xxIsAFailure) {
    struct Recording : platform::DownloadHandler {
        bool ReceiveData(const uint8_t*, std::size_t length) override {
            bytes += length;
            return true;
        }
        std::size_t bytes = 0;
    };
    platform::WebRequest followed(pool_, Url("/to-big"), "GET");
    auto handler = std::make_unique<Recording>();
    // The raw pointer is taken before the move. Moving a unique_ptr leaves the object where it is,
    // so the count can be read while the request still holds its handler.
    Recording* recording = handler.get();
    followed.SetDownloadHandler(std::move(handler));
    Run(followed);
    EXPECT_EQ(followed.result(), platform::WebRequestResult::Success);
    EXPECT_EQ(recording->bytes, 100000u);  // the redirect page never reaches the handler
    EXPECT_EQ(followed.currentUrl(), Url("/big"));

    // Four redirects that cannot be completed: a plain http address outside loopback, a 302
    // without a location, a 304, and a page that leads to itself and so needs a hop limit. None
    // may pass for a success or hand over the redirect page as its body.
    for (const char* path : {"/to-outside-http", "/no-location", "/not-modified", "/loop"}) {
        platform::WebRequest request(pool_, Url(path), "GET");
        Run(request);
        EXPECT_NE(request.result(), platform::WebRequestResult::Success) << path;
        EXPECT_TRUE(request.body().empty()) << path;
    }

    struct Hop {
        const char* from;
        const char* to;
        bool allowed;
    };
    for (const Hop& hop : std::initializer_list<Hop>{
             {"https://cdn.example/a", "https://mirror.example/a", true},
             {"http://127.0.0.1:80/a", "http://localhost:81/b", true},
             {"http://[::1]/a", "http://127.0.0.9/b", true},
             {"https://cdn.example/a", "http://cdn.example/a", false},
             {"https://cdn.example/a", "http://127.0.0.1/a", false},
             {"http://127.0.0.1/a", "http://cdn.example/a", false},
             {"http://127.0.0.1/a", "http://127.0.0.1@cdn.example/a", false},
             {"http://127.0.0.1/a", "ftp://127.0.0.1/a", false},
         })
        EXPECT_EQ(platform::WebRequest::IsAllowedRedirect(hop.from, hop.to), hop.allowed) << hop.from << " -> " << hop.to;
    EXPECT_TRUE(platform::WebRequest::IsSecureAddress("https://cdn.example/res"));
    EXPECT_TRUE(platform::WebRequest::IsSecureAddress("http://127.0.0.1:8080/res"));
    EXPECT_FALSE(platform::WebRequest::IsSecureAddress("http://cdn.example/res"));
    EXPECT_FALSE(platform::WebRequest::IsSecureAddress("http://127.0.0.1@cdn.example/res"));
}

// A 307 asks for the same method and body again, so following it to an outside address would hand
// the order to that host. The request has to stop at the hop that named the address: one post
// counted, and the current address unchanged.
TEST_F(WebRequestTest, AnOrderPostIsNotResentToARefusedAddress) {
    const std::string order = R"({"order":"A-1","receipt":"secret"})";
    platform::WebRequest refused(pool_, Url("/pay-307-outside"), "POST");
    refused.SetRequestHeader("Content-Type", "application/json");
    refused.SetBody(platform::Bytes(order.begin(), order.end()));
    Run(refused);
    EXPECT_EQ(refused.result(), platform::WebRequestResult::ProtocolError);
    EXPECT_EQ(outsidePosts_, 1);
    EXPECT_EQ(refused.currentUrl(), Url("/pay-307-outside"));

    // A 307 between loopback addresses keeps the method and the body.
    platform::WebRequest kept(pool_, Url("/pay-307"), "POST");
    kept.SetBody(platform::Bytes(order.begin(), order.end()));
    Run(kept);
    EXPECT_EQ(kept.result(), platform::WebRequestResult::Success);
    EXPECT_EQ(std::string(kept.body().begin(), kept.body().end()), order);
}

}  // namespace
