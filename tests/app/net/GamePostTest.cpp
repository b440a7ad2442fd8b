// Game posts through the envelope against the development server, the plain calls, and the
// post-body codec.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "PhoneLoginHandler.h"
#include "app/net/NetTestSupport.h"
#include "app/net/HTTPHelper.h"
#include "app/root/GameApp.h"
#include "app/util/Util.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Gzip.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using Code = Http::HttpResultCode;

struct Answer {
    int calls = 0;
    Code code = Code::Canceled;
    std::string text;
};

Http::HttpResponseCallback Record(Answer& answer) {
    return [&answer](Code code, const std::string& text) {
        ++answer.calls;
        answer.code = code;
        answer.text = text;
    };
}

class GamePostTest : public nettest::NetTest {
protected:
    Answer Wait(Answer& answer) {
        EXPECT_TRUE(PumpUntil([&] { return answer.calls > 0; }));
        app_.Step(3);
        EXPECT_EQ(answer.calls, 1);
        return answer;
    }
};

TEST_F(GamePostTest, APostRoundTripsThroughTheEnvelope) {
    const std::string request = R"({"name":"Zoë","city":"東京","emoji":"🎲"})";
    Answer answer;
    Http::GamePost(Url("/echo"), request, 5, Record(answer));
    EXPECT_EQ(answer.calls, 0);  // answers come in a later frame
    Wait(answer);
    EXPECT_EQ(answer.code, Code::Success);
    EXPECT_EQ(answer.text, request);
}

TEST_F(GamePostTest, TheUpdateCheckAnswersTheConfiguredFields) {
    server_->SetUpdateReply({{"is_force_update", false}, {"res_version", "12"}, {"url", "http://127.0.0.1/res"}});
    Answer answer;
    Http::GamePost(Url("/update_check"), R"({"platform":"none","res_version":"11"})", 3, Record(answer));
    Wait(answer);
    ASSERT_EQ(answer.code, Code::Success);
    const auto reply = nlohmann::json::parse(answer.text);
    EXPECT_EQ(reply["res_version"], "12");
    EXPECT_EQ(reply["is_force_update"], false);
}

TEST_F(GamePostTest, ImmediateResultsComeInsideTheCall) {
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> data;
        bool online;
        Code code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {Url("/echo"), std::nullopt, true, Code::InternalError, "[Http] post url or data is null!"},
        {std::nullopt, "{}", true, Code::InternalError, "[Http] post url or data is null!"},
        {Url("/echo"), "{}", false, Code::NoInternet, "[Http] post internet unreachable"},
    };
    for (const Case& c : cases) {
        Http::SetReachabilityCheck([&c] { return c.online; });
        Answer answer;
        Http::GamePost(c.url, c.data, 3, Record(answer));
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.text, c.text);
    }
    app_.Step(5);
    EXPECT_EQ(server_->RequestCount("/echo"), 0);
}

TEST_F(GamePostTest, AnEmptyRequestSendsAnEmptyPayload) {
    Answer answer;
    Http::GamePost(Url("/echo"), "", 3, Record(answer));
    Wait(answer);
    EXPECT_EQ(answer.code, Code::Success);
    EXPECT_EQ(answer.text, "");
}

TEST_F(GamePostTest, AQuotedReplyDecodesLikeAnUnquotedOne) {
    const std::string encoded = Util::GZipCompressString("{\"ok\":true}");
    EXPECT_EQ(Http::DecodeReply("\"" + encoded + "\""), Http::DecodeReply(encoded));
    EXPECT_EQ(Http::DecodeReply(encoded).second, "{\"ok\":true}");
}

TEST_F(GamePostTest, AReplyThatDoesNotDecodeIsAFailure) {
    // The plain echo answers with the envelope itself, which is no encoded text.
    Answer answer;
    Http::GamePost(Url("/plain_echo"), "{\"a\":1}", 3, Record(answer));
    Wait(answer);
    EXPECT_EQ(answer.code, Code::Failed);
    EXPECT_EQ(answer.text, "");
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("decompress net data error: ")));
}

TEST_F(GamePostTest, FailuresGiveThePlatformTextAndNoBody) {
    server_->SetStatus("/echo", 500);
    Answer post;
    Http::GamePost(Url("/echo"), "{}", 3, Record(post));
    Wait(post);
    EXPECT_EQ(post.code, Code::Failed);
    EXPECT_THAT(post.text, HasSubstr("500"));
    EXPECT_THAT(post.text, ::testing::Not(HasSubstr("error 500")));  // the error page is not passed on

    server_->Stop();
    Answer get;
    Http::Get(Url("/headers"), Record(get));
    Wait(get);
    EXPECT_EQ(get.code, Code::Failed);
    EXPECT_THAT(log_.texts(), Contains("[E] [Http] get response error: " + get.text));
}

TEST_F(GamePostTest, PlainPostsCarryTheJsonContentType) {
    Answer answer;
    Http::GetFile(Url("/headers"), Record(answer));
    Wait(answer);
    ASSERT_EQ(answer.code, Code::Success);
    EXPECT_FALSE(nlohmann::json::parse(answer.text).contains("Content-Type"));

    Answer echo;
    Http::Post(Url("/plain_echo"), "{\"a\":1}", 3, Record(echo));
    Wait(echo);
    EXPECT_EQ(echo.text, "{\"a\":1}");
}

