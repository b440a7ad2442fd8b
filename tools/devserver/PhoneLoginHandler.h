#pragma once
// The phone login of the development server: POST /phone_login, a game post of
// {"phone_num": ..., "verify_code": ...}. The right code (1234 unless set) answers
// {"status":0,"phone_num":"<user id>","token":"<new random token>","msg":"ok"}, any other
// {"status":1,"msg":"wrong code"}. The token is what the account shows where it is used; the
// server remembers the last one it issued to each user. Tests may set a reply text of their
// own, JSON or not.

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
class Server;
}  // namespace httplib

class PhoneLoginHandler {
public:
    static constexpr const char* kPath = "/phone_login";

    void Route(httplib::Server& server);

    void SetAcceptedCode(std::string code);
    // Answered (encoded) to every login instead of the check; nothing: check again.
    void SetReply(std::optional<std::string> reply);
    // The user id the server gives a number.
    static std::string UserIdOf(const std::string& phoneNumber);
    // The token is the last one issued to the user.
    bool IsTokenOf(const std::string& userId, const std::string& token) const;

private:
    std::string Answer(const std::string& request);

    mutable std::mutex lock_;
    std::string acceptedCode_ = "1234";
    std::optional<std::string> reply_;
    std::map<std::string, std::string> tokens_;
};
