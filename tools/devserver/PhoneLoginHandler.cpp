/*
 * Checks a phone number and code and issues a random token for the user id derived from the
 * number. Route passes each post through AnswerGamePost, which decodes it, calls Answer and
 * encodes the text it returns. The setters, Answer and IsTokenOf share the code, the fixed reply
 * and the token map under one mutex, so they may be called while the server is running.
 */
#include "PhoneLoginHandler.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include "GamePostEnvelope.h"
#include "app/util/Util.h"
#include "platform/crypto/Digest.h"

void PhoneLoginHandler::SetAcceptedCode(std::string code) {
    std::lock_guard guard(lock_);
    acceptedCode_ = std::move(code);
}

void PhoneLoginHandler::SetReply(std::optional<std::string> reply) {
    std::lock_guard guard(lock_);
    reply_ = std::move(reply);
}

std::string PhoneLoginHandler::UserIdOf(const std::string& phoneNumber) { return "m" + Util::GetMD5HashString(phoneNumber).substr(0, 12); }

bool PhoneLoginHandler::IsTokenOf(const std::string& userId, const std::string& token) const {
    std::lock_guard guard(lock_);
    const auto issued = tokens_.find(userId);
    return issued != tokens_.end() && !token.empty() && issued->second == token;
}

std::string PhoneLoginHandler::Answer(const std::string& request) {
    std::lock_guard guard(lock_);
    if (reply_) return *reply_;
    // Parsing without exceptions turns bad JSON into a non-object, which leaves both fields empty
    // and ends as "wrong code". A field of the wrong type still throws here, and AnswerGamePost
    // turns that into 400.
    const nlohmann::json login = nlohmann::json::parse(request, nullptr, false);
    const std::string number = login.is_object() ? login.value("phone_num", "") : "";
    const std::string code = login.is_object() ? login.value("verify_code", "") : "";
    if (number.empty() || code != acceptedCode_) return nlohmann::json{{"status", 1}, {"msg", "wrong code"}}.dump();
    unsigned char random[16];
    if (RAND_bytes(random, sizeof random) != 1) return nlohmann::json{{"status", 2}, {"msg", "no token"}}.dump();
    // UserIdOf takes no lock, so it can be called while the mutex is held; IsTokenOf could not.
    const std::string userId = UserIdOf(number);
    const std::string token = platform::Digest::toHex(platform::ByteView(random, sizeof random));
    // A new login replaces the user's earlier token, which IsTokenOf then refuses.
    tokens_[userId] = token;
    return nlohmann::json{{"status", 0}, {"phone_num", userId}, {"token", token}, {"msg", "ok"}}.dump();
}

void PhoneLoginHandler::Route(httplib::Server& server) {
    server.Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        AnswerGamePost(request, response, [this](const std::string& login) { return Answer(login); });
    });
}
