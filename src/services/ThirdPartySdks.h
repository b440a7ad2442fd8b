#pragma once

#include <functional>
#include <string>
#include <vector>

// The outside SDKs the game starts after consent: attribution, ad mediation and customer
// support. Keys and tokens pass through here and go nowhere else; implementations log none.
class ThirdPartySdks {
public:
    struct AttributionConfig {
        std::string appToken;
        std::string defaultTracker;  // empty: none
        bool sandbox = false;
        bool readChinaDeviceIds = false;
        // Installed on a first launch: receives the attribution device id once tracking started.
        std::function<void(const std::string&)> onTrackingSucceeded;
    };
    struct SupportConfig {
        std::string appKey;
        std::string domain;
        std::string appId;
        std::string language;
    };

    virtual ~ThirdPartySdks() = default;
    virtual void StartAttribution(const AttributionConfig& config) = 0;
    virtual std::string AttributionDeviceId() = 0;
    virtual void StartMediation(const std::string& appId, bool testDevice) = 0;
    virtual void SetMediationCustomMap(const std::string& key, const std::string& value) = 0;
    virtual void StartSupport(const SupportConfig& config) = 0;
};

// The desktop stand-in: remembers what it was asked, so tests and the game can see that the
// SDKs started, in which order and with which settings.
class DesktopThirdPartySdks final : public ThirdPartySdks {
public:
    void StartAttribution(const AttributionConfig& config) override {
        calls.push_back("StartAttribution");
        attribution = config;
    }
    std::string AttributionDeviceId() override { return attributionDeviceId; }
    void StartMediation(const std::string& appId, bool testDevice) override {
        calls.push_back("StartMediation");
        mediationAppId = appId;
        mediationTestDevice = testDevice;
    }
    void SetMediationCustomMap(const std::string& key, const std::string&) override {
        calls.push_back("SetMediationCustomMap:" + key);
    }
    void StartSupport(const SupportConfig& config) override {
        calls.push_back("StartSupport");
        support = config;
    }

    std::vector<std::string> calls;
    AttributionConfig attribution;
    SupportConfig support;
    std::string mediationAppId;
    bool mediationTestDevice = false;
    std::string attributionDeviceId;  // what the attribution SDK reports; set by tests
};
