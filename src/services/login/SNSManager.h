#pragma once

#include "platform/core/Component.h"
#include "services/login/MobilePhonePlatform.h"
#include "services/login/SocialUsers.h"
#include "services/login/WeChatPlatform.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SNS {

// The logins of the game, on the app root: one implementation per supported kind, restored from
// the preference store when the component is made. Purchases read the active login from here;
// the phone login comes first when both are active.
class SNSManager : public platform::Component {
public:
    std::shared_ptr<IPlatformImpl> GetPlatformImpl(Platform platform) const;
    std::shared_ptr<MobilePhonePlatform> MobilePhoneImpl() const;
    std::shared_ptr<WeChatPlatform> WeChatImpl() const;
    std::shared_ptr<IPlatformImpl> FacebookImpl() const { return nullptr; }
    std::shared_ptr<IPlatformImpl> AppleSignInImpl() const { return nullptr; }
    static bool IsSupportAppleSignIn() { return false; }

    void Login(Platform platform, IPlatformImpl::LoginCallback callback);
    void Logout(Platform platform, IPlatformImpl::LogoutCallback callback);
    void LoadFriends(Platform platform, bool available, IPlatformImpl::FriendsCallback callback);
    std::string GetCurrentSocialType() const;
    std::string GetCurrentSocialId() const;
    // The server's token of the first active login that has one (the phone login); empty when
    // none. Requests that name the account carry it.
    std::string GetCurrentSocialToken() const;

    const std::vector<Platform>& SupportedPlatforms() const { return supportedPlatforms; }
    // Adds a kind and creates its implementation; kinds without one get no entry.
    void RegisterPlatform(Platform platform);

protected:
    void Awake() override;

private:
    std::optional<Platform> FirstLoggedIn() const;

    std::vector<Platform> supportedPlatforms;
    std::map<Platform, std::shared_ptr<IPlatformImpl>> platforms;
};

}  // namespace SNS
