// Downloads to a file through the "_dl" partial: resume over Range, a restart when the server
// ignores Range, error statuses, the final move, progress that counts earlier bytes, and the
// handler's own rules for answers that cannot be spliced.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "app/net/NetTestSupport.h"
#include "app/net/DownloadFileHandler.h"
#include "app/net/HTTPRequest.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;

// Every test uses the same file name on the server and below the local folder. Files prepared
// before the request decide which path the download takes.
class DownloadFileTest : public nettest::NetTest {
protected:
    // Collects what the callbacks report. The response stays null if the request ends without one,
    // and each progress entry pairs the fraction with the byte count reported beside it.
    struct Result {
        int calls = 0;
        std::shared_ptr<HTTPResponse> response;
        std::vector<std::pair<float, uint64_t>> progress;
    };

    // Downloads /res/<name> to the local file of the same name.
    Result Download(const std::string& name, const std::string& target) {
        Result result;
        auto request = std::make_shared<HTTPRequest>(
            Url("/res/" + name), target, [&result](const std::shared_ptr<HTTPRequest>&, const std::shared_ptr<HTTPResponse>& r) {
                ++result.calls;
                result.response = r;
            });
        request->OnProgress = [&result](const std::shared_ptr<HTTPRequest>&, float progress, uint64_t bytes) {
            result.progress.emplace_back(progress, bytes);
        };
        request->Send();
        // The callbacks write into the local result, so the request has to finish before this
        // function returns; pumping lets them run.
        EXPECT_TRUE(PumpUntil([&] { return result.calls > 0; }));
        return result;
    }

    // The suffix is added to the whole path, so the partial lies in the same folder as its target.
    std::string Partial(const fs::path& target) const { return target.string() + DownloadFileHandler::TEMP_SUFFIX; }
};

TEST_F(DownloadFileTest, AFreshDownloadReplacesTheTargetAndLeavesNoPartial) {
    const std::string content = nettest::Pattern(300000);
    nettest::WriteAll(Served("file.bin"), content);
    const fs::path target = Local("dir/file.bin");
    // An older file at the target must be replaced as a whole, and its folder "dir" exists before
    // the download starts.
    nettest::WriteAll(target, "old version");
    const Result result = Download("file.bin", target.string());
    ASSERT_TRUE(result.response);
    EXPECT_TRUE(result.response->IsSuccess);
    EXPECT_EQ(nettest::ReadAll(target), content);
    EXPECT_FALSE(fs::exists(Partial(target)));
}

TEST_F(DownloadFileTest, APartialFileResumesFromItsEndOverRange) {
    const std::string content = nettest::Pattern(4 * 1024 * 1024);
    nettest::WriteAll(Served("big.bin"), content);
    const fs::path target = Local("big.bin");
    // The partial holds the true first 1,000,000 bytes of 4,194,304, so only a correct splice
    // gives back the full content.
    nettest::WriteAll(Partial(target), content.substr(0, 1000000));
    const Result result = Download("big.bin", target.string());
    ASSERT_TRUE(result.response);
    EXPECT_TRUE(result.response->IsSuccess);
    // Status 206 proves that the server sent a part; a full download would give the same file but
    // answer 200.
    EXPECT_EQ(result.response->ResponseCode(), 206);
    EXPECT_EQ(nettest::ReadAll(target), content);
    EXPECT_FALSE(fs::exists(Partial(target)));
    // Progress counts the bytes of the earlier transfer.
    for (const auto& [progress, bytes] : result.progress) {
        EXPECT_GT(bytes, 1000000u);
        // The earlier bytes alone are 1000000 / 4194304, about 0.24, so even the first report must
        // lie above that. A count of this transfer's bytes only would start near 0.
        EXPECT_GT(progress, 1000000.0f / static_cast<float>(content.size()));
        EXPECT_LE(progress, 1.0f);
    }
}

TEST_F(DownloadFileTest, AServerThatIgnoresRangeStartsTheFileOver) {
    const std::string content = nettest::Pattern(50000);
    nettest::WriteAll(Served("file.bin"), content);
    server_->SetRangeSupport(false);
    const fs::path target = Local("file.bin");
    // These bytes differ from the real content on purpose: if the full answer were added behind
    // them, the file would be 51,000 bytes long and start with x.
    nettest::WriteAll(Partial(target), std::string(1000, 'x'));
    const Result result = Download("file.bin", target.string());
    EXPECT_TRUE(result.response->IsSuccess);
    EXPECT_EQ(result.response->ResponseCode(), 200);
    EXPECT_EQ(nettest::ReadAll(target), content);
}

