/*
 * A clan server that keeps users, clans, chat and gifts in memory and talks JSON over a secure
 * WebSocket. The transport calls OnText for each message, which applies any one-time drop or
 * refusal set by a test and then passes the request to Handle. Direct answers go through Reply,
 * where they can be held back, while broadcasts and pushes are sent at once. A connection must log
 * in before it can do more than ping. The state is shared between the I/O thread and the callers
 * under mutex_: public methods and transport handlers take it, and the private helpers expect it
 * to be held.
 */
#include "ClanServer.h"

#include <openssl/hmac.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace clanserver {

// Server error codes it answers with.
namespace code {
// Refusal sends these numbers to the client, so changing one changes the protocol.
constexpr int32_t NotMemberToQuit = 104;
constexpr int32_t NotMemberToEdit = 105;
constexpr int32_t CannotChangeClan = 106;
constexpr int32_t PermissionDenied = 107;
constexpr int32_t MemberNameInvalid = 111;
constexpr int32_t AlreadyApplied = 112;
constexpr int32_t JoinedOtherClan = 113;
constexpr int32_t NoApprovePermission = 114;
constexpr int32_t ClanFull = 115;
constexpr int32_t TeamNotFound = 118;
constexpr int32_t HasExpired = 119;
constexpr int32_t UserNotFound = 121;
constexpr int32_t NotJson = 501;
constexpr int32_t MissingParameters = 502;
constexpr int32_t NotMember = 6;
}  // namespace code

// One player, known by id whether online or not. Nothing here removes a user, so sessions and
// member lists can look ids up with at(). Several connections may belong to one user, and an empty
// set means offline.
struct ClanServer::User {
    std::string id;
    std::string name;
    std::string avatar;
    int32_t lv = 0;
    int32_t grade = 0;
    int32_t tag = 0;
    std::string socialId;
    // Empty while the user is in no clan. It must change together with the clan's member list, as
    // JoinTeam and LeaveTeam do.
    std::string teamId;
    // In milliseconds. Gifts sent before this moment cannot be claimed by the user.
    int64_t joinTs = 0;
    int joinedCount = 0;
    std::set<ConnectionId> connections;
    int logins = 0;
    std::vector<std::string> actions;
    std::optional<Json> lastLogin;
    std::map<std::string, Json> lastRequests;
};

// One clan. Members stand in the order they joined, and the first one left takes over when the
// leader goes. A clan that loses its last member stays in the list with an empty leader.
struct ClanServer::Team {
    std::string id;
    std::string name;
    std::string des;
    int32_t badge = 0;
    int32_t minLv = 0;
    bool isOpen = true;
    std::string leader;
    std::vector<std::string> members;
    std::vector<Json> chat;
    // The index of the newest chat line. It keeps growing when old lines are dropped, so it is not
    // a position in the chat vector.
    int32_t chatIndex = 0;
    std::map<std::string, std::string> applications;  // request id -> user id
    // Gift is defined further down. A vector member may name it early as long as the type is
    // complete before the vector is used.
    std::vector<Gift> gifts;
};

// A gift to a whole clan. One record serves all members, and the set of claimers decides what each
// of them sees as claimed.
struct ClanServer::Gift {
    std::string boxId;
    std::string fromId;
    std::string fromName;
    std::string award;
    int64_t ts = 0;
    int64_t expiredTs = 0;
    std::set<std::string> claimedBy;
};

