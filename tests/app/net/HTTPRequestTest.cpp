// The request framework against the development server: the queue of five, abort, time-outs,
// removal one frame after the end, headers, HEAD sizes and a routine waiting on a request.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "app/net/NetTestSupport.h"
#include "app/net/HTTPHelper.h"
#include "app/net/HTTPRequest.h"
#include "platform/core/GameObject.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Requests go to the fixture's server, and frames are stepped until a callback or a state change
// shows the end; the checks then read the request, its response and the manager's lists. Outcome
// carries what a callback saw back to the test body, with a null response kept apart from no call
// by the counter. The queue and the active list are static state of HTTPManager, so requests
// within a test compete for the same slots, and the fixture sets the manager up and quits it
// around each test.
struct Outcome {
    int calls = 0;
    std::shared_ptr<HTTPResponse> response;
};

// The delegate holds a reference, so the Outcome must outlive the last possible callback. The
// count rises for a null response too.
OnRequestFinishedDelegate Record(Outcome& outcome) {
    return [&outcome](const std::shared_ptr<HTTPRequest>&, const std::shared_ptr<HTTPResponse>& response) {
        ++outcome.calls;
        outcome.response = response;
    };
}

// Compares pointers, so another request to the same URL does not count as a match.
bool IsActive(const std::shared_ptr<HTTPRequest>& request) {
    const auto& active = HTTPManager::ActiveRequests();
    return std::find(active.begin(), active.end(), request) != active.end();
}

class HTTPRequestTest : public nettest::NetTest {};

TEST_F(HTTPRequestTest, SendingBeforeSetupIsRefusedWithoutCallback) {
    // Undoes the setup the fixture has just made. TearDown calls Quit again, so a second Quit has
    // to be harmless.
    HTTPManager::Quit();
    Outcome outcome;
    auto request = std::make_shared<HTTPRequest>(Url("/headers"), HTTPMethods::Get, Record(outcome));
    EXPECT_EQ(request->Send(), nullptr);
    EXPECT_EQ(request->State, HTTPRequestStates::Initial);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("HTTPManager has not been setuped, run Setup() first!")));
    // Gives a late callback a few frames to show itself before the count is checked.
    app_.Step(3);
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(HTTPRequestTest, GetEndsOnceAndLeavesTheActiveListOneFrameLater) {
    nettest::WriteAll(Served("hello.txt"), "hello there");
    auto request = std::make_shared<HTTPRequest>(Url("/res/hello.txt"), HTTPMethods::Get, nullptr);
    bool activeInCallback = false;
    int calls = 0;
    request->Callback = [&](const std::shared_ptr<HTTPRequest>& r, const std::shared_ptr<HTTPResponse>& response) {
        ++calls;
        activeInCallback = IsActive(r);
        // A failing ASSERT returns from the lambda only; the test body goes on after the pump.
        ASSERT_TRUE(response);
        EXPECT_TRUE(response->IsSuccess);
        EXPECT_EQ(response->ResponseCode(), 200);
        EXPECT_EQ(response->DataAsText(), "hello there");
        EXPECT_EQ(response->ContentLength(), 11u);
    };
    request->Send();
    EXPECT_EQ(request->State, HTTPRequestStates::Processing);
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
    EXPECT_TRUE(activeInCallback);
    // PumpUntil tests its condition before stepping, so no further frame has run since the
    // callback and the request must still be listed.
    EXPECT_TRUE(IsActive(request));
    // One poll by hand, without a whole engine step, pins the removal to exactly the next update.
    HTTPManager::OnUpdate();
    EXPECT_FALSE(IsActive(request));
    app_.Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(HTTPRequestTest, TheSixthRequestWaitsForAFreeSlotAndTheQueueFollowsPriority) {
    for (const char* name : {"quick.txt", "slow.txt", "next.txt"}) nettest::WriteAll(Served(name), name);
    // Of the five running requests only this one ends soon, so a single slot becomes free while
    // the other four stay taken.
    server_->SetDelay("/res/quick.txt", 200);
    server_->SetDelay("/res/slow.txt", 10000);  // ended early when the server stops
    std::vector<std::shared_ptr<HTTPRequest>> running;
    for (int i = 0; i < HTTPManager::MaxSupportConnections; ++i)
        running.push_back(
            std::make_shared<HTTPRequest>(Url(i == 0 ? "/res/quick.txt" : "/res/slow.txt"), HTTPMethods::Get, nullptr)->Send());
    std::vector<std::shared_ptr<HTTPRequest>> queued;
    // The order 3, 1, 2 tells the policies apart: first come or highest priority would pick
    // queued[0], last come queued[2], and only lowest first picks queued[1].
    for (int priority : {3, 1, 2}) {
        auto request = std::make_shared<HTTPRequest>(Url("/res/next.txt"), HTTPMethods::Get, nullptr);
        request->Priority = priority;
        queued.push_back(request->Send());
    }
    for (const auto& request : running) EXPECT_EQ(request->State, HTTPRequestStates::Processing);
    for (const auto& request : queued) EXPECT_EQ(request->State, HTTPRequestStates::Queued);
    EXPECT_EQ(HTTPManager::GetStatistics(), "max:5\nactive: 5\nqueue:3\n");

    // The first request to end frees a slot one poll later; the lowest priority takes it.
    ASSERT_TRUE(PumpUntil([&] { return running[0]->State == HTTPRequestStates::Finished; }));
    ASSERT_TRUE(PumpUntil([&] { return queued[1]->State != HTTPRequestStates::Queued; }));
    EXPECT_EQ(queued[1]->State, HTTPRequestStates::Processing);
    EXPECT_EQ(queued[0]->State, HTTPRequestStates::Queued);
    EXPECT_EQ(queued[2]->State, HTTPRequestStates::Queued);
    // Five again: the finished request has left and queued[1] has taken its place, while the other
    // two still wait.
    EXPECT_EQ(HTTPManager::ActiveRequests().size(), 5u);
}

TEST_F(HTTPRequestTest, AbortCallsBackOnceWithoutResponseInEveryLiveState) {
    server_->SetDelay("/headers", 2000);
    Outcome running;
    auto processing = std::make_shared<HTTPRequest>(Url("/headers"), HTTPMethods::Get, Record(running))->Send();
    // Together with the request above these fill all five slots, so the next one has to queue.
    for (int i = 0; i < 4; ++i) std::make_shared<HTTPRequest>(Url("/headers"), HTTPMethods::Get, nullptr)->Send();
    Outcome waiting;
    auto queued = std::make_shared<HTTPRequest>(Url("/headers"), HTTPMethods::Get, Record(waiting))->Send();
    ASSERT_EQ(queued->State, HTTPRequestStates::Queued);

    queued->Abort();
    EXPECT_EQ(queued->State, HTTPRequestStates::Aborted);
    // No frame has been stepped since Abort, so the callback runs inside the call itself.
    EXPECT_EQ(waiting.calls, 1);
    EXPECT_EQ(waiting.response, nullptr);
    // A queued request leaves its list at once, whereas an active one is only checked to be gone
    // after further frames.
    EXPECT_TRUE(HTTPManager::RequestQueue().empty());

    processing->Abort();
    EXPECT_EQ(processing->State, HTTPRequestStates::Aborted);
    EXPECT_EQ(running.calls, 1);
    EXPECT_EQ(processing->Response, nullptr);
    // Aborting an ended request only logs; the count checked below stays at 1.
    processing->Abort();
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("HTTPRequestAbort - Already in a state(Aborted) where no Abort required!")));
    app_.Step(2);
    EXPECT_FALSE(IsActive(processing));
    EXPECT_EQ(running.calls, 1);
}

