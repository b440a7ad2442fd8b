/*
 * Builds the client, clan model and chat model as one unit, runs them from the frame loop and
 * takes them down again. Init wires the three together, Update passes each frame to Step, and Step
 * pumps the client. A connection change arrives in OnNetwork, which resets login state, tells the
 * listener and may start Login; that loads the user's saved chat before asking the server for a
 * session. The static accessors read _instance and isDisposed, so they give null before an
 * instance is set and after Dispose. Init may run again once Dispose has cleared isInitialized.
 */
#include "clan/ClanGlobal.h"

#include <sys/utsname.h>

#include <chrono>
#include <fmt/format.h>

#include "app/root/Log.h"
#include "clan/ClanAPI.h"
#include "clan/chat/Chat.h"
#include "clan/model/Clan.h"
#include "clan/proto/ClanActions.h"
#include "clan/proto/InnerLog.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Paths.h"

namespace Clan {

ClanGlobal* ClanGlobal::_instance = nullptr;
bool ClanGlobal::isDisposed = false;
bool ClanGlobal::IsUserLogin = false;
// Used by Init when the caller passes no settings; as a public static it can be changed
// beforehand.
ClientParams ClanGlobal::defaultClientParams{"", 60, 15, 0, -1};

namespace {
// What the desktop build reports for the fields a phone fills from its app and device.
constexpr const char* AppPackage = "com.brivane.match3";
constexpr const char* AppName = "match3";
constexpr const char* AppVersion = "1.0.0";
constexpr const char* PlatformName = "LinuxPlayer";

std::string Or(const std::string& value, const char* fallback) { return value.empty() ? fallback : value; }

// Joins the kernel name and release, so "Linux" and "6.1.0" give "Linux 6.1.0"; a failed uname
// leaves just "Linux".
std::string SystemVersion() {
    utsname info{};
    if (uname(&info) != 0) return "Linux";
    return std::string(info.sysname) + " " + info.release;
}

// Chat appends its own "history" folder to this path. Without a current Paths object the system's
// temporary directory is used.
std::filesystem::path DataFolder() {
    if (platform::Paths::hasCurrent()) return platform::Paths::current().dataDir();
    return std::filesystem::temp_directory_path() / "match3";
}
}  // namespace

ClanGlobal::ClanGlobal() = default;

// OnDestroy may have disposed already; the guard in Dispose makes the second call return at once.
ClanGlobal::~ClanGlobal() {
    Dispose();
    if (_instance == this) _instance = nullptr;
}

// Returns the known instance, then one found in the scenes, then a new one. The result is null
// when no engine is running. The new component is not stored here: Awake or Init records it in
// _instance.
ClanGlobal* ClanGlobal::Instance() {
    if (_instance) return _instance;
    auto* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    if (auto* found = engine->scenes().FindObjectOfType<ClanGlobal>()) {
        _instance = found;
        return found;
    }
    auto* object = platform::GameObject::Create("ClanGlobal");
    return object->AddComponent<ClanGlobal>();
}

// The first instance to wake keeps the static slot; a later one does not replace it.
void ClanGlobal::Awake() {
    if (!_instance) _instance = this;
    platform::GameObject::DontDestroyOnLoad(gameObject());
}

void ClanGlobal::OnDestroy() {
    Dispose();
    if (_instance == this) _instance = nullptr;
}

// The raw pointer stays owned by the instance and is dead after Dispose, so fetch it anew rather
// than keep it.
ClanClient* ClanGlobal::GetClanClient() {
    return _instance && !isDisposed ? _instance->client.get() : nullptr;
}

std::shared_ptr<Clan> ClanGlobal::GetClan() { return _instance && !isDisposed ? _instance->clan : nullptr; }

std::shared_ptr<Chat> ClanGlobal::GetChat() { return _instance && !isDisposed ? _instance->chat : nullptr; }

// A second call is ignored until Dispose has run. The client is made first because both models
// take its pointer, and it is started last, when the chat's broadcast handlers are registered and
// OnNetwork can find both models.
void ClanGlobal::Init(std::optional<ClientParams> settings, bool autoLogin, LoginValues values) {
    if (isInitialized) return;
    if (!_instance) _instance = this;
    getLoginParams = std::move(values);
    isAutoLoginOnConnect = autoLogin;
    isDisposed = false;
    const ClientParams params = settings.value_or(defaultClientParams);
    ClanActions::Init();
    client = std::make_unique<ClanClient>(params, [this](bool connected) { OnNetwork(connected); });
    clan = std::make_shared<Clan>(std::make_shared<ClanInfo>(), client.get());
    chat = std::make_shared<Chat>(DataFolder(), client.get(), clan);
    clan->SetChat(chat);
    client->Init();
    isInitialized = true;
}

// Login state is cleared before OnNetworkChange runs, so a listener does not see the previous
// session as logged in. The automatic login follows the listener.
void ClanGlobal::OnNetwork(bool connected) {
    InnerLog::d(fmt::format("clan net connect state change to {0}", connected ? "True" : "False"));
    isConnect = connected;
    if (!connected) {
        IsUserLogin = false;
        if (clan) clan->Clear();
    }
    // A connection that comes up is a new session: nothing is logged in on it yet, even when
    // its drop and its return fell between two pump steps and only the return was reported.
    if (connected) IsUserLogin = false;
    if (OnNetworkChange) OnNetworkChange(connected);
    if (connected && isAutoLoginOnConnect && getLoginParams) Login();
}

void ClanGlobal::Reconnect(bool force) {
    if (client) client->Reconnect(force);
}

void ClanGlobal::Login() {
    if (!getLoginParams || !chat) return;
    const LoginParams values = getLoginParams();
    // An empty user id ends the login before any history file is chosen or any request is built.
    if (values.authUserId.empty()) return;
    // Loading comes before the index is read, so the request carries the newest stored index. With
    // nothing loaded or added yet it sends -1.
    chat->LoadChatHistory(values.authUserId);
    auto request = PrepareLoginParams(values);
    request->chat_index = static_cast<int32_t>(chat->CurrentChatIndex());
    // The user id stays out of the log.
    InnerLog::d(fmt::format("clan start login, chat index: {0}", request->chat_index));
    ClanAPI::Login(request, [this](ResponseEvent& event) {
        if (OnUserLoginIn) OnUserLoginIn(event);
    });
}

std::shared_ptr<Proto::UserLogin> ClanGlobal::PrepareLoginParams(const LoginParams& v) {
    auto r = ClanActions::CreateProto<Proto::UserLogin>(ActionType::Req_UserLogin);
    r->user_id = v.authUserId;
    r->lv = v.level;
    r->grade = v.grade;
    r->user_tag = v.userTag;
    r->avatar = v.avatar;
    r->member_name = v.nickName;
    r->social_type = v.socialType;
    r->social_id = v.socialId;
    r->device_id = v.deviceId;
    r->client_version = v.clientVersion;
    r->packagename = Or(v.packagename, AppPackage);
    r->appname = Or(v.appname, AppName);
    r->appversion = Or(v.appversion, AppVersion);
    r->platform = Or(v.platform, PlatformName);
    r->adjust_adid = v.attribution_adid;
    r->adjust_gpsadid = v.attribution_gpsadid;
    r->adjust_idfa = v.attribution_idfa;
    r->onesignal_playerid = v.push_service_playerid;
    r->country = v.country;
    r->systemversion = SystemVersion();
    r->devicemodle = "desktop";
    r->push_id = v.push_id;
    r->channel = v.channel;
    r->client_time = v.client_time;
    // Zero means the scripts gave no time. The system clock is rounded to the nearest second, so
    // 1000.6 becomes 1001.
    if (r->client_time == 0) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        r->client_time = std::chrono::round<std::chrono::seconds>(now).count();
    }
    r->timezone_offset = v.timezone_offset;
    r->token = v.token;
    return r;
}