TEST_F(DownloadFileTest, AnErrorStatusNeverWritesItsBodyIntoThePartial) {
    nettest::WriteAll(Served("file.bin"), nettest::Pattern(5000));
    server_->SetStatus("/res/file.bin", 500);
    const fs::path target = Local("file.bin");
    // The partial must survive a server error unchanged, since a later request can still continue
    // from it. An error body written behind it would spoil the file.
    nettest::WriteAll(Partial(target), "first half");
    const Result result = Download("file.bin", target.string());
    EXPECT_FALSE(result.response->IsSuccess);
    EXPECT_EQ(result.response->Message, "HTTPResponse http error. Code:500");
    EXPECT_EQ(nettest::ReadAll(Partial(target)), "first half");
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(DownloadFileTest, AFailedFinalMoveIsAFailure) {
    nettest::WriteAll(Served("file.bin"), "payload");
    const fs::path target = Local("blocked");
    // Writing a file inside it makes "blocked" a folder that is not empty, and a file cannot be
    // moved over that. The transfer itself succeeds; only the last step fails.
    nettest::WriteAll(target / "inside.txt", "a folder stands where the file should go");
    const Result result = Download("file.bin", target.string());
    ASSERT_TRUE(result.response);
    EXPECT_FALSE(result.response->IsSuccess);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("HTTP complete download file:blocked exception:")));
    // The received bytes stay in the partial when the move fails, so they are not lost with it.
    EXPECT_EQ(nettest::ReadAll(Partial(target)), "payload");
}

TEST_F(DownloadFileTest, DownloadsAlwaysAskForTheRangeAndForIdentityEncoding) {
    const fs::path target = Local("headers.json");
    Result result;
    auto request = std::make_shared<HTTPRequest>(Url("/headers"), target.string(),
                                                 [&](const std::shared_ptr<HTTPRequest>&, const std::shared_ptr<HTTPResponse>& r) {
                                                     ++result.calls;
                                                     result.response = r;
                                                 });
    // The caller's values for these two headers must lose. A compressed body would not match byte
    // offsets in the file, and a range of the caller's choice would not match the partial. Other
    // headers pass through.
    request->SetRequestHeader("Accept-Encoding", "gzip");
    request->SetRequestHeader("Range", "bytes=7-");
    request->SetRequestHeader("X-Extra", "kept");
    request->Send();
    ASSERT_TRUE(PumpUntil([&] { return result.calls > 0; }));
    const auto headers = nlohmann::json::parse(nettest::ReadAll(target));
    // No partial exists, so the range starts at 0, not at the 7 the caller set. The server answers
    // with the headers it received, which makes the downloaded file the evidence.
    EXPECT_EQ(headers["Range"], "bytes=0-");
    EXPECT_EQ(headers["Accept-Encoding"], "identity");
    EXPECT_EQ(headers["X-Extra"], "kept");
}

TEST_F(DownloadFileTest, APathWithoutFileNameAbortsAtOnce) {
    int calls = 0;
    // Starts as a real object so that the null check below proves the callback was given null, and
    // was not merely skipped.
    std::shared_ptr<HTTPResponse> response = std::make_shared<HTTPResponse>(nullptr);
    auto request = std::make_shared<HTTPRequest>(Url("/res/x"), (files_.path() / "folder/").string(),
                                                 [&](const std::shared_ptr<HTTPRequest>&, const std::shared_ptr<HTTPResponse>& r) {
                                                     ++calls;
                                                     response = r;
                                                 });
    request->Send();
    // Checked right after Send, with no pumping: the abort and its callback happen within the
    // call.
    EXPECT_EQ(request->State, HTTPRequestStates::Aborted);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(response, nullptr);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("HTTPRequest start process download with invalid filepath. Aborted")));
}

TEST_F(DownloadFileTest, AnAbortedDownloadKeepsItsPartialClosedForALaterResume) {
    const std::string content = nettest::Pattern(20000);
    nettest::WriteAll(Served("file.bin"), content);
    // The delay holds the answer back, so that Abort comes before any body bytes arrive.
    server_->SetDelay("/res/file.bin", 1000);
    const fs::path target = Local("file.bin");
    nettest::WriteAll(Partial(target), content.substr(0, 500));
    auto request = std::make_shared<HTTPRequest>(Url("/res/file.bin"), target.string(), nullptr)->Send();
    request->Abort();
    // Exactly the 500 earlier bytes must remain: nothing added, nothing cut off. The next request
    // for the same target then finds a usable start.
    EXPECT_EQ(nettest::ReadAll(Partial(target)), content.substr(0, 500));
    server_->SetDelay("/res/file.bin", 0);
    const Result result = Download("file.bin", target.string());
    EXPECT_TRUE(result.response->IsSuccess);
    EXPECT_EQ(nettest::ReadAll(target), content);
}

