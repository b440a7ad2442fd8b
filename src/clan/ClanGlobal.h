#pragma once
// The clan system's one live object: owns the client pump, the clan model and the chat model,
// drives the pump from the frame loop (every third frame, and the heartbeat every frame while
// logged in), logs in whenever the connection comes up, and tears everything down on reset.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "clan/net/ClanClient.h"
#include "platform/core/Component.h"

namespace Clan {

class Clan;
class Chat;

// The values the scripts' login function supplies; `token` is the session token the clan
// server checks for this user.
struct LoginParams {
    std::string authUserId;
    int32_t level = 0;
    int32_t grade = 0;
    int32_t userTag = 0;
    std::string avatar;
    std::string nickName;
    std::string socialType;
    std::string socialId;
    std::string deviceId;
    int32_t clientVersion = 0;
    std::string packagename;
    std::string appname;
    std::string appversion;
    std::string platform;
    std::string attribution_adid;
    std::string attribution_gpsadid;
    std::string attribution_idfa;
    std::string push_service_playerid;
    std::string country;
    std::string push_id;
    std::string channel;
    int64_t client_time = 0;
    int32_t timezone_offset = 0;
    std::string token;
};

struct UploadMemberInfoParams {
    std::string userId;
    std::string avatar;
    std::string name;
    int32_t level = 0;
    int32_t grade = 0;
    int32_t userTag = 0;
};

class ClanGlobal : public platform::Component {
public:
    using LoginValues = std::function<LoginParams()>;

    ClanGlobal();
    ~ClanGlobal() override;

    static ClanGlobal* Instance();
    static ClanClient* GetClanClient();
    static std::shared_ptr<Clan> GetClan();
    static std::shared_ptr<Chat> GetChat();

    void Init(std::optional<ClientParams> settings, bool autoLogin, LoginValues getLoginParams);
    bool IsConnect() const { return isConnect; }
    void Reconnect(bool force);
    void Login();
    void Dispose();
    void Reset();
    bool IsInitialized() const { return isInitialized; }
    static void SetDefaultLogHandler();
    static std::shared_ptr<Proto::UserLogin> PrepareLoginParams(const LoginParams& values);

    // One frame of the clan clock: the pump every third frame, the heartbeat while logged in.
    void Step(int64_t frameCount, float frameTime, float realTimeSinceStart);

    static bool IsUserLogin;
    static ClientParams defaultClientParams;
    std::function<void(bool)> OnNetworkChange;
    std::function<void(ResponseEvent&)> OnUserLoginIn;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnNetwork(bool connected);

    static ClanGlobal* _instance;
    static bool isDisposed;
    bool isAutoLoginOnConnect = false;
    bool isConnect = false;
    LoginValues getLoginParams;
    std::unique_ptr<ClanClient> client;
    std::shared_ptr<Clan> clan;
    std::shared_ptr<Chat> chat;
    bool isInitialized = false;
};

}  // namespace Clan