TEST_F(HTTPRequestTest, ATransferOverItsTimeOutFailsAsANetworkError) {
    server_->SetDelay("/headers", 5000);
    Outcome outcome;
    auto request = std::make_shared<HTTPRequest>(Url("/headers"), HTTPMethods::Get, Record(outcome));
    // Far shorter than the server's delay, so the time-out ends the transfer before an answer can
    // come.
    request->TimeOut = 1;
    request->Send();
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    // Unlike an abort, a time-out hands the callback a response object that describes the failure.
    ASSERT_TRUE(outcome.response);
    EXPECT_FALSE(outcome.response->IsSuccess);
    EXPECT_TRUE(outcome.response->IsSystemOrNetworkError);
    EXPECT_THAT(outcome.response->Message.value_or(""), HasSubstr("HTTPResponse network error."));
}

TEST_F(HTTPRequestTest, AnErrorStatusIsAnHttpError) {
    server_->SetStatus("/headers", 503);
    Outcome outcome;
    std::make_shared<HTTPRequest>(Url("/headers"), HTTPMethods::Get, Record(outcome))->Send();
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    EXPECT_FALSE(outcome.response->IsSuccess);
    // The flag is set for an HTTP status as well as for a transport failure, so the message is
    // what tells the two apart.
    EXPECT_TRUE(outcome.response->IsSystemOrNetworkError);
    EXPECT_EQ(outcome.response->Message, "HTTPResponse http error. Code:503");
}

