// The web request on a loopback server of its own: memory replies with a size cap, a handler
// that refuses data, HEAD, and a request destroyed while it runs.

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/net/http/WebRequest.h"

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(100000, 'b'), "application/octet-stream");
        });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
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
};

TEST_F(WebRequestTest, MemoryRepliesAreCapped) {
    platform::WebRequest whole(pool_, Url("/big"), "GET");
    Run(whole);
    EXPECT_EQ(whole.result(), platform::WebRequestResult::Success);
    EXPECT_EQ(whole.body().size(), 100000u);
    EXPECT_FLOAT_EQ(whole.downloadProgress(), 1.0f);

    platform::WebRequest capped(pool_, Url("/big"), "GET");
    capped.SetMaxBodyBytes(1000);
    Run(capped);
    EXPECT_EQ(capped.result(), platform::WebRequestResult::DataProcessingError);
    EXPECT_LE(capped.body().size(), 1000u);
}

TEST_F(WebRequestTest, AHandlerThatRefusesDataStopsTheTransfer) {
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
    EXPECT_EQ(head.GetResponseHeader("content-length"), "100000");
    EXPECT_TRUE(head.body().empty());

    platform::WebRequest missing(pool_, Url("/nothing"), "GET");
    Run(missing);
    EXPECT_EQ(missing.result(), platform::WebRequestResult::ProtocolError);
    EXPECT_EQ(missing.responseCode(), 404);
}

TEST_F(WebRequestTest, OtherSchemesAreRefusedAndARunningRequestMayBeDestroyed) {
    platform::WebRequest file(pool_, "file:///etc/hostname", "GET");
    Run(file);
    EXPECT_EQ(file.result(), platform::WebRequestResult::ConnectionError);

    auto running = std::make_unique<platform::WebRequest>(pool_, Url("/big"), "GET");
    running->Send();
    pool_->Poll();
    running.reset();
    EXPECT_EQ(pool_->runningCount(), 0u);
    pool_->Poll();
}

}  // namespace