TEST_F(GamePostTest, RelativeAddressesGoToTheChosenServer) {
    Http::UseServer(server_->BaseUrl() + "/");
    Answer first;
    Answer second;
    Http::GamePost("echo", "{\"n\":1}", 3, Record(first));
    Http::GamePost("/echo", "{\"n\":2}", 3, Record(second));
    Wait(first);
    Wait(second);
    GameApp::SetServerUrl("");
    EXPECT_EQ(first.text, "{\"n\":1}");
    EXPECT_EQ(second.text, "{\"n\":2}");
    EXPECT_EQ(server_->RequestCount("/echo"), 2);
    EXPECT_EQ(Http::ResolveUrl("http://elsewhere/x"), "http://elsewhere/x");
}

TEST(ServerAddressTest, TheLoggedAddressCarriesNoCredentialsOrQuery) {
    EXPECT_EQ(Http::AddressForLog("http://127.0.0.1:8080/api"), "http://127.0.0.1:8080/api");
    EXPECT_EQ(Http::AddressForLog("https://user:secret@host:1/p?token=abc#x"), "https://host:1/p");
    EXPECT_EQ(Http::AddressForLog("http://host/a@b"), "http://host/a@b");
}

TEST_F(GamePostTest, TheConfigFileGivesTheReplyAndTheFaults) {
    const auto config = files_.path() / "devserver.json";
    nettest::WriteAll(config, R"({"update": {"is_force_update": true, "forceupdate_app_version": "2.0"},
                                  "statuses": {"/echo": 503}, "range": false})");
    DevServer::Options options;
    options.configFile = config;
    options.ntpPort = std::nullopt;
    StartServer(options);
    Answer update;
    Http::GamePost(Url("/update_check"), "{}", 3, Record(update));
    Wait(update);
    EXPECT_EQ(nlohmann::json::parse(update.text)["forceupdate_app_version"], "2.0");
    Answer echo;
    Http::GamePost(Url("/echo"), "{}", 3, Record(echo));
    Wait(echo);
    EXPECT_EQ(echo.code, Code::Failed);
}

TEST(PostBodyCodecTest, TheAlphabetStepAndItsReverse) {
    EXPECT_EQ(Util::ToPostBodyAlphabet("ab+/cd=="), "ab.{cd}}");
    EXPECT_EQ(Util::FromPostBodyAlphabet("ab.{cd}}"), "ab+/cd==");
}

TEST(PostBodyCodecTest, TextsRoundTripAndEncodeToTheSafeAlphabet) {
    for (const std::string& text : std::vector<std::string>{"a", "{\"k\":\"v\"}", "Grüße, 世界 🎲", std::string(5000, '~'), std::string("\0x", 2)}) {
        const std::string encoded = Util::GZipCompressString(text);
        EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.{}"),
                  std::string::npos);
        EXPECT_EQ(Util::GZipDecompressString(encoded), text);
        // The same as gzip then Base64 with the three replacements.
        EXPECT_EQ(platform::asText(platform::Gzip::decompress(platform::Base64::decode(Util::FromPostBodyAlphabet(encoded)), 1 << 20)), text);
    }
    EXPECT_EQ(Util::GZipCompressString(""), "");
    EXPECT_EQ(Util::GZipCompressString(std::nullopt), "");
    EXPECT_EQ(Util::GZipDecompressString(""), "");
}

TEST(PostBodyCodecTest, BrokenOrOversizedRepliesDecodeToNothingWithTheErrorLine) {
    apptest::LogCapture log;
    const std::string bomb = Util::ToPostBodyAlphabet(
        platform::Base64::encode(platform::Gzip::compress(platform::asBytes(std::string(Util::MaxDecompressedBytes + 1, 'a')))));
    for (const std::string& reply : {std::string("@@@"), std::string("abcd"), bomb}) {
        log.clear();
        EXPECT_EQ(Util::TryGZipDecompressString(reply), std::nullopt);
        EXPECT_EQ(Util::GZipDecompressString(reply), "");
        EXPECT_THAT(log.texts(), Contains(HasSubstr("decompress net data error: ")));
    }
}

TEST(HumanReadableFilesizeTest, ShortTexts) {
    const std::vector<std::tuple<double, bool, std::string>> cases = {
        {512, true, "512B"},      {1023, true, "1023B"},      {1024, false, "1"},
        {2560, true, "2K"},       {1572864, true, "1.5M"},    {5368709120.0, true, "5GB"},
        {3584, true, "4K"},       {1024.0 * 1024 * 1024 * 1024 * 1024 * 2048, true, "2"},
    };
    for (const auto& [size, symbol, text] : cases) EXPECT_EQ(HTTPHelper::HumanReadableFilesize(size, symbol), text) << size;
}

TEST_F(GamePostTest, TheDevelopmentServerAnswersWronglyTypedFieldsWith400) {
    httplib::Client client("127.0.0.1", server_->port());
    const auto post = [&](const std::string& json) {
        return client.Post(PhoneLoginHandler::kPath, Http::Envelope(json), "application/json");
    };
    const auto wrong = post(R"({"phone_num":13800000000,"verify_code":["1"]})");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 400);
    EXPECT_EQ(wrong->body, "bad envelope");  // the same answer as for an envelope that does not decode
    EXPECT_FALSE(wrong->has_header("EXCEPTION_WHAT"));
    const auto undecodable = client.Post(PhoneLoginHandler::kPath, "not an envelope", "application/json");
    ASSERT_TRUE(undecodable);
    EXPECT_EQ(undecodable->status, wrong->status);
    EXPECT_EQ(undecodable->body, wrong->body);

    const auto wellTyped = post(R"({"phone_num":"13800000000","verify_code":"0"})");
    ASSERT_TRUE(wellTyped);
    EXPECT_EQ(wellTyped->status, 200);
}

}  // namespace
