#pragma once
// The development clan server: speaks the clan websocket protocol over TLS on 127.0.0.1 with
// in-memory users, clans, members, chat lines, gifts and rankings. It answers every request
// action, refuses what the player may not do (a second clan, a bad or taken clan name, a
// leader's action by a member, a gift that is not theirs to claim), sends the broadcasts and
// pushes to clan members, answers pings, and checks each login's token. Faults can be switched on for tests: a refusal code for an action, a dropped
// connection, a reply held back past the client's time-out, a binary frame, an unknown action.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "WssServer.h"

namespace clanserver {

class ClanServer {
public:
    using Json = nlohmann::ordered_json;
    using ConnectionId = WssServer::ConnectionId;

    struct Options {
        // Secret the login tokens are derived from (a setting; the default is for development).
        std::string tokenSecret = "m3-dev-clan-secret";
        uint16_t port = 0;
        // When set, a player who joins a clan brings its members a gift of this award
        // ("kind=amount"), from the clan's leader.
        std::string welcomeGiftAward;
    };
    // Longest clan name and chat line the server takes, in bytes.
    static constexpr std::size_t kMaxClanNameBytes = 64;
    static constexpr std::size_t kMaxChatBytes = 4096;
    // How long a gift may be claimed.
    static constexpr int64_t kGiftLifetimeMs = 24LL * 3600 * 1000;

    explicit ClanServer(const ServerIdentity& identity) : ClanServer(identity, Options{}) {}
    ClanServer(const ServerIdentity& identity, Options options);
    ~ClanServer();

    uint16_t Port() const { return server_->Port(); }
    // The token a login of this user must carry: HMAC-SHA256 of the user id, in hex.
    static std::string TokenFor(const std::string& userId, const std::string& secret);
    std::string TokenFor(const std::string& userId) const { return TokenFor(userId, options_.tokenSecret); }

    // Faults, each for the next request of the action.
    void RefuseNext(const std::string& action, int32_t code, const std::string& info = "refused");
    void DropOnNext(const std::string& action);
    void HoldNext(const std::string& action);
    // Sends the replies held back so far, to the user's current connections.
    void ReleaseHeld();
    void SetAnswerPings(bool answer);
    // Faults pushed to every connection of a user.
    void SendBinaryTo(const std::string& userId);
    void SendTextTo(const std::string& userId, const std::string& text);
    void DropUser(const std::string& userId);

    // What the server has seen.
    int ConnectionCount() const;
    int LoginCount(const std::string& userId) const;
    int RefusedLogins() const;
    std::vector<std::string> ActionsFrom(const std::string& userId) const;
    std::optional<Json> LastLogin(const std::string& userId) const;
    std::optional<Json> LastRequest(const std::string& userId, const std::string& action) const;
    std::string ClanOf(const std::string& userId) const;

    // Seeds a player who is not connected (for rankings and friends).
    void AddOfflineUser(const std::string& userId, const std::string& name, int32_t level, const std::string& socialId);
    // Seeds a clan of players who are not connected, led by the first, with a few chat lines
    // from them; answers the clan's id.
    std::string AddOfflineClan(const std::string& name, const std::string& description, int32_t badge, bool isOpen,
                               const std::vector<std::string>& memberIds, const std::vector<std::string>& chatLines);

    // Sends the clan a gift from one of its members (to everyone online in it); answers the
    // gift's box id, empty when there is no such clan or member.
    std::string AddClanGift(const std::string& teamId, const std::string& fromId, const std::string& award);

private:
    struct User;
    struct Team;
    struct Gift;
    struct Held {
        std::string userId;
        ConnectionId connection;
        std::string text;
    };

    void OnText(ConnectionId id, const std::string& text);
    void OnClose(ConnectionId id);
    void Handle(ConnectionId id, const Json& request, const std::string& action);
    void Reply(ConnectionId id, const std::string& action, Json reply);
    void ToTeam(const Team& team, const Json& message, const std::string& except = "");
    void ToUser(const std::string& userId, const Json& message);
    Json MemberInfo(const User& user, const Team& team) const;
    Json MemberList(const Team& team) const;
    Json TeamData(const Team& team) const;
    Json ChatHistory(const Team& team, int64_t afterIndex) const;
    void JoinTeam(User& user, Team& team);
    void LeaveTeam(User& user, Team& team, const char* broadcast);
    std::string SendGift(Team& team, const User& from, const std::string& award);
    Json GiftRecord(const Gift& gift, const User& to) const;
    int64_t NowMs() const;

    Options options_;
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<User>> users_;
    std::map<std::string, std::unique_ptr<Team>> teams_;
    std::map<ConnectionId, std::string> sessions_;  // connection -> user
    std::set<ConnectionId> connections_;
    std::map<std::string, std::pair<int32_t, std::string>> refuse_;
    std::set<std::string> drop_;
    std::set<std::string> hold_;
    std::vector<Held> held_;
    bool answerPings_ = true;
    int refusedLogins_ = 0;
    int nextTeam_ = 1;
    int nextRequest_ = 1;
    int nextGift_ = 1;
    std::unique_ptr<WssServer> server_;  // last: stops before the state it uses goes
};

}  // namespace clanserver
