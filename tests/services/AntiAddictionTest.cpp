#include "services/AntiAddiction.h"

#include "app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace {

using AASystem::AntiAddiction;
using AASystem::AntiAddictionDesktop;

struct Result {
    bool success;
    int code;
    std::string message;
    bool operator==(const Result&) const = default;
};

class AntiAddictionTest : public ::testing::Test {
protected:
    // The pointer is taken before ownership moves into the facade, and is valid only as long as
    // facade_ lives.
    AntiAddictionTest() {
        auto desktop = std::make_unique<AntiAddictionDesktop>();
        desktop_ = desktop.get();
        facade_ = std::make_unique<AntiAddiction>(std::move(desktop));
    }
    // The callback refers to the caller's vector, which therefore has to outlive the request.
    AntiAddiction::OnAntiAddictionResultCallback Into(std::vector<Result>& results) {
        return [&results](bool success, int code, const std::string& message) { results.push_back({success, code, message}); };
    }
    void InitReady() {
        facade_->Init("", false, {});
        ASSERT_TRUE(facade_->IsInitialized());
    }

    apptest::LogCapture log_;
    AntiAddictionDesktop* desktop_ = nullptr;
    std::unique_ptr<AntiAddiction> facade_;
};

TEST_F(AntiAddictionTest, InitSucceedsOnlyOnceTheStandInAnswered) {
    desktop_->holdInit = true;
    std::vector<Result> results;
    facade_->Init("", false, Into(results));
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(facade_->IsInitialized());
    EXPECT_FALSE(facade_->CheckPay(100)) << "unknown state refuses payment";
    EXPECT_FALSE(facade_->IsLogin());
    // The second Init, made while the first is still waiting, is dropped along with its callback:
    // after the answer, results holds one entry and not two.
    facade_->Init("", false, Into(results));  // once per process
    desktop_->AnswerInit(true);
    EXPECT_EQ(results, (std::vector<Result>{{true, 0, ""}}));
    EXPECT_TRUE(facade_->CheckPay(100));
    EXPECT_EQ(facade_->GetLeftPlayTime(), 86400);
}

TEST_F(AntiAddictionTest, TheStandInToldToAskShowsTheRealNameFormAfterInit) {
    int shown = 0;
    desktop_->showRegisterForm = [&shown] { ++shown; };
    desktop_->askRealName = true;
    desktop_->holdInit = true;
    facade_->Init("", false, {});
    EXPECT_EQ(shown, 0);  // not before the SDK is ready
    desktop_->AnswerInit(true);
    EXPECT_EQ(shown, 1);
    // Showing the form verifies nobody; the status changes only after a registration passes.
    EXPECT_EQ(desktop_->UserStatus(), QVAAUSERSTATUS::QVAAUSER_NOT_VERIFIED);
}

TEST_F(AntiAddictionTest, TheStandInToldToAskVerifiesOnlyARegistrationThatPassesTheFormsChecks) {
    desktop_->showRegisterForm = [] {};
    desktop_->askRealName = true;
    desktop_->sendResult = [this](const std::string& result) { facade_->OnAntiAddictionResult(result); };
    InitReady();
    std::vector<Result> results;
    // The id number is the same one that passes below, so the name alone causes the refusal, and
    // the user stays unverified.
    facade_->RegistAntiAddiction("张", "11010519491231002X", Into(results));  // a name of one character
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].success);
    EXPECT_EQ(results[0].message, "姓名和身份证号码不正确");
    EXPECT_EQ(facade_->GetUserStatus(), QVAAUSERSTATUS::QVAAUSER_NOT_VERIFIED);

    facade_->RegistAntiAddiction("张三", "11010519491231002X", Into(results));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], (Result{true, 0, ""}));
    EXPECT_EQ(facade_->GetUserStatus(), QVAAUSERSTATUS::QVAAUSER_VERIFIED);
    // The refused registration was settled as well, so neither request is left waiting.
    EXPECT_EQ(facade_->PendingCount(), 0u);
}

TEST_F(AntiAddictionTest, FailedInitKeepsPaymentsRefused) {
    desktop_->holdInit = true;
    std::vector<Result> results;
    facade_->Init("", false, Into(results));
    // A failed answer still reaches the callback, and afterwards even a payment of 1 is refused.
    desktop_->AnswerInit(false);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].success);
    EXPECT_FALSE(facade_->CheckPay(1));
}

TEST_F(AntiAddictionTest, ResultsMatchRequestsByIdOnce) {
    InitReady();
    std::vector<Result> first, second, third;
    facade_->Login("u", Into(first));
    facade_->Login("u", Into(second));
    facade_->RegistAntiAddiction("张三", "110101199003070000", Into(third));
    // Two logins and one registration take the numbers 1, 2 and 3, whatever the kind of request.
    EXPECT_EQ(desktop_->lastRequestId, 3);
    facade_->OnAntiAddictionResult(R"({"callbackId":"3","result":"true","code":7,"msg":"ok"})");
    // Number 3 was removed by its first result, so the repeat finds no request and the callback
    // does not run twice.
    facade_->OnAntiAddictionResult(R"({"callbackId":"3","result":"true","code":7,"msg":"ok"})");
    // Results may come in another order than the requests. The number and the outcome are texts
    // while code is a number. After 3 and 1 are answered, only the second login is pending.
    facade_->OnAntiAddictionResult(R"({"callbackId":"1","result":"false","code":2,"msg":"no"})");
    EXPECT_EQ(third, (std::vector<Result>{{true, 7, "ok"}}));
    EXPECT_EQ(first, (std::vector<Result>{{false, 2, "no"}}));
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(facade_->PendingCount(), 1u);
}

TEST_F(AntiAddictionTest, ForceQuitMalformedResultsAndEmptyRegistration) {
    InitReady();
    std::vector<Result> pending, refused;
    facade_->Login("u", Into(pending));
    int quits = 0;
    facade_->OnForceQuit = [&] { ++quits; };
    // The number -1 belongs to no request: it raises OnForceQuit and leaves the waiting login
    // alone.
    facade_->OnAntiAddictionResult(R"({"callbackId":"-1","result":"true","code":0,"msg":""})");
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(facade_->PendingCount(), 1u);

    log_.clear();
    // These are text that is no JSON, a number followed by a letter, a number where text is
    // expected, and an array instead of an object. Each logs one error, and none completes the
    // waiting login, although "1x" and 1 resemble its number.
    for (const char* bad : {"not json", R"({"callbackId":"1x"})", R"({"callbackId":1})", R"([1])"})
        facade_->OnAntiAddictionResult(bad);
    EXPECT_EQ(log_.lines().size(), 4u);
    for (const auto& [channel, line] : log_.lines()) {
        EXPECT_EQ(channel, Log::Channel::Error);
        EXPECT_NE(line.find("AT result exception: "), std::string::npos);
    }
    EXPECT_EQ(facade_->PendingCount(), 1u);
    EXPECT_TRUE(pending.empty());

    // An empty name is refused on the spot, without becoming a pending request, so the count still
    // covers only the login.
    facade_->RegistAntiAddiction("", "123", Into(refused));
    EXPECT_EQ(refused, (std::vector<Result>{{false, 0, "姓名和身份证号码不正确"}}));
    EXPECT_EQ(facade_->PendingCount(), 1u);
}

TEST_F(AntiAddictionTest, RequestsBeforeInitAreAnsweredAsFailures) {
    std::vector<Result> results;
    // Before Init the request is not queued for later; its callback gets a failure during the
    // call.
    facade_->Login("u", Into(results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].success);
    EXPECT_EQ(facade_->PendingCount(), 0u);
}

} // namespace
