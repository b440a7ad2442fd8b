#pragma once

#include "services/login/LoginKeys.h"
#include "services/login/SocialUsers.h"

#include <cstddef>
#include <memory>
#include <string>

namespace platform {
class PreferenceStore;
}

namespace SNS {

// Login by phone number and a verification code checked by the game server. The player counts
// as logged in only on the server's answer: status 0 with the user id in "phone_num" and the
// token the server issued in "token". The id, the number and the token are stored only then; a
// later start restores the login when the id and the token are there, and the token goes with
// the account wherever it is used (the server checks it; a stored text proves nothing).
// Neither the number, the code, the token nor the answer is ever logged.
class MobilePhonePlatform final : public IPlatformImpl, public std::enable_shared_from_this<MobilePhonePlatform> {
public:
    static constexpr const char* PhoneNumberIdKey = "MobileUserId";
    static constexpr const char* UserPhoneNumberKey = "MobileUserPhoneNumber";
    // The token the server issued at the login.
    static constexpr const char* TokenKey = "MobileUserToken";
    static constexpr int kLoginTimeOutSeconds = 30;
    static constexpr std::size_t kMaxReplyBytes = 64 * 1024;

    // The body of the login request, {"phone_num": ..., "verify_code": ...}.
    struct Data {
        std::string phone_num;
        std::string verify_code;
        std::string ToJson() const;
    };

    explicit MobilePhonePlatform(PreferenceSource preferences) : preferences_(std::move(preferences)) {}

    std::shared_ptr<IUser> User() const override { return user; }
    bool IsLoginIn() const override { return isLoginIn; }
    bool IsInitialized() const override { return isInitialized; }
    bool IsCurrentPlatformSupported() const override { return true; }
    void Init() override;
    void AutoLogin() override {}
    // The interface form has nothing to log in with: it answers false at once.
    void Login(LoginCallback callback) override;
    // Sends the number and code to the login address; the callback gets (true, reply) whenever
    // the server answered readably (the script reads its status), (false, "") otherwise.
    void Login(LoginCallback callback, const std::string& url, const std::string& phonemuber, const std::string& code);
    void Logout(LogoutCallback callback) override;
    void Share(const std::string&, const std::string&, const std::string&, const std::string&, ShareCallback) override {}
    void LoadFriendsInGame(FriendsCallback) override {}

    const std::string& StoredPhoneNumberId() const { return storedPhoneNumberId; }
    const std::string& UserPhoneNumber() const { return userPhoneNumber; }
    // The server's token of the active login; empty when logged out.
    const std::string& Token() const { return token; }

private:
    struct Reply {
        bool readable = false;
        bool loggedIn = false;
        std::string userId;
        std::string token;
        std::string error;
    };
    static Reply ReadReply(const std::string& response);
    void OnReply(int32_t resultCode, const std::string& response, const std::string& url, const std::string& number,
                 const LoginCallback& callback);

    PreferenceSource preferences_;
    bool isLoginIn = false;
    bool isInitialized = false;
    std::shared_ptr<MobileUser> user;
    std::string storedPhoneNumberId;
    std::string userPhoneNumber;
    std::string token;
};

}  // namespace SNS
