#include "ServerAddresses.h"

#include "platform/lua/ClassBinder.h"

namespace {

struct Addresses {
    std::string game;
    std::string orders;
};

Addresses& Current() {
    static Addresses addresses;
    return addresses;
}

}  // namespace

void ServerAddresses::Set(std::string game, std::string orders) { Current() = Addresses{std::move(game), std::move(orders)}; }

const std::string& ServerAddresses::Game() { return Current().game; }

const std::string& ServerAddresses::Orders() { return Current().orders; }

void ServerAddresses::Bind(platform::LuaState& lua) {
    platform::ClassBinder<ServerAddresses>(lua, "ServerAddresses")
        .staticProperty("game", [] { return ServerAddresses::Game(); })
        .staticProperty("orders", [] { return ServerAddresses::Orders(); });
}
