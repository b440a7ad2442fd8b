#pragma once
// The leaderboard screens' lists: the clan ranking, the world player ranking with the player's
// own row, and the ranking among social friends handed in by scripts. The rows come from the
// leaderboard cache; the view shows valid rows at once and otherwise waits, frame by frame and
// for at most WaitLimitSeconds, for the load to finish. The view shows its own copy of the rows:
// the player's own row is added to that copy, never to the shared cache.

#include <functional>
#include <memory>
#include <string>

#include "clan/leaderboard/LeaderboardRequests.h"
#include "clan/views/ClanCardCells.h"
#include "clan/views/TemplateScrollRect.h"

namespace LeaderboardScroll {

using Leaderboard::ClanLeaderboardEntry;
using Leaderboard::PlayerLeaderboardEntry;
using Leaderboard::Core::ILeaderboardEntry;

class LeaderboardScrollContext : public platform::ScrollViewContext {
public:
    // Clan rows: (clan id, null). Player rows: (clan id or empty, the row's head image object).
    std::function<void(const std::string&, platform::GameObject*)> OnSelect;
    platform::UIAction<> OnEmptyAreaPressed;

    void Dispose();
};

class LeaderboardScrollRect : public ClanScroll::TemplateScrollRect {
public:
    using Completion = std::function<void()>;
    // Seconds of the engine clock a show call waits for a load before it gives up.
    static constexpr float WaitLimitSeconds = 30.0f;

    LeaderboardScrollRect();
    LeaderboardScrollRect(const LeaderboardScrollRect&) = delete;

    LeaderboardScrollContext& Context() const { return static_cast<LeaderboardScrollContext&>(*context); }

    void OnSelectListener(std::function<void(const std::string&, platform::GameObject*)> f) { Context().OnSelect = std::move(f); }
    int32_t GetItemCount() const { return static_cast<int32_t>(items().size()); }
    std::shared_ptr<ILeaderboardEntry> RowAt(int32_t index) const;
    void ShowClanLeaderboard(Completion onComplete);
    void ShowPlayerLeaderboard(const PlayerLeaderboardEntry& me, Completion onComplete);
    void UpdateFriendsLeaderboard(const std::vector<std::shared_ptr<PlayerLeaderboardEntry>>& rows);
    void SetClanLeaderboardDirty() { Leaderboard::ClanLeaderboard::SetDirty(); }

    bool isWaitClanLeaderboardLoading = false;
    bool isWaitPlayerLeaderboardLoading = false;

protected:
    void OnEmptyAreaPressed() override { Context().OnEmptyAreaPressed.Invoke(); }
    void Update() override;
    void OnDestroy() override;

private:
    struct Wait {
        std::shared_ptr<Leaderboard::Core::LeaderboardInstance> instance;
        std::function<void()> show;  // shows the rows and calls the completion
        float waited = 0.0f;
        bool active = false;
    };
    void Show(const Leaderboard::Core::Entries& rows);
    void ShowPlayerRows(const Leaderboard::Core::LeaderboardInstance& instance, const PlayerLeaderboardEntry& me);
    static bool Step(Wait& wait, bool& flag, float dt);

    Leaderboard::ClanLeaderboard clanLeaderboard;
    Leaderboard::PlayerLeaderboard playerLeaderboard;
    Wait clanWait_;
    Wait playerWait_;
};

// The common part of the two row cells.
class LeaderboardCell : public ClanScroll::CardCell {
protected:
    LeaderboardScrollContext* RowContext() const { return static_cast<LeaderboardScrollContext*>(context().get()); }
};

class ClanLeaderboardCell : public LeaderboardCell {
public:
    std::string clanId;
    platform::Vector3 rawRankNumScale;

    void UpdateContent(const std::any& item) override;
    void Render(const ClanLeaderboardEntry& row);

protected:
    void Start() override;
};

class PlayerLeaderboardCell : public LeaderboardCell {
public:
    std::string clanId;
    platform::Vector3 rawRankNumScale;

    void UpdateContent(const std::any& item) override;
    void Render(const PlayerLeaderboardEntry& row);

protected:
    void Start() override;
};

}  // namespace LeaderboardScroll
