/*
 * Keeps one options record for the whole process and turns its chosen environment into server
 * addresses. Instance hands out an installed record or builds the default one, whose base
 * addresses are copied from the stored build settings at that moment, so UseBuildSettings has to
 * run before the first access to have an effect on it. Lookups match serviceEnv against domainsCN,
 * and SetServerName and OverrideBaseUrl change the same record in place.
 */
#include "app/launch/GameOptionsSetting.h"

#include "app/root/Log.h"

namespace {

std::unique_ptr<GameOptionsSetting>& Record() {
    static std::unique_ptr<GameOptionsSetting> record;
    return record;
}

BuildSettings& Settings() {
    static BuildSettings settings;
    return settings;
}

// An empty base gives nullopt, not a bare "/get_router_path" that would look like an address.
std::optional<std::string> Join(const std::string& baseUrl, const std::string& path) {
    if (baseUrl.empty()) return std::nullopt;
    return baseUrl + "/" + path;
}

} // namespace

GameOptionsSetting& GameOptionsSetting::Instance() {
    auto& record = Record();
    if (!record) {
        record = std::make_unique<GameOptionsSetting>();
        record->SetDefaultReleaseOptions();
        Log::LogWarning("Use default release game options");
    }
    return *record;
}

// The previous record is destroyed here, so references obtained earlier from Instance, ServerList
// or GetDomains must not be used afterwards.
void GameOptionsSetting::UseRecord(std::unique_ptr<GameOptionsSetting> record) { Record() = std::move(record); }

void GameOptionsSetting::UseBuildSettings(const BuildSettings& settings) { Settings() = settings; }

void GameOptionsSetting::SetDefaultReleaseOptions() {
    serviceEnv = "awsgold";
    serviceList = {"local", "awstest", "awsgold"};
    const BuildSettings& settings = Settings();
    auto entry = [](std::string name, std::string baseUrl) {
        return Domain{std::move(name), std::move(baseUrl), "get_router_path", "hot_update_check"};
    };
    // Both lists share the local and test addresses; only the "awsgold" entry differs, reading its
    // own key for each list.
    std::string local = settings.Get("server.local");
    std::string test = settings.Get("server.awstest");
    domains = {entry("local", local), entry("awstest", test), entry("awsgold", settings.Get("server.awsgold.international"))};
    domainsCN = {entry("local", local), entry("awstest", test), entry("awsgold", settings.Get("server.awsgold"))};
}

std::string GameOptionsSetting::ServerEnv() { return Instance().serviceEnv; }

const std::vector<std::string>& GameOptionsSetting::ServerList() { return Instance().serviceList; }

bool GameOptionsSetting::SetServerName(const std::string& name) {
    GameOptionsSetting& record = Instance();
    // Only a listed name is taken; otherwise serviceEnv keeps its old value and the caller gets
    // false.
    for (const auto& listed : record.serviceList)
        if (listed == name) {
            record.serviceEnv = name;
            return true;
        }
    Log::LogError("Invalid server env name, check the gameoptions configuration to ensure the name is exsist!");
    return false;
}

// The pointer leads into the record's own vector, so use it at once and do not keep it across a
// change of record.
const GameOptionsSetting::Domain* GameOptionsSetting::CurrentDomain() {
    GameOptionsSetting& record = Instance();
    for (const auto& domain : record.domainsCN)
        if (domain.name == record.serviceEnv) return &domain;
    return nullptr;
}

std::optional<std::string> GameOptionsSetting::GetRouterUrl() {
    const Domain* domain = CurrentDomain();
    return domain ? Join(domain->baseUrl, domain->routerUrlPath) : std::nullopt;
}

std::optional<std::string> GameOptionsSetting::GetUpdateCheckUrl() {
    const Domain* domain = CurrentDomain();
    return domain ? Join(domain->baseUrl, domain->resUpdateCheckUrlPath) : std::nullopt;
}

const std::vector<GameOptionsSetting::Domain>& GameOptionsSetting::GetDomains() { return Instance().domainsCN; }

void GameOptionsSetting::OverrideBaseUrl(const std::string& baseUrl) {
    GameOptionsSetting& record = Instance();
    // With no entry for the chosen environment nothing changes, and the lookups go on giving
    // nullopt.
    for (auto& domain : record.domainsCN)
        if (domain.name == record.serviceEnv) domain.baseUrl = baseUrl;
}