namespace {

// A missing key and a value of another type both read as an empty string, so handlers need no
// checks of their own against malformed fields.
std::string Str(const ClanServer::Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts JSON integers and nothing else: 12 gives 12, while 12.0 and "12" give 0.
int32_t Int(const ClanServer::Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int32_t>() : 0;
}

// True needs a real JSON true. A 1 or the string "true" reads as false.
bool Bool(const ClanServer::Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// The common head of the server's messages. The error key is present even on success, as null.
ClanServer::Json Envelope(const std::string& action, bool ok = true) {
    ClanServer::Json j;
    j["action"] = action;
    j["isok"] = ok;
    j["error"] = nullptr;
    return j;
}

// The code is sent twice, as a number and as text: 107 gives error_code 107 and error_id "107".
ClanServer::Json Refusal(const std::string& action, int32_t code, const std::string& info) {
    auto j = Envelope(action, false);
    j["error"] = {{"error_code", code}, {"error_id", std::to_string(code)}, {"error_info", info}, {"opt1", ""}};
    return j;
}

// "login_req" becomes "login_resp", and a name without the suffix gets "_resp" added. The size
// check makes a bare "_req" count as such a name, since cutting it would leave nothing before the
// suffix.
std::string ReplyAction(const std::string& request) {
    if (request == "ping") return "pong";
    const std::string suffix = "_req";
    if (request.size() > suffix.size() && request.compare(request.size() - suffix.size(), suffix.size(), suffix) == 0)
        return request.substr(0, request.size() - suffix.size()) + "_resp";
    return request + "_resp";
}

}  // namespace

ClanServer::ClanServer(const ServerIdentity& identity, Options options) : options_(std::move(options)) {
    WssServer::Handler handler;
    // A new connection is just counted. It has no user until a login puts it into sessions_.
    handler.onOpen = [this](ConnectionId id) {
        std::lock_guard lock(mutex_);
        connections_.insert(id);
    };
    // OnText and OnClose lock the mutex themselves, so it must not be taken here.
    handler.onText = [this](ConnectionId id, const std::string& text) { OnText(id, text); };
    handler.onClose = [this](ConnectionId id) { OnClose(id); };
    server_ = std::make_unique<WssServer>(identity, std::move(handler), options_.port);
}

// Stops the I/O thread while server_ is still set: until it is joined, handlers for reads and
// closes already under way keep sending through it.
ClanServer::~ClanServer() { server_->Stop(); }

// The token is the HMAC-SHA256 of the user id, keyed with the secret, in lower-case hex. The same
// id and secret give the same token, so a client can compute it in advance.
std::string ClanServer::TokenFor(const std::string& userId, const std::string& secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(userId.data()),
         userId.size(), digest, &length);
    std::string hex;
    // Two hex digits and the terminating zero. The format keeps the leading zero, so byte 10 gives
    // "0a" and the 32 digest bytes give 64 characters.
    char byte[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

// Wall-clock time. Joining times, gift times and expiry are all compared on this scale.
int64_t ClanServer::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Works once: OnText removes the entry when it uses it. A second call for the same action before
// that replaces the code and text. The action is the request's name, such as "join_team_req".
void ClanServer::RefuseNext(const std::string& action, int32_t c, const std::string& info) {
    std::lock_guard lock(mutex_);
    refuse_[action] = {c, info};
}

// The names form a set, so asking twice before the request comes still drops one connection.
void ClanServer::DropOnNext(const std::string& action) {
    std::lock_guard lock(mutex_);
    drop_.insert(action);
}

// Holds back the next direct answer to this action, whether it is a success or a refusal.
// Broadcasts caused by the same request still go out.
void ClanServer::HoldNext(const std::string& action) {
    std::lock_guard lock(mutex_);
    hold_.insert(action);
}

// Sends the held answers in the order they were made. The user may have reconnected in the
// meantime, so an answer goes to the connections the user has now, and to the original one if
// there are none.
void ClanServer::ReleaseHeld() {
    std::lock_guard lock(mutex_);
    for (auto& held : held_) {
        const auto user = users_.find(held.userId);
        if (user == users_.end() || user->second->connections.empty())
            server_->SendText(held.connection, held.text);
        else
            for (auto c : user->second->connections) server_->SendText(c, held.text);
    }
    held_.clear();
}

// With answers off, pings from logged-in users are still recorded, so a test can see that they
// arrived.
void ClanServer::SetAnswerPings(bool answer) {
    std::lock_guard lock(mutex_);
    answerPings_ = answer;
}

void ClanServer::SendBinaryTo(const std::string& userId) {
    std::lock_guard lock(mutex_);
    // The length is given explicitly, so the payload is exactly three bytes. An unknown or offline
    // user gets nothing.
    if (auto it = users_.find(userId); it != users_.end())
        for (auto c : it->second->connections) server_->SendBinary(c, std::string("\x01\x02\x03", 3));
}

// The text goes out as it is, without a check that it is JSON, so a test can send a client
// malformed messages.
void ClanServer::SendTextTo(const std::string& userId, const std::string& text) {
    std::lock_guard lock(mutex_);
    if (auto it = users_.find(userId); it != users_.end())
        for (auto c : it->second->connections) server_->SendText(c, text);
}

void ClanServer::DropUser(const std::string& userId) {
    std::lock_guard lock(mutex_);
    // The user's connection set is not touched here but in OnClose. Drop must not call OnClose
    // from inside this loop, since that would erase from the set being walked.
    if (auto it = users_.find(userId); it != users_.end())
        for (auto c : it->second->connections) server_->Drop(c);
}

int ClanServer::ConnectionCount() const {
    std::lock_guard lock(mutex_);
    // Includes connections that have not logged in.
    return static_cast<int>(connections_.size());
}

int ClanServer::LoginCount(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto it = users_.find(userId);
    // Counts accepted logins. Someone added offline who never logged in gives 0, as does an
    // unknown id.
    return it == users_.end() ? 0 : it->second->logins;
}

int ClanServer::RefusedLogins() const {
    std::lock_guard lock(mutex_);
    // One total for all users. Logins refused through RefuseNext are not in it, since they never
    // reach the token check.
    return refusedLogins_;
}

// Returns a copy, so the caller can read it while the I/O thread adds more. Logins are not in the
// list; they are counted separately.
std::vector<std::string> ClanServer::ActionsFrom(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto it = users_.find(userId);
    return it == users_.end() ? std::vector<std::string>{} : it->second->actions;
}

// Empty for an unknown user and for one who was added offline and has not logged in. The token is
// left out of the stored request.
std::optional<ClanServer::Json> ClanServer::LastLogin(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto it = users_.find(userId);
    return it == users_.end() ? std::nullopt : it->second->lastLogin;
}

// Each action keeps its latest request, including ones that were refused in Handle. Pings and
// logins are not kept here.
std::optional<ClanServer::Json> ClanServer::LastRequest(const std::string& userId, const std::string& action) const {
    std::lock_guard lock(mutex_);
    const auto it = users_.find(userId);
    if (it == users_.end()) return std::nullopt;
    const auto request = it->second->lastRequests.find(action);
    if (request == it->second->lastRequests.end()) return std::nullopt;
    return request->second;
}

std::string ClanServer::ClanOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto it = users_.find(userId);
    return it == users_.end() ? std::string() : it->second->teamId;
}

void ClanServer::AddOfflineUser(const std::string& userId, const std::string& name, int32_t level,
                                const std::string& socialId) {
    std::lock_guard lock(mutex_);
    auto& user = users_[userId];
    // The lookup above creates an empty slot for a new id. An existing user keeps clan,
    // connections and history, and gets the new name, level and social id.
    if (!user) user = std::make_unique<User>();
    user->id = userId;
    user->name = name;
    user->lv = level;
    user->socialId = socialId;
}

// The members must have been added before this call. The clan is made even if none of the ids can
// be used, but then it has no leader and its chat lines are left out.
std::string ClanServer::AddOfflineClan(const std::string& name, const std::string& description, int32_t badge, bool isOpen,
                                       const std::vector<std::string>& memberIds, const std::vector<std::string>& chatLines) {
    std::lock_guard lock(mutex_);
    auto made = std::make_unique<Team>();
    made->id = "t" + std::to_string(nextTeam_++);
    made->name = name;
    made->des = description;
    made->badge = badge;
    made->isOpen = isOpen;
    for (const std::string& memberId : memberIds) {
        auto it = users_.find(memberId);
        // Skips unknown users and those already in a clan. This also takes care of an id listed
        // twice, because the first pass has set its clan.
        if (it == users_.end() || !it->second->teamId.empty()) continue;
        it->second->teamId = made->id;
        it->second->joinTs = NowMs();
        made->members.push_back(memberId);
    }
    if (!made->members.empty()) made->leader = made->members.front();
    for (std::size_t i = 0; i < chatLines.size() && !made->members.empty(); ++i) {
        const User& from = *users_.at(made->members[i % made->members.size()]);
        made->chat.push_back({{"ts", NowMs()}, {"from_id", from.id}, {"from_name", from.name}, {"avatar", from.avatar},
                              {"user_tag", from.tag}, {"chat_index", ++made->chatIndex}, {"content", chatLines[i]}});
    }
    // Copied before the move, because made is empty afterwards.
    const std::string id = made->id;
    teams_[id] = std::move(made);
    return id;
}

void ClanServer::OnClose(ConnectionId id) {
    std::lock_guard lock(mutex_);
    connections_.erase(id);
    const auto it = sessions_.find(id);
    // A connection that never logged in has no user to update and nobody to tell.
    if (it == sessions_.end()) return;
    // A copy, since erasing the session destroys the string it came from.
    const std::string userId = it->second;
    sessions_.erase(it);
    auto& user = *users_.at(userId);
    user.connections.erase(id);
    // The clan hears of a logout when the user's last connection closes. With two connections
    // open, closing one changes nothing for the others.
    if (!user.connections.empty() || user.teamId.empty()) return;
    if (auto team = teams_.find(user.teamId); team != teams_.end()) {
        Json bst = Envelope("logout_broadcast");
        bst["member_id"] = user.id;
        bst["name"] = user.name;
        ToTeam(*team->second, bst, user.id);
    }
}

void ClanServer::OnText(ConnectionId id, const std::string& text) {
    Json request;
    try {
        // Parsing happens before the lock is taken, so a large message does not hold up other
        // threads.
        request = Json::parse(text);
    } catch (const Json::exception&) {
        std::lock_guard lock(mutex_);
        // There is no action to match yet, so this answer bypasses Reply and cannot be held.
        server_->SendText(id, Refusal("error", code::NotJson, "message is not json").dump());
        return;
    }
    // Valid JSON that is not an object, such as a number or an array, is ignored without an
    // answer.
    if (!request.is_object()) return;
    const std::string action = Str(request, "action");
    std::lock_guard lock(mutex_);
    // A drop comes before a refusal. If both are set for one action, the first request closes the
    // connection and the refusal waits for the next. Neither kind of request reaches the user's
    // recorded actions.
    if (drop_.erase(action)) {
        server_->Drop(id);
        return;
    }
    if (auto it = refuse_.find(action); it != refuse_.end()) {
        // The code and text are copied out before the entry they live in is erased.
        const auto [c, info] = it->second;
        refuse_.erase(it);
        Reply(id, action, Refusal(ReplyAction(action), c, info));
        return;
    }
    Handle(id, request, action);
}

// The action is the request's name, not the answer's, because that is what HoldNext stores.
void ClanServer::Reply(ConnectionId id, const std::string& action, Json reply) {
    std::string text = reply.dump();
    if (hold_.erase(action)) {
        // The user id is noted along with the connection, so the answer can follow the user to a
        // new connection. Without a login it stays empty and the connection is used.
        const auto session = sessions_.find(id);
        held_.push_back({session == sessions_.end() ? std::string() : session->second, id, std::move(text)});
        return;
    }
    server_->SendText(id, std::move(text));
}

// Expects the member list to be in its final state for this message, because whoever is listed
// gets it. Offline members have no connections and miss it; nothing is queued for them.
void ClanServer::ToTeam(const Team& team, const Json& message, const std::string& except) {
    const std::string text = message.dump();
    for (const auto& member : team.members) {
        if (member == except) continue;
        if (auto it = users_.find(member); it != users_.end())
            for (auto c : it->second->connections) server_->SendText(c, text);
    }
}

// A push to an offline user is lost. The change behind it shows when the user logs in again.
void ClanServer::ToUser(const std::string& userId, const Json& message) {
    if (auto it = users_.find(userId); it != users_.end())
        for (auto c : it->second->connections) server_->SendText(c, message.dump());
}

// Online means at least one open connection, and is_mg marks the clan's leader.
ClanServer::Json ClanServer::MemberInfo(const User& user, const Team& team) const {
    return {{"member_id", user.id}, {"name", user.name},   {"avatar", user.avatar},
            {"lv", user.lv},        {"grade", user.grade}, {"user_tag", user.tag},
            {"is_mg", team.leader == user.id}, {"help_count", 0}, {"is_online", !user.connections.empty()}};
}

ClanServer::Json ClanServer::MemberList(const Team& team) const {
    Json list = Json::array();
    for (const auto& id : team.members) list.push_back(MemberInfo(*users_.at(id), team));
    return list;
}

ClanServer::Json ClanServer::TeamData(const Team& team) const {
    int32_t sum = 0;
    // Added up from the members' current levels each time, so the total follows a level change
    // without any update of the clan.
    for (const auto& id : team.members) sum += users_.at(id)->lv;
    return {{"team_id", team.id}, {"name", team.name},     {"des", team.des},
            {"sum_lv", sum},      {"week_help_count", 0},  {"badge", team.badge},
            {"min_lv", team.minLv}, {"isopen", team.isOpen}, {"member_num", static_cast<int32_t>(team.members.size())},
            {"is_waiting", false}};
}

ClanServer::Json ClanServer::ChatHistory(const Team& team, int64_t afterIndex) const {
    Json list = Json::array();
    for (const auto& line : team.chat)
        if (line["chat_index"].get<int64_t>() > afterIndex) list.push_back(line);
    return list;
}

void ClanServer::JoinTeam(User& user, Team& team) {
    Json bst = Envelope("join_team_broadcast");
    bst["member_id"] = user.id;
    bst["name"] = user.name;
    bst["avatar"] = user.avatar;
    bst["lv"] = user.lv;
    bst["grade"] = user.grade;
    bst["user_tag"] = user.tag;
    bst["ts"] = NowMs();
    // Sent before the user is added, so the clan hears of the newcomer but the newcomer does not
    // get this broadcast.
    ToTeam(team, bst);
    team.members.push_back(user.id);
    user.teamId = team.id;
    user.joinTs = NowMs();
    ++user.joinedCount;
}

// Used for quitting and for kicking; the broadcast name tells them apart. The user is taken out
// first, so the message reaches just those who remain.
void ClanServer::LeaveTeam(User& user, Team& team, const char* broadcast) {
    team.members.erase(std::remove(team.members.begin(), team.members.end(), user.id), team.members.end());
    user.teamId.clear();
    std::string newLeader;
    if (team.leader == user.id) {
        // The longest-standing member takes over. If the clan is now empty, the leader becomes
        // empty as well.
        team.leader = team.members.empty() ? std::string() : team.members.front();
        newLeader = team.leader;
    }
    Json bst = Envelope(broadcast);
    bst["member_id"] = user.id;
    bst["name"] = user.name;
    // The name is turned into a string because comparing two char pointers would compare
    // addresses. The new leader's id is empty when an ordinary member quits.
    if (std::string(broadcast) == "quit_team_broadcast") bst["new_mg_member_id"] = newLeader;
    bst["ts"] = NowMs();
    ToTeam(team, bst);
}

// The record depends on who looks at it: is_claimed is true for those who have claimed the gift
// and false for the others.
ClanServer::Json ClanServer::GiftRecord(const Gift& gift, const User& to) const {
    return {{"from_id", gift.fromId}, {"from_name", gift.fromName}, {"ts", gift.ts}, {"expired_ts", gift.expiredTs},
            {"award", gift.award}, {"is_claimed", gift.claimedBy.count(to.id) > 0}, {"box_id", gift.boxId}};
}

std::string ClanServer::SendGift(Team& team, const User& from, const std::string& award) {
    Gift gift;
    gift.boxId = "b" + std::to_string(nextGift_++);
    gift.fromId = from.id;
    gift.fromName = from.name;
    gift.award = award;
    gift.ts = NowMs();
    gift.expiredTs = gift.ts + kGiftLifetimeMs;
    // Old gifts are cleared out when a new one comes. One that expires at exactly this millisecond
    // is kept, which agrees with the login list and the claim check.
    std::erase_if(team.gifts, [now = gift.ts](const Gift& g) { return g.expiredTs < now; });
    team.gifts.push_back(gift);
    Json bst = Envelope("iapbox_broadcast");
    const Json record = GiftRecord(gift, from);
    for (const auto& [k, v] : record.items()) bst[k] = v;
    // One message serves the whole clan, the sender included, and nobody can have claimed a gift
    // that was just made.
    bst["is_claimed"] = false;
    ToTeam(team, bst);
    return gift.boxId;
}

// Returns the new box id, or an empty string if the clan or sender is unknown or the sender is not
// in that clan.
std::string ClanServer::AddClanGift(const std::string& teamId, const std::string& fromId, const std::string& award) {
    std::lock_guard lock(mutex_);
    const auto team = teams_.find(teamId);
    const auto from = users_.find(fromId);
    if (team == teams_.end() || from == users_.end() || from->second->teamId != teamId) return {};
    return SendGift(*team->second, *from->second, award);
}

// Handles ping and login first, since they work without a session, then turns away connections
// that have not logged in. After that each action has its own block that ends in a return. The
// caller holds the mutex throughout.
void ClanServer::Handle(ConnectionId id, const Json& req, const std::string& action) {
    const std::string replyAction = ReplyAction(action);
    if (action == "ping") {
        // A ping before login is answered too, but there is no user to record it for.
        if (auto session = sessions_.find(id); session != sessions_.end()) users_.at(session->second)->actions.push_back(action);
        if (!answerPings_) return;
        Json pong = Envelope("pong");
        pong["ts"] = NowMs();
        Reply(id, action, pong);
        return;
    }
    if (action == "login_req") {
        const std::string userId = Str(req, "user_id");
        // The token proves the session belongs to this user; a wrong one is refused.
        if (userId.empty() || Str(req, "token") != TokenFor(userId)) {
            ++refusedLogins_;
            Reply(id, action, Refusal(replyAction, code::UserNotFound, "login refused"));
            return;
        }
        // A returning or offline-added user keeps clan and joining time, while the profile is
        // overwritten from the request. A field missing there becomes empty or 0.
        auto& slot = users_[userId];
        if (!slot) slot = std::make_unique<User>();
        User& user = *slot;
        user.id = userId;
        user.name = Str(req, "member_name");
        user.avatar = Str(req, "avatar");
        user.lv = Int(req, "lv");
        user.grade = Int(req, "grade");
        user.tag = Int(req, "user_tag");
        user.socialId = Str(req, "social_id");
        user.connections.insert(id);
        ++user.logins;
        Json logged = req;
        // Removed before the request is stored, so LastLogin never hands out the token.
        logged.erase("token");
        user.lastLogin = logged;
        // Set before the reply, so a held login answer already carries its user id.
        sessions_[id] = userId;
        Json resp = Envelope(replyAction);
        Team* team = nullptr;
        // For a user without a clan this looks up an empty id. Clan ids start with "t", so nothing
        // is found and team stays null.
        if (auto it = teams_.find(user.teamId); it != teams_.end()) team = it->second.get();
        resp["team_id"] = team ? team->id : "";
        resp["team_name"] = team ? team->name : "";
        resp["badge"] = team ? team->badge : 0;
        resp["member_id"] = user.id;
        resp["avatar"] = user.avatar;
        resp["user_tag"] = user.tag;
        resp["member_name"] = user.name;
        // The client sends the index of the last line it has and gets the newer ones. Leaving it
        // out reads as 0 and gives the whole stored chat.
        resp["chat_history"] = team ? ChatHistory(*team, Int(req, "chat_index")) : Json::array();
        resp["energy_request_history"] = Json::array();
        resp["request_team_history"] = Json::array();
        resp["event_history"] = Json::array();
        // Expired gifts are left out, and the claimed mark is the one for this user.
        Json gifts = Json::array();
        if (team)
            for (const Gift& gift : team->gifts)
                if (gift.expiredTs >= NowMs()) gifts.push_back(GiftRecord(gift, user));
        resp["iapbox_history"] = gifts;
        resp["tips"] = Json::array();
        resp["member_list"] = team ? MemberList(*team) : Json::array();
        resp["energy_list"] = Json::array();
        resp["cur_ts"] = NowMs();
        resp["join_team_ts"] = user.joinTs;
        resp["joined_team_count"] = user.joinedCount;
        resp["energy_request_cd"] = 3600;
        // Tells the client the limit that join_team_req enforces with its own 30. Change both
        // together.
        resp["team_max_member"] = 30;
        Reply(id, action, resp);
        if (team) {
            Json bst = Envelope("login_broadcast");
            bst["team_id"] = team->id;
            bst["team_name"] = team->name;
            bst["avatar"] = user.avatar;
            bst["member_id"] = user.id;
            bst["member_name"] = user.name;
            bst["lv"] = user.lv;
            bst["grade"] = user.grade;
            bst["user_tag"] = user.tag;
            // Goes out after the login answer and on each login, even if the user is already
            // online elsewhere. The user's own connections are skipped.
            ToTeam(*team, bst, user.id);
        }
        return;
    }
    const auto session = sessions_.find(id);
    if (session == sessions_.end()) {
        // Without a login, a name ending in "_req" gets a refusal and other names get silence.
        if (action.size() > 4 && action.compare(action.size() - 4, 4, "_req") == 0)
            Reply(id, action, Refusal(replyAction, code::UserNotFound, "not logged in"));
        return;
    }
    User& user = *users_.at(session->second);
    // Recorded before anything is checked, so a request that is refused below still shows in
    // ActionsFrom and LastRequest.
    user.actions.push_back(action);
    user.lastRequests[action] = req;
    Team* team = nullptr;
    // The clan lives on the heap behind teams_, so this pointer stays good even when another clan
    // is added to the map.
    if (auto it = teams_.find(user.teamId); it != teams_.end()) team = it->second.get();
    auto refuse = [&](int32_t c, const char* info) { Reply(id, action, Refusal(replyAction, c, info)); };
    // Lays the extra keys over a success envelope. Like refuse, it goes through Reply, so both
    // kinds of answer can be held.
    auto ok = [&](Json extra = Json::object()) {
        Json resp = Envelope(replyAction);
        for (auto& [k, v] : extra.items()) resp[k] = v;
        Reply(id, action, resp);
    };

    if (action == "logout_req") {
        // Just confirms. The session and the online state last until the connection closes.
        ok();
        return;
    }
    if (action == "set_member_name_req") {
        // The clan is not told here. update_member_info_req is the request that broadcasts a new
        // name.
        user.name = Str(req, "name");
        return ok();
    }
    if (action == "create_team_req") {
        if (team) return refuse(code::CannotChangeClan, "already in a clan");
        const std::string name = Str(req, "name");
        // The cast matters because char may be signed: the bytes of non-Latin letters would be
        // negative and count as control characters.
        const bool control = std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        // The limit is in bytes, so a name in a script with several bytes per letter may have
        // fewer letters.
        if (name.empty() || name.size() > kMaxClanNameBytes || control) return refuse(code::MemberNameInvalid, "not a clan name");
        // Names are compared exactly, so upper and lower case make different names. A clan without
        // members still holds its name.
        for (const auto& [tid, t] : teams_)
            if (t->name == name) return refuse(code::MemberNameInvalid, "the name is taken");
        auto made = std::make_unique<Team>();
        made->id = "t" + std::to_string(nextTeam_++);
        made->name = name;
        made->des = Str(req, "des");
        made->badge = Int(req, "badge");
        made->minLv = Int(req, "min_lv");
        made->isOpen = Bool(req, "isopen");
        // The founder is put in directly, not through JoinTeam, because there is nobody yet to
        // hear a broadcast.
        made->leader = user.id;
        made->members.push_back(user.id);
        user.teamId = made->id;
        user.joinTs = NowMs();
        ++user.joinedCount;
        const std::string teamId = made->id;
        teams_[teamId] = std::move(made);
        return ok({{"team_id", teamId}, {"member_id", user.id}});
    }
    // Open to anyone logged in; the clan asked about need not be the user's own.
    if (action == "team_info_req") {
        const auto it = teams_.find(Str(req, "team_id"));
        if (it == teams_.end()) return refuse(code::TeamNotFound, "no such clan");
        return ok({{"team_info", TeamData(*it->second)}, {"member_info", MemberList(*it->second)}});
    }
    if (action == "search_team_req" || action == "recommend_team_req") {
        const std::string word = Str(req, "search_word");
        Json list = Json::array();
        for (const auto& [tid, t] : teams_) {
            // An empty search word is found in every name, so it lists all clans, closed ones
            // included. Recommendations list open clans and ignore the word.
            if (action == "search_team_req" && t->name.find(word) == std::string::npos) continue;
            if (action == "recommend_team_req" && !t->isOpen) continue;
            list.push_back({{"team_id", t->id}, {"name", t->name}, {"badge", t->badge},
                            {"member_num", static_cast<int32_t>(t->members.size())}, {"isopen", t->isOpen},
                            {"is_waiting", false}});
        }
        if (action == "recommend_team_req") return ok({{"team_list_info", list}});
        const int32_t start = std::max(0, Int(req, "start"));
        // The window runs from start up to but not including end. With 5 hits, 2 to 4 gives hits 2
        // and 3 and is_end false, while an end of 5 or more gives is_end true. A negative start
        // counts as 0, and an end before the start gives an empty window.
        const int32_t end = std::max(start, Int(req, "end"));
        Json window = Json::array();
        for (int32_t i = start; i < end && i < static_cast<int32_t>(list.size()); ++i) window.push_back(list[static_cast<std::size_t>(i)]);
        return ok({{"team_list_info", window}, {"is_end", end >= static_cast<int32_t>(list.size())}});
    }
    if (action == "join_team_req") {
        if (team) return refuse(code::JoinedOtherClan, "already in a clan");
        const auto it = teams_.find(Str(req, "team_id"));
        if (it == teams_.end()) return refuse(code::TeamNotFound, "no such clan");
        Team& target = *it->second;
        if (target.members.size() >= 30) return refuse(code::ClanFull, "clan is full");
        // A closed clan takes an application instead of a member. The user stays clanless until
        // the leader answers, and may apply once to each clan at a time.
        if (!target.isOpen) {
            for (const auto& [rid, uid] : target.applications)
                if (uid == user.id) return refuse(code::AlreadyApplied, "already applied");
            const std::string requestId = "r" + std::to_string(nextRequest_++);
            target.applications[requestId] = user.id;
            Json push = Envelope("join_team_request_push");
            push["request_id"] = requestId;
            push["name"] = user.name;
            push["lv"] = user.lv;
            push["grade"] = user.grade;
            push["avatar"] = user.avatar;
            push["user_tag"] = user.tag;
            push["ts"] = NowMs();
            // If the leader is offline the push is lost, but the application stays and can still
            // be answered by its id.
            ToUser(target.leader, push);
            return ok({{"is_waiting", true}, {"member_id", user.id}, {"team_id", target.id}, {"team_name", target.name},
                       {"badge", target.badge}});
        }
        // Joins before the answer is built, so the member list and joining time in it already
        // include the newcomer.
        JoinTeam(user, target);
        ok({{"is_waiting", false}, {"member_id", user.id}, {"team_id", target.id}, {"team_name", target.name},
            {"badge", target.badge}, {"chat_history", ChatHistory(target, -1)},
            {"energy_request_history", Json::array()}, {"event_history", Json::array()},
            {"member_list", MemberList(target)}, {"join_team_ts", user.joinTs}});
        // The gift comes after the join, so its time is not before the newcomer's joining time and
        // the newcomer may claim it. It is sent in the leader's name, and the newcomer gets its
        // broadcast after the join answer.
        if (!options_.welcomeGiftAward.empty() && !target.leader.empty() && target.leader != user.id)
            SendGift(target, *users_.at(target.leader), options_.welcomeGiftAward);
        return;
    }
    if (action == "quit_team_req") {
        if (!team) return refuse(code::NotMemberToQuit, "not a member");
        // Answered first, so the leaver has the confirmation before the others hear of it.
        ok();
        LeaveTeam(user, *team, "quit_team_broadcast");
        return;
    }
    if (action == "edit_team_info_req") {
        if (!team) return refuse(code::NotMemberToEdit, "not a member");
        if (team->leader != user.id) return refuse(code::PermissionDenied, "only the leader may edit");
        // All four values are replaced, and a missing one is not left as it was: the text becomes
        // empty, the numbers 0 and the clan closed.
        team->des = Str(req, "des");
        team->isOpen = Bool(req, "isopen");
        team->minLv = Int(req, "min_lv");
        team->badge = Int(req, "badge");
        ok();
        Json bst = Envelope("edit_team_info_broadcast");
        bst["des"] = team->des;
        bst["isopen"] = team->isOpen;
        bst["min_lv"] = team->minLv;
        bst["badge"] = team->badge;
        // The leader who made the change has the answer already and is left out.
        ToTeam(*team, bst, user.id);
        return;
    }
    if (action == "join_team_answer_req") {
        if (!team || team->leader != user.id) return refuse(code::NoApprovePermission, "only the leader may answer");
        const auto it = team->applications.find(Str(req, "request_id"));
        if (it == team->applications.end()) return refuse(code::MissingParameters, "no such application");
        // A copy, because erasing the application destroys the string.
        const std::string applicantId = it->second;
        team->applications.erase(it);
        ok();
        auto& applicant = *users_.at(applicantId);
        // The application is used up whatever the answer was. A rejected applicant, or one who has
        // found another clan in the meantime, is not added and hears nothing.
        if (!Bool(req, "answer") || !applicant.teamId.empty()) return;
        JoinTeam(applicant, *team);
        Json push = Envelope("join_team_push");
        push["is_waiting"] = false;
        push["member_id"] = applicant.id;
        push["team_id"] = team->id;
        push["team_name"] = team->name;
        push["badge"] = team->badge;
        push["chat_history"] = ChatHistory(*team, -1);
        push["energy_request_history"] = Json::array();
        push["event_history"] = Json::array();
        push["member_list"] = MemberList(*team);
        push["join_team_ts"] = applicant.joinTs;
        // The applicant did not send this request, so the clan data comes as a push. It is built
        // after JoinTeam and so lists the applicant too.
        ToUser(applicant.id, push);
        return;
    }
    if (action == "kick_req" || action == "change_manager_req") {
        if (!team || team->leader != user.id) return refuse(code::PermissionDenied, "only the leader may do this");
        // Both actions name a member, under different keys, and share the checks below. Leaders
        // cannot pick themselves, neither to kick nor to hand over to.
        const std::string target = Str(req, action == "kick_req" ? "member_id" : "change_member_id");
        if (std::find(team->members.begin(), team->members.end(), target) == team->members.end() || target == user.id)
            return refuse(code::UserNotFound, "no such member");
        ok();
        User& other = *users_.at(target);
        if (action == "kick_req") {
            // The remaining members get the broadcast. The kicked user is off the list by then and
            // is told by a push instead.
            LeaveTeam(other, *team, "kick_broadcast");
            ToUser(other.id, Envelope("kick_push"));
        } else {
            team->leader = other.id;
            Json bst = Envelope("change_manager_broadcast");
            bst["member_id"] = user.id;
            bst["name"] = user.name;
            bst["ts"] = NowMs();
            bst["new_mg_member_id"] = other.id;
            bst["new_mg_name"] = other.name;
            // Nobody leaves in a handover, so the old and the new leader both get this broadcast,
            // and the new one gets a push as well.
            ToTeam(*team, bst);
            Json push = Envelope("change_manager_push");
            push["request_team_history"] = Json::array();
            push["ts"] = NowMs();
            ToUser(other.id, push);
        }
        return;
    }
    if (action == "update_member_info_req") {
        // The whole profile is replaced, so a field left out of the request is cleared.
        user.avatar = Str(req, "avatar");
        user.name = Str(req, "member_name");
        user.lv = Int(req, "lv");
        user.grade = Int(req, "grade");
        user.tag = Int(req, "user_tag");
        ok();
        if (team) {
            Json bst = Envelope("member_info_changed_broadcast");
            bst["member_id"] = user.id;
            bst["member_name"] = user.name;
            bst["avatar"] = user.avatar;
            bst["lv"] = user.lv;
            bst["grade"] = user.grade;
            bst["user_tag"] = user.tag;
            ToTeam(*team, bst, user.id);
        }
        return;
    }
    if (action == "team_rank_req") {
        std::vector<Json> rows;
        for (const auto& [tid, t] : teams_) {
            const Json data = TeamData(*t);
            rows.push_back({{"team_id", t->id}, {"sum_lv", data["sum_lv"]}, {"name", t->name}, {"badge", t->badge},
                            {"member_count", static_cast<int32_t>(t->members.size())}});
        }
        // Highest total first. Clans with equal totals keep the order in which they were gathered,
        // and empty clans appear with 0.
        std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) { return a["sum_lv"] > b["sum_lv"]; });
        return ok({{"rank_info", rows}});
    }
    if (action == "user_rank_req" || action == "friends_rank_req") {
        std::vector<const User*> players;
        const auto friends = req.find("friends");
        for (const auto& [uid, u] : users_) {
            if (action == "friends_rank_req") {
                // Without a proper friends list the loop ends at the first user and the ranking is
                // empty; not even the asking user is in it.
                if (friends == req.end() || !friends->is_array()) break;
                // With a list, the asking user is added even if it does not contain their own
                // social id.
                if (std::find(friends->begin(), friends->end(), u->socialId) == friends->end() && u->id != user.id) continue;
            }
            players.push_back(u.get());
        }
        std::stable_sort(players.begin(), players.end(), [](const User* a, const User* b) { return a->lv > b->lv; });
        Json rows = Json::array();
        for (const User* p : players) {
            // A user without a clan is not found here and gets an empty clan name and badge 0.
            const auto t = teams_.find(p->teamId);
            const std::string teamName = t == teams_.end() ? "" : t->second->name;
            const int32_t badge = t == teams_.end() ? 0 : t->second->badge;
            if (action == "user_rank_req")
                rows.push_back({{"member_id", p->id}, {"lv", p->lv}, {"grade", p->grade}, {"user_tag", p->tag},
                                {"avatar", p->avatar}, {"name", p->name}, {"team_id", p->teamId},
                                {"team_name", teamName}, {"badge", badge}, {"is_self", p->id == user.id}});
            else
                rows.push_back({{"name", p->name}, {"social_id", p->socialId}, {"lv", p->lv}, {"lv_update_ts", 0},
                                {"team_name", teamName}, {"team_id", p->teamId}, {"avatar", p->avatar},
                                {"badge", badge}, {"user_tag", p->tag}});
        }
        if (action == "user_rank_req") return ok({{"rank_info", rows}});
        return ok({{"socia_type", Str(req, "social_type")}, {"rank_info", rows}});
    }
    if (action == "check_iap_box_req") {
        if (!team) return refuse(code::NotMember, "not a member");
        // Confirms membership and nothing else; no gift is looked up or marked.
        return ok();
    }
    if (action == "claim_iap_box_req") {
        if (!team) return refuse(code::NotMember, "not a member");
        const std::string boxId = Str(req, "box_id");
        const auto gift = std::find_if(team->gifts.begin(), team->gifts.end(), [&](const Gift& g) { return g.boxId == boxId; });
        if (gift == team->gifts.end()) return refuse(code::MissingParameters, "no such gift");
        // Only a member who was in the clan when the gift came may claim it, once, before it expires.
        if (NowMs() > gift->expiredTs) return refuse(code::HasExpired, "the gift has expired");
        // A gift sent in the same millisecond as the join still counts. With a joining time of
        // 1000, a gift from 999 is refused and one from 1000 is allowed. The claimers' set makes a
        // second claim fail.
        if (gift->ts < user.joinTs || gift->claimedBy.count(user.id)) return refuse(code::PermissionDenied, "not yours to claim");
        gift->claimedBy.insert(user.id);
        return ok();
    }
    if (action == "energy_request_req") {
        if (!team) return refuse(code::NotMember, "not a member");
        ok();
        Json bst = Envelope("energy_request_broadcast");
        bst["from_id"] = user.id;
        bst["from_name"] = user.name;
        bst["ts"] = NowMs();
        bst["max_count"] = 5;
        bst["user_tag"] = user.tag;
        // Goes to the whole clan, the asking user included. The request is not stored, so members
        // who are offline do not find it at their next login.
        ToTeam(*team, bst);
        return;
    }
    if (action == "chat_req") {
        // A chat line has no reply: one from outside the clan or over the size is dropped.
        if (!team || Str(req, "content").size() > kMaxChatBytes) return;
        Json line;
        line["ts"] = NowMs();
        line["from_id"] = user.id;
        line["from_name"] = user.name;
        line["avatar"] = user.avatar;
        line["user_tag"] = user.tag;
        // Counted up before use, so the first line of a new clan has index 1.
        line["chat_index"] = ++team->chatIndex;
        line["content"] = Str(req, "content");
        team->chat.push_back(line);
        if (team->chat.size() > 500) team->chat.erase(team->chat.begin());
        Json bst = Envelope("chat_broadcast");
        bst["content"] = line["content"];
        bst["from_id"] = user.id;
        bst["from_name"] = user.name;
        bst["avatar"] = user.avatar;
        bst["ts"] = line["ts"];
        bst["user_tag"] = user.tag;
        bst["chat_index"] = line["chat_index"];
        // The sender gets the broadcast too, which stands in for an answer and brings the line's
        // index and time.
        ToTeam(*team, bst);
        return;
    }
    // These are known but change nothing here, and the client gets no answer.
    if (action == "energy_help_req" || action == "consume_energy_req") return;
    // An action the server does not know: the client hears nothing back for it.
}

}  // namespace clanserver