TEST_F(HTTPRequestTest, CustomHeadersAndBodyReachTheServer) {
    Outcome outcome;
    auto request = std::make_shared<HTTPRequest>(Url("/headers"), HTTPMethods::Get, Record(outcome));
    request->AddRequestHeader("X-Trace", "first");
    // Adding keeps the value already there, while setting replaces it: X-Trace stays "first" and
    // X-Mode ends as "b".
    request->AddRequestHeader("X-Trace", "ignored");
    request->SetRequestHeader("X-Mode", "a");
    request->SetRequestHeader("X-Mode", "b");
    request->SetRequestHeader("", "dropped");
    request->SetRangeHeader(5, 9);
    EXPECT_TRUE(request->HasRequestHeader("X-Trace"));
    EXPECT_EQ(request->GetRequestHeaderValue("Range"), "bytes=5-9");
    EXPECT_EQ(request->GetRequestHeaderValue("Missing"), std::nullopt);
    request->Send();
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    // The server answers /headers with the request's headers as JSON, so the checks see what was
    // really sent.
    const auto headers = nlohmann::json::parse(outcome.response->DataAsText().value());
    EXPECT_EQ(headers["X-Trace"], "first");
    EXPECT_EQ(headers["X-Mode"], "b");
    EXPECT_EQ(headers["Range"], "bytes=5-9");

    Outcome posted;
    // The body holds a character outside ASCII, so an exact echo also shows that the encoding
    // survives both ways.
    auto post = std::make_shared<HTTPRequest>(Url("/plain_echo"), HTTPMethods::Post, std::string("{\"a\":\"ü\"}"), Record(posted));
    post->Send();
    ASSERT_TRUE(PumpUntil([&] { return posted.calls > 0; }));
    EXPECT_EQ(posted.response->DataAsText(), "{\"a\":\"ü\"}");
}

TEST_F(HTTPRequestTest, TagsFindRequestsButAnEmptyTagFindsNothing) {
    server_->SetDelay("/headers", 300);
    auto tagged = std::make_shared<HTTPRequest>(Url("/headers"), HTTPMethods::Get, nullptr)->Unique("config");
    // Both requests are alive during the lookups. A plain comparison of tags would find this one
    // under "", which is why the empty tag must be treated as no tag.
    auto untagged = std::make_shared<HTTPRequest>(Url("/headers"), HTTPMethods::Get, nullptr)->Unique("");
    tagged->Send();
    untagged->Send();
    EXPECT_EQ(HTTPManager::GetRequestByTag("config"), tagged);
    EXPECT_TRUE(HTTPManager::HasRequest("config"));
    EXPECT_EQ(HTTPManager::GetRequestByTag(""), nullptr);
    EXPECT_EQ(HTTPManager::GetRequestByTag(std::nullopt), nullptr);
}

TEST_F(HTTPRequestTest, HeadReportsTheSizeOfAServedFile) {
    nettest::WriteAll(Served("big.bin"), nettest::Pattern(123456));
    std::shared_ptr<HTTPResponse> answer;
    bool called = false;
    HTTPHelper::Head(Url("/res/big.bin"), [&](const std::shared_ptr<HTTPResponse>& response) {
        called = true;
        answer = response;
    });
    ASSERT_TRUE(PumpUntil([&] { return called; }));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->IsSuccess);
    // A HEAD answer has no body, so the size must come from the header and not from counting
    // received bytes.
    EXPECT_EQ(answer->ContentLength(), 123456u);
    EXPECT_TRUE(answer->DataAsText().value().empty());
}

// A host whose routine waits for the request to end.
class WaitingHost : public platform::Component {
public:
    // Taking the pointer by value keeps the request alive in the coroutine while it is suspended.
    platform::Routine Wait(std::shared_ptr<HTTPRequest> request) {
        co_await request->Wait();
        ended = true;
        endState = request->State;
    }
    bool ended = false;
    HTTPRequestStates endState = HTTPRequestStates::Initial;
};

TEST_F(HTTPRequestTest, ARoutineWaitsOnARequest) {
    auto request = std::make_shared<HTTPRequest>(Url("/headers"), HTTPMethods::Get, nullptr);
    // MoveNext reports true as long as the request has not ended, even before Send; the last check
    // shows it turn false.
    EXPECT_TRUE(request->MoveNext());
    EXPECT_EQ(request->Current(), request);
    EXPECT_THROW(request->Reset(), std::logic_error);
    auto* host = platform::GameObject::Create("waiter")->AddComponent<WaitingHost>();
    request->Send();
    host->StartRoutine(host->Wait(request));
    // No frame has run yet, so the routine must still be suspended at its wait.
    EXPECT_FALSE(host->ended);
    ASSERT_TRUE(PumpUntil([&] { return host->ended; }));
    EXPECT_EQ(host->endState, HTTPRequestStates::Finished);
    EXPECT_FALSE(request->MoveNext());
}

TEST_F(HTTPRequestTest, ACallbackThatThrowsIsLoggedAndTheManagerGoesOn) {
    int calls = 0;
    auto request = std::make_shared<HTTPRequest>(
        Url("/headers"), HTTPMethods::Get, [&](const std::shared_ptr<HTTPRequest>&, const std::shared_ptr<HTTPResponse>&) {
            // Counted before the throw, otherwise the pump would never see the call.
            ++calls;
            throw std::runtime_error("boom");
        });
    request->Send();
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("HTTPRequest CallCallbackboom")));
    app_.Step(2);
    // The exception must not stop the manager's bookkeeping: the request still leaves the active
    // list.
    EXPECT_TRUE(HTTPManager::ActiveRequests().empty());
}

}  // namespace
