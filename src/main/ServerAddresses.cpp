#include "ServerAddresses.h"

#include "app/root/Log.h"
#include "platform/lua/ClassBinder.h"
#include "platform/net/websocket/WebSocketClient.h"

namespace {

struct Addresses {
    std::string game;
    std::string orders;
    std::string clan;
    std::string clanUser;
    std::string clanToken;
};

Addresses& Current() {
    static Addresses addresses;
    return addresses;
}

}  // namespace

void ServerAddresses::Set(std::string game, std::string orders) {
    Current().game = std::move(game);
    Current().orders = std::move(orders);
}

bool ServerAddresses::IsLoopback(const std::string& url) {
    platform::net::WebSocketUrl parsed;
    if (!platform::net::WebSocketUrl::Parse(url, parsed)) return false;
    return parsed.host == "localhost" || parsed.host == "127.0.0.1" || parsed.host == "::1" || parsed.host == "[::1]";
}

bool ServerAddresses::SetClan(std::string clan, const std::string& caFile) {
    const bool trusted = !caFile.empty() && IsLoopback(clan);
    if (!caFile.empty() && !trusted)
        Log::LogWarning("[launch] a clan server's own authority is trusted only on this machine (wss://localhost); it is not used");
    if (trusted) platform::net::WebSocketTrust::SetCaFile(caFile);
    Current().clan = std::move(clan);
    return trusted;
}

void ServerAddresses::SetClanLogin(std::string user, std::string token) {
    Current().clanUser = std::move(user);
    Current().clanToken = std::move(token);
}

const std::string& ServerAddresses::Game() { return Current().game; }

const std::string& ServerAddresses::Orders() { return Current().orders; }

const std::string& ServerAddresses::Clan() { return Current().clan; }

void ServerAddresses::Bind(platform::LuaState& lua) {
    platform::ClassBinder<ServerAddresses>(lua, "ServerAddresses")
        .staticProperty("game", [] { return ServerAddresses::Game(); })
        .staticProperty("orders", [] { return ServerAddresses::Orders(); })
        .staticProperty("clan", [] { return ServerAddresses::Clan(); })
        .staticProperty("clanUser", [] { return Current().clanUser; })
        .staticProperty("clanToken", [] { return Current().clanToken; });
}
