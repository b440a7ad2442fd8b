#pragma once
// The values of the request envelope, supplied by the game side of purchasing.

#include <cstdint>
#include <string>

namespace brivane::common::iap {

class ILocalData {
public:
    virtual ~ILocalData() = default;
    virtual std::string UserID() const = 0;
    virtual int32_t Level() const = 0;
    virtual std::string DeviceID() const = 0;
    virtual std::string PackageName() const = 0;
    virtual std::string AppVersion() const = 0;
    virtual std::string Platform() const = 0;
    virtual std::string PushID() const = 0;
    virtual std::string Channel() const = 0;
    virtual std::string AppName() const = 0;
    virtual std::string PushServicePlayerid() const = 0;
    virtual std::string SystemVersion() const = 0;
    virtual std::string DeviceModle() const = 0;
    virtual std::string AttributionAdID() const = 0;
    virtual std::string AttributionGPsadID() const = 0;
    virtual std::string AttributionIDfa() const = 0;
    virtual std::string SocialType() const = 0;
    virtual std::string SocialID() const = 0;
    // The login server's token for the social account, which shows the account is the player's.
    virtual std::string SocialToken() const = 0;
    virtual std::string SocialName() const = 0;
    virtual std::string SocialEmail() const = 0;
    virtual std::string Country() const = 0;
    virtual int32_t TimezoneOffset() const = 0;
    virtual std::string LogOpt() const = 0;
    virtual std::string Location() const = 0;
};

}  // namespace brivane::common::iap
