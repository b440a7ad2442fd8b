#pragma once
// The loopback servers' addresses the game was started with (`./run` starts them): the game
// server (update check, game posts) and the order server of the shop. Scripts read them as
// `ServerAddresses.game` and `ServerAddresses.orders`; an empty text means none was given, and
// the screen that needs one says that its server is not reachable.

#include <string>

namespace platform {
class LuaState;
}

class ServerAddresses {
public:
    static void Set(std::string game, std::string orders);
    static const std::string& Game();
    static const std::string& Orders();

    static void Bind(platform::LuaState& lua);
};