void ClanGlobal::SetDefaultLogHandler() {
    InnerLog::SetLogHandler([](const std::string& line) { Log::LogInfo("[clan] " + line); });
}

// Frames 0, 3, 6 and so on pump the client and tick the clan; Ping gets the time of each logged-in
// frame, so no frame time is lost between pumps.
void ClanGlobal::Step(int64_t frameCount, float frameTime, float realTimeSinceStart) {
    if (!isInitialized || !client) return;
    if (frameCount % 3 == 0) {
        client->Breath();
        if (clan) clan->TickTime(realTimeSinceStart);
    }
    if (IsUserLogin && client) client->Ping(frameTime);
}

void ClanGlobal::Update() {
    Step(time().frameCount(), time().deltaTime(), static_cast<float>(time().unscaledTime()));
}

// The client goes before the chat because its broadcast handlers hold a plain reference to the
// Chat. Dropping the callbacks also releases whatever they captured.
void ClanGlobal::Dispose() {
    if (!isInitialized || isDisposed) return;
    isDisposed = true;
    if (client) client->Dispose();
    client.reset();
    clan.reset();
    if (chat) chat->Dispose();
    chat.reset();
    OnNetworkChange = nullptr;
    OnUserLoginIn = nullptr;
    getLoginParams = nullptr;
    isInitialized = false;
}

// The stored history must be cleared before Dispose, which releases the chat and by itself leaves
// the file in place.
void ClanGlobal::Reset() {
    IsUserLogin = false;
    if (clan) clan->Clear();
    if (chat) chat->ClearHistorys(true);
    Dispose();
}

}  // namespace Clan
