/*
 * Logs a player in with a phone number and code sent over HTTP, and keeps the resulting id, number
 * and token both in memory and in the preference store. Init brings a stored login back. Login
 * posts the request, and its answer runs through OnReply, which lets ReadReply judge the text
 * before it records anything. Logout clears the stored keys along with their copies in memory. The
 * object has to be owned by a shared_ptr, because the pending request finds its way back through a
 * weak pointer.
 */
#include "services/login/MobilePhonePlatform.h"

#include "app/net/Http.h"
#include "app/root/Log.h"
#include "services/login/LoginKeys.h"
#include "platform/storage/PreferenceStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace SNS {

namespace {

// Stands in the log line for the request body, whose number and code are never written.
constexpr const char* kWithheldBody = "phone_num, verify_code withheld";
constexpr const char* kEarlierProofKey = "MobileUserLoginReply";

}  // namespace

std::string MobilePhonePlatform::Data::ToJson() const {
    nlohmann::ordered_json body;
    body["phone_num"] = phone_num;
    body["verify_code"] = verify_code;
    return body.dump();
}

void MobilePhonePlatform::Init() {
    // Set before the early returns: without a store, or with nothing to restore, the platform
    // still counts as initialized.
    isInitialized = true;
    const auto preferences = preferences_ ? preferences_() : nullptr;
    if (!preferences) return;
    // An earlier build kept the whole answer as its proof; the token has taken its place.
    ForgetLoginKey(preferences_, kEarlierProofKey);
    if (!preferences->HasKey(PhoneNumberIdKey)) return;
    const std::string storedToken = preferences->GetString(TokenKey);
    // The id alone is not enough. The fields stay empty and isLoginIn stays false, though the
    // stored id is left in place.
    if (storedToken.empty()) {
        Log::LogWarning("[MobilePhone] the stored login has no token from the server; logged out");
        return;
    }
    storedPhoneNumberId = preferences->GetString(PhoneNumberIdKey);
    userPhoneNumber = preferences->GetString(UserPhoneNumberKey);
    token = storedToken;
    user = std::make_shared<MobileUser>(storedPhoneNumberId, userPhoneNumber);
    isLoginIn = true;
}

void MobilePhonePlatform::Login(LoginCallback callback) {
    if (callback) callback(false, {});
}

void MobilePhonePlatform::Login(LoginCallback callback, const std::string& url, const std::string& phonemuber,
                                const std::string& code) {
    const std::string body = Data{phonemuber, code}.ToJson();
    // The request must not keep the platform alive. If it is gone when the answer comes, the
    // callback still gets its one answer, as a failure.
    std::weak_ptr<MobilePhonePlatform> self = weak_from_this();
    Http::GamePost(url, body, kLoginTimeOutSeconds,
                   [self, callback, url, phonemuber](Http::HttpResultCode result, const std::string& response) {
                       if (auto platform = self.lock()) {
                           platform->OnReply(static_cast<int32_t>(result), response, url, phonemuber, callback);
                       } else if (callback) {
                           callback(false, {});
                       }
                   });
}

// Sorts an answer into three outcomes: unreadable with an error text, readable without a login,
// and readable with one. For example, {"status": 1} is readable but sets no loggedIn, so OnReply
// reports true to the callback and stores nothing.
MobilePhonePlatform::Reply MobilePhonePlatform::ReadReply(const std::string& response) {
    Reply reply;
    // The size is checked before parsing, so an oversized answer costs no parsing work; exactly
    // 65536 bytes still pass.
    if (response.size() > kMaxReplyBytes) {
        reply.error = "the answer is too large";
        return reply;
    }
    // With exceptions turned off, malformed text yields a discarded value, which fails the object
    // test below like an array or a bare number does.
    const nlohmann::json json = nlohmann::json::parse(response, nullptr, false);
    if (!json.is_object()) {
        reply.error = "the answer is not a JSON object";
        return reply;
    }
    const auto status = json.find("status");
    // A status written as "0" or 0.0 is refused too, since neither is a JSON integer.
    if (status == json.end() || !status->is_number_integer()) {
        reply.error = "\"status\" is missing or not a number";
        return reply;
    }
    reply.readable = true;
    const auto id = json.find("phone_num");
    const auto token = json.find("token");
    // The order of the tests matters: get<std::string>() throws on a value of another type, so
    // is_string() has to come first.
    if (status->get<int64_t>() == 0 && id != json.end() && id->is_string() && !id->get<std::string>().empty() &&
        token != json.end() && token->is_string() && !token->get<std::string>().empty()) {
        reply.loggedIn = true;
        reply.userId = id->get<std::string>();
        reply.token = token->get<std::string>();
    }
    return reply;
}

void MobilePhonePlatform::OnReply(int32_t resultCode, const std::string& response, const std::string& url,
                                  const std::string& number, const LoginCallback& callback) {
    const auto result = static_cast<Http::HttpResultCode>(resultCode);
    if (result != Http::HttpResultCode::Success) {
        Log::LogWarning(fmt::format("[[MobilePhone] Login error code:[{0}] url[{1}] data:[{2}]", Http::ResultCodeName(result),
                                    Http::AddressForLog(url), kWithheldBody));
        if (callback) callback(false, {});
        return;
    }
    const Reply reply = ReadReply(response);
    if (!reply.readable) {
        Log::LogWarning(fmt::format("[MobilePhone] Login error url[{0}], response exception:\n{1}", Http::AddressForLog(url),
                                    reply.error));
        if (callback) callback(false, {});
        return;
    }
    // A readable refusal skips this block, so a login that was already active stays as it was.
    if (reply.loggedIn) {
        storedPhoneNumberId = reply.userId;
        token = reply.token;
        StoreLoginKey(preferences_, PhoneNumberIdKey, reply.userId);
        StoreLoginKey(preferences_, TokenKey, reply.token);
        if (!number.empty()) {
            userPhoneNumber = number;
            StoreLoginKey(preferences_, UserPhoneNumberKey, number);
        }
        user = std::make_shared<MobileUser>(reply.userId, number);
        isLoginIn = true;
    }
    // Runs after the state and the stored keys are updated, so the callback already sees the new
    // login.
    if (callback) callback(true, response);
}

void MobilePhonePlatform::Logout(LogoutCallback callback) {
    isLoginIn = false;
    ForgetLoginKey(preferences_, PhoneNumberIdKey);
    ForgetLoginKey(preferences_, TokenKey);
    token.clear();
    storedPhoneNumberId.clear();
    ForgetLoginKey(preferences_, UserPhoneNumberKey);
    userPhoneNumber.clear();
    if (callback) callback(true);
}

}  // namespace SNS
