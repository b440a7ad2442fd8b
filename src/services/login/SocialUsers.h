/*
 * Defines what the logins share: the kinds, the users and the interface through which SNSManager
 * drives a login. UserProfile holds the data of a user and IUser is the abstract view of it;
 * ProfileUser joins the two, so that a concrete user adds little more than a named initializer.
 * IPlatformImpl hands its user out as an IUser, which keeps callers independent of the login kind.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SNS {

enum class Platform { facebook = 0, apple = 1, mobliephone = 2, wechat = 3, wechatweb = 4 };
// The name scripts and purchases see ("mobliephone"); empty for a value outside the enumeration.
std::string PlatformName(Platform platform);

// These codes travel as decimal text: a replaced login is answered with Other as "-1", and
// WeChatPlatform takes "0" alone for success.
enum class WXLoginState { OK = 0, Denied = -2, Cancel = -4, Other = -1 };

class UserProfile {
public:
    UserProfile() = default;
    UserProfile(std::string id, std::string name) : Id(std::move(id)), Name(std::move(name)) {}
    virtual ~UserProfile() = default;

    std::string Id;
    std::string Name;
};

class IUser {
public:
    virtual ~IUser() = default;
    virtual std::string UserId() const = 0;
    virtual std::string UserName() const = 0;
    // Logins of this game load no friends: always empty.
    virtual std::optional<std::vector<UserProfile>> FriendsInGame() const = 0;
    // ProfileUser returns the user itself here, not a new object, so the caller gains no
    // ownership.
    virtual IUser* Init(const std::string& data) = 0;
    virtual void ParseFriends(const std::string& data, bool invitable) = 0;
};

// A user of one login kind: the profile's id and name, no friends.
template <typename Self>
class ProfileUser : public UserProfile, public IUser {
public:
    using UserProfile::UserProfile;
    std::string UserId() const override { return Id; }
    std::string UserName() const override { return Name; }
    std::optional<std::vector<UserProfile>> FriendsInGame() const override { return std::nullopt; }
    // The profile text has no format of its own: the user stays as it is.
    IUser* Init(const std::string&) override { return this; }
    void ParseFriends(const std::string&, bool) override {}
    // The name is cleared along with the change of id, so a reused object does not show the former
    // account's name.
    Self* InitWithUserID(const std::string& id) {
        Id = id;
        Name.clear();
        // The cast relies on Self being the class that derives from ProfileUser<Self>; naming
        // another class there would make it undefined.
        return static_cast<Self*>(this);
    }

protected:
    Self* InitBoth(const std::string& id, const std::string& name) {
        Id = id;
        Name = name;
        return static_cast<Self*>(this);
    }
};

// The phone number takes the place of the profile's name, so UserName() returns the number.
class MobileUser final : public ProfileUser<MobileUser> {
public:
    using ProfileUser::ProfileUser;
    MobileUser* InitWithIdAndNumber(const std::string& id, const std::string& number) { return InitBoth(id, number); }

    // Reads nothing from the text: a single profile comes back as null and a list as an empty
    // optional, so callers have to test the result.
    struct Parser {
        static std::shared_ptr<MobileUser> ParseProfile(const std::string&) { return nullptr; }
        static std::optional<std::vector<MobileUser>> ParseProfiles(const std::string&) { return std::nullopt; }
    };
};

class WeChatUser final : public ProfileUser<WeChatUser> {
public:
    using ProfileUser::ProfileUser;
    WeChatUser* InitWithIDAndName(const std::string& id, const std::string& name) { return InitBoth(id, name); }
};

// One kind of login. Every login attempt answers its callback exactly once.
class IPlatformImpl {
public:
    using LoginCallback = std::function<void(bool success, const std::string& response)>;
    using LogoutCallback = std::function<void(bool success)>;
    using ShareCallback = std::function<void(bool success, const std::string& response)>;
    using FriendsCallback = std::function<void(bool success)>;

    // Needed because implementations are held and released through this base type.
    virtual ~IPlatformImpl() = default;
    // Null until a login has been made or restored, so test it before use.
    virtual std::shared_ptr<IUser> User() const = 0;
    virtual bool IsLoginIn() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsCurrentPlatformSupported() const = 0;
    // Both implementations restore a stored login here, so IsLoginIn() can be true without a call
    // to Login.
    virtual void Init() = 0;
    virtual void AutoLogin() = 0;
    virtual void Login(LoginCallback callback) = 0;
    virtual void Logout(LogoutCallback callback) = 0;
    virtual void Share(const std::string& contentUrl, const std::string& title, const std::string& content,
                       const std::string& imageUrl, ShareCallback callback) = 0;
    virtual void LoadFriendsInGame(FriendsCallback callback) = 0;
};

}  // namespace SNS
