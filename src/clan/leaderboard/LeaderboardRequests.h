/*
 * Ties each leaderboard name to a request type and a row type. A handle creates its request once
 * and reuses it, while the rows live in the registry under the handle's LeaderboardName. The
 * registry's instance remembers the request only weakly, so a handle must stay alive for its
 * leaderboard to be reloaded automatically after a finished load. Views get the rows as
 * ILeaderboardEntry pointers and have to cast them to the matching struct.
 */
#pragma once
// The three leaderboards served by the clan server: their rows, their load requests and the
// handles the list views hold, plus the component that keeps the registry and steps it.

#include <memory>
#include <string>
#include <vector>

#include "clan/leaderboard/Leaderboard.h"
#include "platform/core/Component.h"

namespace Leaderboard {

// Row type of both the world player ranking and the social friends ranking.
struct PlayerLeaderboardEntry : Core::ILeaderboardEntry {
    int rank = 0;
    std::string name;
    std::string avatar;
    std::string clanId;
    std::string clanName;
    int userTag = 0;
    // The world player ranking stores -1 here for a player without a clan.
    int badgeIndex = 0;
    int score = 0;
    bool isSelf = false;
};

struct ClanLeaderboardEntry : Core::ILeaderboardEntry {
    int rank = 0;
    std::string name;
    std::string avatar;
    std::string clanId;
    int badgeIndex = 0;
    int memberCount = 0;
    int score = 0;
    bool isSelf = false;
};

// Both bases are needed: the registry queues the request through the first and finds Load by a
// dynamic_cast to the second.
class PlayerLeaderboardLoadRequest final : public Core::LeaderboardLoadRequest, public Core::ILeaderboardLoad {
public:
    PlayerLeaderboardLoadRequest();
    bool IsSupportRefresh() const override { return true; }
    void Load(Core::LoadCompletion onRequestComplete) override;
};

class ClanLeaderboardLoadRequest final : public Core::LeaderboardLoadRequest, public Core::ILeaderboardLoad {
public:
    ClanLeaderboardLoadRequest();
    bool IsSupportRefresh() const override { return true; }
    void Load(Core::LoadCompletion onRequestComplete) override;
};

class SocialFriendsLeaderboardLoadRequest final : public Core::LeaderboardLoadRequest, public Core::ILeaderboardLoad {
public:
    SocialFriendsLeaderboardLoadRequest(std::string socialType, std::string currentSocialId,
                                        std::vector<std::string> friendsIdList);
    // Keeps the registry from repeating this query unasked; the other two requests allow it.
    bool IsSupportRefresh() const override { return false; }
    void Load(Core::LoadCompletion onRequestComplete) override;

    // These three values are read at each Load, so a change takes effect with the next attempt,
    // retries included.
    std::string SocialType;
    std::vector<std::string> FriendsIdList;
    std::string CurrentSocialId;
};

class LeaderboardComponent final : public platform::Component {
public:
    LeaderboardComponent();
    ~LeaderboardComponent() override;
    static LeaderboardComponent* Instance();
    // The registry is created in the constructor, so the reference is usable even before Awake.
    Core::Leaderboard& GetLeaderboard() { return *leaderboard; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Does not own the component; the destructor resets it.
    static LeaderboardComponent* _instance;
    std::unique_ptr<Core::Leaderboard> leaderboard;
};

class PlayerLeaderboard {
public:
    // The registry's key: Load and SetDirty must use the same name to reach the same instance.
    static constexpr const char* LeaderboardName = "worldplayer_leaderboard";
    std::shared_ptr<Core::LeaderboardInstance> Load();
    void SetDirty();

private:
    std::shared_ptr<PlayerLeaderboardLoadRequest> loadRequest = std::make_shared<PlayerLeaderboardLoadRequest>();
};

class ClanLeaderboard {
public:
    static constexpr const char* LeaderboardName = "clan_leaderboard";
    std::shared_ptr<Core::LeaderboardInstance> Load();
    // Static, so code without a handle can mark the ranking dirty; the registry looks it up by
    // name.
    static void SetDirty();

private:
    std::shared_ptr<ClanLeaderboardLoadRequest> loadRequest = std::make_shared<ClanLeaderboardLoadRequest>();
};

class SocialFriendsLeaderboard {
public:
    static constexpr const char* LeaderboardName = "socialfriends_leaderboard";
    SocialFriendsLeaderboard(std::string socialType, std::string socialId, std::vector<std::string> friendsIdList);
    std::shared_ptr<Core::LeaderboardInstance> Load();
    void SetDirty();

private:
    // Carries the social type, own id and friend list given to the constructor, so another friend
    // list needs another handle.
    std::shared_ptr<SocialFriendsLeaderboardLoadRequest> loadRequest;
};

}  // namespace Leaderboard
