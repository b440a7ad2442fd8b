#pragma once
// The loopback servers' addresses the game was started with (`./run` starts them): the game
// server (update check, game posts), the order server of the shop and the clan server. Scripts
// read them as `ServerAddresses.game`, `ServerAddresses.orders` and `ServerAddresses.clan`; an
// empty text means none was given, and the screen that needs one says that its server is not
// reachable.

#include <string>

namespace platform {
class LuaState;
}

class ServerAddresses {
public:
    static void Set(std::string game, std::string orders);
    // The clan server, and the certificate authority its test certificate comes from. The
    // authority is trusted only for a loopback address (a development server on this machine);
    // for any other host it is refused with a warning and the system's trust stays. Answers
    // whether the authority is trusted.
    static bool SetClan(std::string clan, const std::string& caFile);
    // The player the clan screen logs in as, with the clan server's token for that player
    // (`ServerAddresses.clanUser`, `ServerAddresses.clanToken`; the token is never logged).
    static void SetClanLogin(std::string user, std::string token);
    static const std::string& Game();
    static const std::string& Orders();
    static const std::string& Clan();
    static bool IsLoopback(const std::string& url);

    static void Bind(platform::LuaState& lua);
};
