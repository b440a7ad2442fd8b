#include "PhoneLoginHandler.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "GamePostEnvelope.h"
#include "app/util/Util.h"

void PhoneLoginHandler::SetAcceptedCode(std::string code) {
    std::lock_guard guard(lock_);
    acceptedCode_ = std::move(code);
}

void PhoneLoginHandler::SetReply(std::optional<std::string> reply) {
    std::lock_guard guard(lock_);
    reply_ = std::move(reply);
}

std::string PhoneLoginHandler::UserIdOf(const std::string& phoneNumber) { return "m" + Util::GetMD5HashString(phoneNumber).substr(0, 12); }

std::string PhoneLoginHandler::Answer(const std::string& request) const {
    std::lock_guard guard(lock_);
    if (reply_) return *reply_;
    const nlohmann::json login = nlohmann::json::parse(request, nullptr, false);
    const std::string number = login.is_object() ? login.value("phone_num", "") : "";
    const std::string code = login.is_object() ? login.value("verify_code", "") : "";
    if (number.empty() || code != acceptedCode_) return nlohmann::json{{"status", 1}, {"msg", "wrong code"}}.dump();
    return nlohmann::json{{"status", 0}, {"phone_num", UserIdOf(number)}, {"msg", "ok"}}.dump();
}

void PhoneLoginHandler::Route(httplib::Server& server) {
    server.Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        AnswerGamePost(request, response, [this](const std::string& login) { return Answer(login); });
    });
}
