/*
 * Fetches the world player, clan and social friends rankings and turns each reply into rows for
 * the registry. A handle's Load passes its request to the registry, which calls the request's own
 * Load; that sends the query through ClanAPI, and Complete converts the reply and calls the
 * completion. The component owns the registry, is found or created on first use and steps it on
 * even frames. Without a current engine and an already known component there is no registry, so a
 * handle's Load returns null and SetDirty does nothing.
 */
#include "clan/leaderboard/LeaderboardRequests.h"

#include "clan/ClanAPI.h"
#include "clan/model/Clan.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Leaderboard {

namespace {
// Rows from an ok reply's rank list, ranked from 1 in reply order; a failure otherwise.
template <typename Reply, typename MakeRow>
void Complete(Clan::ResponseEvent& event, const Core::LoadCompletion& done, MakeRow makeRow) {
    auto reply = std::dynamic_pointer_cast<Reply>(event.Response);
    // A reply of another class makes the cast null and counts as a failure, even when the event
    // itself is ok.
    if (!event.IsOk() || !reply) {
        done(false, nullptr);
        return;
    }
    auto rows = std::make_shared<Core::Entries>();
    // An ok reply without a rank list still succeeds with zero rows, so it is not retried.
    if (reply->rank_info) {
        int rank = 0;
        // The rank comes from the position alone: the increment happens before the call, so the
        // first record gets 1 and the third gets 3.
        for (const auto& record : *reply->rank_info) rows->push_back(makeRow(record, ++rank));
    }
    done(true, rows);
}

Core::Leaderboard* Registry() {
    auto* component = LeaderboardComponent::Instance();
    return component ? &component->GetLeaderboard() : nullptr;
}
}  // namespace

PlayerLeaderboardLoadRequest::PlayerLeaderboardLoadRequest() : LeaderboardLoadRequest(PlayerLeaderboard::LeaderboardName) {}

void PlayerLeaderboardLoadRequest::Load(Core::LoadCompletion done) {
    // The completion is captured by value because the reply may arrive after Load has returned.
    Clan::ClanAPI::GetWorldPlayerRanking([done](Clan::ResponseEvent& event) {
        Complete<Clan::Proto::GetWorldPlayerRankingResp>(event, done, [](const Clan::UserRankData& r, int rank) {
            auto row = std::make_shared<PlayerLeaderboardEntry>();
            row->rank = rank;
            row->name = r.name;
            row->avatar = r.avatar;
            row->clanId = r.team_id;
            row->clanName = r.team_name;
            row->userTag = r.user_tag;
            // A player without a clan gets -1, whatever badge the record carries.
            row->badgeIndex = r.team_id.empty() ? -1 : r.badge;
            row->score = r.lv;
            // Here the reply itself marks the player's own row; the other two rankings compare
            // ids.
            row->isSelf = r.is_self;
            return row;
        });
    });
}

ClanLeaderboardLoadRequest::ClanLeaderboardLoadRequest() : LeaderboardLoadRequest(ClanLeaderboard::LeaderboardName) {}

void ClanLeaderboardLoadRequest::Load(Core::LoadCompletion done) {
    Clan::ClanAPI::GetClanRanking([done](Clan::ResponseEvent& event) {
        // The own clan is looked up when the reply arrives, not when the query is sent, so a clan
        // change in between is taken into account.
        auto clan = Clan::ClanGlobal::GetClan();
        const std::string ownClan = clan ? clan->CurClanId() : std::string();
        Complete<Clan::Proto::GetClanRankingResp>(event, done, [ownClan](const Clan::TeamRankData& r, int rank) {
            auto row = std::make_shared<ClanLeaderboardEntry>();
            row->rank = rank;
            row->name = r.name;
            row->clanId = r.team_id;
            row->badgeIndex = r.badge;
            row->memberCount = r.member_count;
            row->score = r.sum_lv;
            // The empty check keeps a player without a clan from matching a record whose team_id
            // is empty too.
            row->isSelf = !ownClan.empty() && ownClan == r.team_id;
            return row;
        });
    });
}

SocialFriendsLeaderboardLoadRequest::SocialFriendsLeaderboardLoadRequest(std::string socialType, std::string currentSocialId,
                                                                         std::vector<std::string> friendsIdList)
    : LeaderboardLoadRequest(SocialFriendsLeaderboard::LeaderboardName), SocialType(std::move(socialType)),
      FriendsIdList(std::move(friendsIdList)), CurrentSocialId(std::move(currentSocialId)) {}

