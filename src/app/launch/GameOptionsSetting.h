#pragma once

#include "app/launch/BuildSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The settings record that names the server environment and the server addresses.
class GameOptionsSetting {
public:
    struct Domain {
        std::string name;
        std::string baseUrl;
        std::string routerUrlPath;
        std::string resUpdateCheckUrlPath;
    };

    std::string serviceEnv;
    std::vector<std::string> serviceList;
    std::vector<Domain> domains;    // kept in the record; the lookups read domainsCN
    std::vector<Domain> domainsCN;

    // The record in use: one installed by UseRecord, else the release defaults (with the warning
    // "Use default release game options").
    static GameOptionsSetting& Instance();
    // Installs a shipped record; nullptr goes back to the defaults at the next Instance.
    static void UseRecord(std::unique_ptr<GameOptionsSetting> record);
    // The settings that give the environments' base addresses ("server.local", "server.awstest",
    // "server.awsgold", "server.awsgold.international"); read by the next default record.
    static void UseBuildSettings(const BuildSettings& settings);

    void SetDefaultReleaseOptions();

    static bool EnableDBG() { return false; }
    static std::string ServerEnv();
    static const std::vector<std::string>& ServerList();
    static bool SetServerName(const std::string& name);
    // baseUrl + "/" + path of the chosen environment's entry; nullopt when there is none, or its
    // address was never filled in.
    static std::optional<std::string> GetRouterUrl();
    static std::optional<std::string> GetUpdateCheckUrl();
    static const std::vector<Domain>& GetDomains();
    // Points the chosen environment at another server (the command line's --server).
    static void OverrideBaseUrl(const std::string& baseUrl);

private:
    static const Domain* CurrentDomain();
};
