#pragma once
// The request envelope's values on this device: the player id and level from the scripts, the
// rest from the app root, the channel and the device.

#include <functional>
#include <string>

#include "purchase/net/ILocalData.h"

namespace billing {

class LocalData final : public brivane::common::iap::ILocalData {
public:
    static constexpr const char* AppNameText = "match3";

    // The active social login: filled in by the social-login layer when it starts; empty
    // texts until then.
    struct SocialLogin {
        std::function<std::string()> type;
        std::function<std::string()> id;
        std::function<std::string()> token;
    };
    static void SetSocialLogin(SocialLogin login);

    LocalData(std::function<std::string()> getUserId, std::function<int32_t()> getLevelCount)
        : GetUserId(std::move(getUserId)), GetLevelCount(std::move(getLevelCount)) {}
    void Clean() {
        GetUserId = nullptr;
        GetLevelCount = nullptr;
    }

    std::string UserID() const override { return GetUserId ? GetUserId() : std::string(); }
    int32_t Level() const override { return GetLevelCount ? GetLevelCount() : 0; }
    std::string DeviceID() const override;
    std::string PackageName() const override;
    std::string AppVersion() const override;
    std::string Platform() const override;
    std::string PushID() const override;
    std::string Channel() const override;
    std::string AppName() const override { return AppNameText; }
    std::string PushServicePlayerid() const override { return {}; }
    std::string SystemVersion() const override;
    std::string DeviceModle() const override;
    // No attribution SDK runs on the desktop.
    std::string AttributionAdID() const override { return {}; }
    std::string AttributionGPsadID() const override { return {}; }
    std::string AttributionIDfa() const override { return {}; }
    std::string SocialType() const override;
    std::string SocialID() const override;
    std::string SocialToken() const override;
    std::string SocialName() const override { return {}; }
    std::string SocialEmail() const override { return {}; }
    std::string Country() const override;
    int32_t TimezoneOffset() const override;
    std::string LogOpt() const override { return {}; }
    std::string Location() const override;

    std::function<std::string()> GetUserId;
    std::function<int32_t()> GetLevelCount;
};

}  // namespace billing