// The handler alone, fed the way a transfer feeds it.
class DownloadFileHandlerTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and both paths are built from dir_,
    // so it has to stay first. The partial's name is written out here, which ties these tests to
    // the "_dl" suffix.
    apptest::TempDir dir_;
    fs::path target_ = dir_.path() / "t.bin";
    fs::path partial_ = dir_.path() / "t.bin_dl";
};

TEST_F(DownloadFileHandlerTest, ProgressCountsThePartialAndFlushesEvery512KiB) {
    nettest::WriteAll(partial_, std::string(1000, 'p'));
    DownloadFileHandler handler(target_.string());
    // The range begins at 1000, the size of the partial, so the handler may append. The content
    // length that follows covers only the remaining 1000 bytes; the total is 1000 + 1000 = 2000.
    handler.ReceiveResponseHead(206, {{"Content-Range", "bytes 1000-1999/2000"}});
    handler.ReceiveContentLengthHeader(1000);
    // Half is reported before any data has come in, because the partial already counts: 1000 /
    // 2000.
    EXPECT_FLOAT_EQ(handler.GetProgress(), 0.5f);
    const std::string block(250, 'q');
    ASSERT_TRUE(handler.ReceiveData(reinterpret_cast<const uint8_t*>(block.data()), block.size()));
    EXPECT_FLOAT_EQ(handler.GetProgress(), 1250.0f / 2000.0f);
    EXPECT_EQ(handler.DownloadedLength(), 1250u);
    EXPECT_EQ(handler.ContentLength(), 2000u);
    // An empty block is answered with false.
    EXPECT_FALSE(handler.ReceiveData(nullptr, 0));

    DownloadFileHandler big((dir_.path() / "big.bin").string());
    // Without a known length there is no fraction to give, and -1 stands for that.
    EXPECT_FLOAT_EQ(big.GetProgress(), -1.0f);
    const std::string chunk(100000, 'z');
    for (int i = 0; i < 16; ++i) big.ReceiveData(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
    // The chunks pass 524,288 at 600,000, then 1,048,576 at 1,100,000 and 1,572,864 at 1,600,000.
    // Restarting the count from zero at each flush would give only two, after chunks 6 and 12.
    EXPECT_EQ(big.FlushCount(), 3);  // 1.6 MB written: three whole 512 KiB steps
}

TEST_F(DownloadFileHandlerTest, OnlyA206ForTheSameRangeIsSplicedOntoThePartial) {
    struct Case {
        long status;
        std::string contentRange;
        bool accepted;
        std::string partialAfter;
    };
    // The partial "abcd" is 4 bytes long, so only a range starting at 4 fits behind it. The 404
    // row still expects true: the error body is accepted and dropped, so the transfer can end
    // normally with its status.
    const std::vector<Case> cases = {
        {206, "bytes 4-9/10", true, "abcdEFGHIJ"},
        {200, "", true, "EFGHIJ"},        // the whole file again: starts over
        {206, "bytes 0-5/10", false, ""},  // another part: nothing spliced, the partial dropped
        {404, "", true, "abcd"},          // an error page is never written
    };
    for (const Case& c : cases) {
        nettest::WriteAll(partial_, "abcd");
        {
            // The inner block ends the handler's life before the partial is read, so the check
            // sees the file as the handler leaves it.
            DownloadFileHandler handler(target_.string());
            DownloadFileHandler::Headers headers;
            // The name is in lower case here and capitalised in the progress test; both must be
            // understood, as HTTP header names ignore case.
            if (!c.contentRange.empty()) headers.emplace_back("content-range", c.contentRange);
            handler.ReceiveResponseHead(c.status, headers);
            const std::string body = "EFGHIJ";
            EXPECT_EQ(handler.ReceiveData(reinterpret_cast<const uint8_t*>(body.data()), body.size()), c.accepted)
                << c.status << " " << c.contentRange;
        }
        EXPECT_EQ(nettest::ReadAll(partial_), c.partialAfter) << c.status << " " << c.contentRange;
    }
}

TEST_F(DownloadFileHandlerTest, CompletingWithoutAPartialFileFails) {
    DownloadFileHandler handler(target_.string());
    // The partial is removed after OnDispose, so CompleteContent finds nothing to move. It must
    // return false and log the path, and not report a finished download.
    handler.OnDispose();
    fs::remove(partial_);
    apptest::LogCapture log;
    EXPECT_FALSE(handler.CompleteContent());
    EXPECT_THAT(log.texts(), Contains(HasSubstr("HTTP cache file not found! path: ")));
}

}  // namespace