void SocialFriendsLeaderboardLoadRequest::Load(Core::LoadCompletion done) {
    // With any of the three inputs missing, no query is sent. The completion runs inside
    // StartRequest, and the failure is handled like one from the server, including the retry wait.
    if (SocialType.empty() || CurrentSocialId.empty() || FriendsIdList.empty()) {
        done(false, nullptr);
        return;
    }
    // The id is copied into the callback rather than read through this, since the request may be
    // gone when the reply comes.
    const std::string self = CurrentSocialId;
    Clan::ClanAPI::GetSocialFriendsRanking(SocialType, FriendsIdList, [done, self](Clan::ResponseEvent& event) {
        Complete<Clan::Proto::GetSocialFriendsRankingResp>(event, done, [self](const Clan::SocialFriendsRankData& r, int rank) {
            auto row = std::make_shared<PlayerLeaderboardEntry>();
            row->rank = rank;
            row->name = r.name;
            row->avatar = r.avatar;
            row->clanId = r.team_id;
            row->clanName = r.team_name;
            row->userTag = r.user_tag;
            row->badgeIndex = r.badge;
            row->score = r.lv;
            row->isSelf = r.social_id == self;
            return row;
        });
    });
}

LeaderboardComponent* LeaderboardComponent::_instance = nullptr;

LeaderboardComponent::LeaderboardComponent() : leaderboard(std::make_unique<Core::Leaderboard>()) {}

LeaderboardComponent::~LeaderboardComponent() {
    // Only the registered component clears the pointer; destroying a second one must not
    // unregister the first.
    if (_instance == this) _instance = nullptr;
}

LeaderboardComponent* LeaderboardComponent::Instance() {
    if (_instance) return _instance;
    auto* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    // A component already placed in a scene is preferred over creating another, which would bring
    // a second, empty registry.
    if (auto* found = engine->scenes().FindObjectOfType<LeaderboardComponent>()) return _instance = found;
    auto* made = platform::GameObject::Create("LeaderboardComponent")->AddComponent<LeaderboardComponent>();
    // Set here as well as in Awake, so the next call finds the component whether or not Awake has
    // run by then.
    _instance = made;
    return made;
}

void LeaderboardComponent::Awake() {
    // The first component to register stays the shared one; a later one does not replace it.
    if (!_instance) _instance = this;
    // The cached rows live in this component, so its object has to survive scene changes.
    platform::GameObject::DontDestroyOnLoad(gameObject());
}

void LeaderboardComponent::Update() {
    // Stepping on every second frame halves the work; expiry and retries are measured in clock
    // seconds, so they don't depend on the frame count.
    if (time().frameCount() % 2 == 0 && leaderboard) leaderboard->Update();
}

std::shared_ptr<Core::LeaderboardInstance> PlayerLeaderboard::Load() {
    auto* registry = Registry();
    // The same request object is passed on every call. Calling again while the rows are loading or
    // valid just returns the existing instance.
    return registry ? registry->LoadLeaderboardEntries(loadRequest) : nullptr;
}

void PlayerLeaderboard::SetDirty() {
    // This only marks the instance, and does nothing if the leaderboard was never loaded. The
    // reload follows from the registry's Update or from the next Load.
    if (auto* registry = Registry()) registry->SetLeaderboardDirty(LeaderboardName);
}

std::shared_ptr<Core::LeaderboardInstance> ClanLeaderboard::Load() {
    auto* registry = Registry();
    return registry ? registry->LoadLeaderboardEntries(loadRequest) : nullptr;
}

void ClanLeaderboard::SetDirty() {
    if (auto* registry = Registry()) registry->SetLeaderboardDirty(LeaderboardName);
}

SocialFriendsLeaderboard::SocialFriendsLeaderboard(std::string socialType, std::string socialId,
                                                   std::vector<std::string> friendsIdList)
    : loadRequest(std::make_shared<SocialFriendsLeaderboardLoadRequest>(std::move(socialType), std::move(socialId),
                                                                         std::move(friendsIdList))) {}

std::shared_ptr<Core::LeaderboardInstance> SocialFriendsLeaderboard::Load() {
    auto* registry = Registry();
    // This ranking doesn't support refresh, so after it expires or is marked dirty new rows come
    // only from another call here.
    return registry ? registry->LoadLeaderboardEntries(loadRequest) : nullptr;
}

void SocialFriendsLeaderboard::SetDirty() {
    if (auto* registry = Registry()) registry->SetLeaderboardDirty(LeaderboardName);
}

}  // namespace Leaderboard
