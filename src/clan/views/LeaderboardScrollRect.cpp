/*
 * Bridges the leaderboard cache and the scrolling list. A show call either renders straight away
 * or stores a closure in a Wait, and Update steps both waits each frame until the load finishes or
 * the limit passes. Both ways end in Show, which boxes the row pointers as std::any; the cells
 * unbox them in UpdateContent and draw them in Render. Taps travel back through the shared
 * context's OnSelect.
 */
#include "clan/views/LeaderboardScrollRect.h"

#include <fmt/format.h>
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/tags/PassUserTagEffect.h"
#include "ui/tags/UIShiny.h"
#include "ui/tags/UserTag.h"

namespace LeaderboardScroll {

using ClanScroll::CallScript;

namespace {

// The pointer form of any_cast yields null instead of throwing, and it matches only the exact
// boxed type, a shared_ptr to the interface. The result is borrowed from the item, so it must not
// outlive it.
template <typename T>
const T* RowOf(const std::any& item) {
    const auto* row = std::any_cast<std::shared_ptr<ILeaderboardEntry>>(&item);
    return row ? dynamic_cast<const T*>(row->get()) : nullptr;
}

}  // namespace

void LeaderboardScrollContext::Dispose() {
    OnSelect = nullptr;
    OnEmptyAreaPressed.RemoveAllListeners();
}

// Context() casts and dereferences this pointer without a check, so it has to be set before
// anything else can run.
LeaderboardScrollRect::LeaderboardScrollRect() { context = std::make_shared<LeaderboardScrollContext>(); }

// The stored closures hold a bare this pointer and the caller's completion, so both waits are
// dropped here.
void LeaderboardScrollRect::OnDestroy() {
    // A pending wait ends with the view.
    clanWait_ = {};
    playerWait_ = {};
    Context().Dispose();
}

// An index outside the list gives null. The value form of any_cast throws on a foreign type, so
// the items must be boxed the way Show does it.
std::shared_ptr<ILeaderboardEntry> LeaderboardScrollRect::RowAt(int32_t index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return std::any_cast<std::shared_ptr<ILeaderboardEntry>>(items()[static_cast<std::size_t>(index)]);
}

void LeaderboardScrollRect::Show(const Leaderboard::Core::Entries& rows) {
    UpdateContents(std::vector<std::any>(rows.begin(), rows.end()));
}

// With no instance to load, nothing is shown and the completion is not run. With a valid one, the
// completion runs before this call returns.
void LeaderboardScrollRect::ShowClanLeaderboard(Completion onComplete) {
    auto instance = clanLeaderboard.Load();
    if (!instance) return;
    if (instance->IsValid()) {
        Show(instance->GetLeaderboardEntries());
        CallScript(onComplete);
        return;
    }
    if (isWaitClanLeaderboardLoading) return;
    isWaitClanLeaderboardLoading = true;
    // The closure shares ownership of the instance, so the rows it will read stay alive for the
    // whole wait.
    clanWait_ = {instance, [this, instance, onComplete] {
                     Show(instance->GetLeaderboardEntries());
                     CallScript(onComplete);
                 },
                 0.0f, true};
}

void LeaderboardScrollRect::ShowPlayerLeaderboard(const PlayerLeaderboardEntry& me, Completion onComplete) {
    auto instance = playerLeaderboard.Load();
    if (!instance) return;
    if (instance->IsValid()) {
        ShowPlayerRows(*instance, me);
        CallScript(onComplete);
        return;
    }
    if (isWaitPlayerLeaderboardLoading) return;
    isWaitPlayerLeaderboardLoading = true;
    // The player's row is captured by value, because the caller's reference may be gone when the
    // load finishes some frames later.
    playerWait_ = {instance, [this, instance, me, onComplete] {
                       ShowPlayerRows(*instance, me);
                       CallScript(onComplete);
                   },
                   0.0f, true};
}

void LeaderboardScrollRect::ShowPlayerRows(const Leaderboard::Core::LeaderboardInstance& instance,
                                           const PlayerLeaderboardEntry& me) {
    // The view's own copy: the cached list stays as the server sent it.
    Leaderboard::Core::Entries rows = instance.GetLeaderboardEntries();
    bool hasSelf = false;
    for (const auto& row : rows)
        if (const auto* player = dynamic_cast<const PlayerLeaderboardEntry*>(row.get()); player && player->isSelf) hasSelf = true;
    // The own row goes last. A list of 100 rows without the player becomes 101, and an empty list
    // becomes that single row.
    if (!hasSelf) rows.push_back(std::make_shared<PlayerLeaderboardEntry>(me));
    Show(rows);
}

// Rows are copied one by one, so later changes to the caller's objects do not reach the list. Null
// entries are skipped, and no own row is added.
void LeaderboardScrollRect::UpdateFriendsLeaderboard(const std::vector<std::shared_ptr<PlayerLeaderboardEntry>>& rows) {
    Leaderboard::Core::Entries shown;
    for (const auto& row : rows)
        if (row) shown.push_back(std::make_shared<PlayerLeaderboardEntry>(*row));
    Show(shown);
}

// Returns true when the wait ended in this step, whether by a load or by the time limit.
bool LeaderboardScrollRect::Step(Wait& wait, bool& flag, float dt) {
    if (!wait.active) return false;
    if (wait.instance->IsLoaded()) {
        // The closure is moved out and the wait cleared before it runs: its completion may call a
        // show method again, and clearing afterwards would wipe the new wait.
        auto show = std::move(wait.show);
        wait = {};
        flag = false;
        show();
        return true;
    }
    // The loaded check comes first, so a load that finishes in the very last frame is still shown.
    wait.waited += dt;
    if (wait.waited < WaitLimitSeconds) return false;
    // The load never finished: the view stops waiting and keeps its rows; a later call asks again.
    Log::LogWarning("[clan] a leaderboard did not load in time; the list keeps its rows");
    wait = {};
    flag = false;
    return true;
}

void LeaderboardScrollRect::Update() {
    const float dt = time().unscaledDeltaTime();
    Step(clanWait_, isWaitClanLeaderboardLoading, dt);
    Step(playerWait_, isWaitPlayerLeaderboardLoading, dt);
}

// ---- rows

void ClanLeaderboardCell::Start() {
    // The handler receives the cell and reads clanId at the time of the tap, so a reused cell
    // reports the row it shows now.
    ListenTo("btnSelect", [](ClanScroll::CardCell& cell) {
        auto& self = static_cast<ClanLeaderboardCell&>(cell);
        if (LeaderboardScrollContext* context = self.RowContext()) CallScript(context->OnSelect, self.clanId, nullptr);
    });
}

// An item of another row type leaves the cell as it was.
void ClanLeaderboardCell::UpdateContent(const std::any& item) {
    if (const auto* row = RowOf<ClanLeaderboardEntry>(item)) Render(*row);
}

void ClanLeaderboardCell::Render(const ClanLeaderboardEntry& row) {
    clanId = row.clanId;
    ClanScroll::ShowClanRow(*this, paths, {row.rank, row.badgeIndex, row.name, row.memberCount, row.score, row.isSelf, false},
                            rawRankNumScale);
}

void PlayerLeaderboardCell::Start() {
    ListenTo("btnSelect", [](ClanScroll::CardCell& cell) {
        auto& self = static_cast<PlayerLeaderboardCell&>(cell);
        if (LeaderboardScrollContext* context = self.RowContext())
            CallScript(context->OnSelect, self.clanId, self.paths.Object(self, "playerHeadImage"));
    });
}

void PlayerLeaderboardCell::UpdateContent(const std::any& item) {
    if (const auto* row = RowOf<PlayerLeaderboardEntry>(item)) Render(*row);
}

void PlayerLeaderboardCell::Render(const PlayerLeaderboardEntry& row) {
    clanId = row.clanId;
    paths.Show(*this, "normalCardBackgroud", !row.isSelf);
    paths.Show(*this, "selfCardbackgroud", row.isSelf);
    ClanScroll::ShowRankBadge(*this, paths, row.rank, true, true, rawRankNumScale);
    ClanScroll::SetPlainText(paths.Get<platform::Text>(*this, "playerNameText"), row.name);
    // An empty avatar falls back to icon_head_0, while "12" gives icon_head_12.
    ClanScroll::SetSpriteOf(paths.Get<platform::Image>(*this, "playerHeadImage"),
                            "icon_head_" + (row.avatar.empty() ? std::string("0") : row.avatar), true);
    if (auto* effect = paths.Get<PassUserTagEffect>(*this, "passUserTagEffect")) effect->SetVisible(UserTag::IsPassUser(row.userTag));
    if (!row.clanName.empty()) {
        ClanScroll::SetPlainText(paths.Get<platform::Text>(*this, "clanNameText"), row.clanName);
        ClanScroll::SetSpriteOf(paths.Get<platform::Image>(*this, "badgeImage"), fmt::format("icon_badge_{0}", row.badgeIndex), true);
    }
    // Without a clan name, the text and badge keep their earlier content, so hiding the container
    // is what keeps a previous row's clan off the screen.
    paths.Show(*this, "clanInfoContainer", !row.clanName.empty());
    ClanScroll::SetMarkupText(paths.Get<platform::Text>(*this, "scoreText"), std::to_string(row.score));
}

}  // namespace LeaderboardScroll
