/*
 * Shows a shell piece as two skeletons, body and top, that play the same animations. SetupItem
 * starts the breath of the piece's level; each hit that lowers the level plays a transition, whose
 * end on the body starts the next breath on both. Level 0 clears the shell, sends a pearl to the
 * mission and calls the clear callback when the body's last animation ends. The level and cleared
 * fields make repeated hits harmless and stop late animation ends from changing a newer state.
 */
#include "battle/elements/candies/PiecesShell.h"

#include <algorithm>

#include "battle/elements/candies/ElementViewParts.h"
#include "engine/foundation/Pieces.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

namespace ElementItem {

namespace {

constexpr int32_t kUnlockSound = 402;
constexpr int32_t kOpenSound = 403;
constexpr int32_t kClearSound = 404;
constexpr const char* kParts[] = {"body", "top"};

}  // namespace

// Levels outside the drawn range borrow the nearest look, so level 0 is drawn as level 1.
int32_t PiecesShell::ShownLevel(int32_t level) { return std::clamp(level, 1, MaxShellLevel); }

std::string PiecesShell::BreathName(int32_t level) {
    const int32_t shown = ShownLevel(level);
    return "breath_" + std::to_string(shown) + (shown == 1 ? "_huizhang" : "");
}

// Built from the new level alone, taking the old one to be one higher. With a MaxShellLevel of at
// least 2, level 1 gives lv_2_1_huizhang. Level 0, or a level at or above the maximum, clamps to
// the same look on both sides and gives an empty name.
std::string PiecesShell::DemoteName(int32_t level) {
    const int32_t from = ShownLevel(level + 1), to = ShownLevel(level);
    if (from == to) return "";
    return "lv_" + std::to_string(from) + "_" + std::to_string(to) + (to == 1 ? "_huizhang" : "");
}

void PiecesShell::SetSortingOrder(int32_t sortingOrder) {
    ElementParts::SetSortingOrder(ElementParts::Child(gameObject(), "body"), sortingOrder);
    ElementParts::SetSortingOrder(ElementParts::Child(gameObject(), "top"), sortingOrder + 1);
}

void PiecesShell::SetupItem(platform::GameObject*, const std::shared_ptr<Pieces>& item, ClearCallback clear) {
    Reset();
    if (!item || item->PiecesType != PiecesType_Shell) return;
    onItemClear = std::move(clear);
    SetItemLevel(item->ItemLevel());
}

void PiecesShell::SetItemLevel(int32_t newLevel) {
    level = newLevel;
    const std::string name = BreathName(newLevel);
    for (const char* part : kParts) {
        platform::SkeletonPlayer* skeleton = ElementParts::SkeletonAt(gameObject(), part);
        // Only the level 1 breath loops; the others play once.
        if (ShownLevel(newLevel) == 1)
            ElementParts::PlayLoop(skeleton, name);
        else
            ElementParts::PlayOnce(skeleton, name);
    }
}

void PiecesShell::OnItemMatch(const std::shared_ptr<Pieces>& item, int32_t curLevel) {
    if (cleared) return;
    if (curLevel <= 0) {
        ClearItem(item);
        return;
    }
    // Level 0 and repeats are sorted out here. A shell at 2 hit down to 1 demotes; the same call
    // again finds 1 >= 1 and stops, which works because DemoteLevel stores the level before its
    // animation ends.
    if (curLevel >= level) return;
    DemoteLevel(curLevel);
}

void PiecesShell::DemoteLevel(int32_t curLevel) {
    level = curLevel;
    const std::string name = DemoteName(curLevel);
    if (name.empty()) return;  // both levels look alike: the breath goes on
    if (ShownLevel(curLevel) == 1) ElementParts::PlaySound(kOpenSound);
    if (ShownLevel(curLevel) == 2) ElementParts::PlaySound(kUnlockSound);
    const platform::ObjectRef<PiecesShell> self(this);
    // The check drops this end if a newer hit or a clear came first. The body alone needs a
    // callback, as SetItemLevel restarts both parts.
    ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), "body"), name, [self, curLevel] {
        if (PiecesShell* shell = self.Get(); shell && !shell->cleared && shell->level == curLevel) shell->SetItemLevel(curLevel);
    });
    ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), "top"), name);
}

void PiecesShell::ClearItem(const std::shared_ptr<Pieces>& piece) {
    // Set first, so that further hits and the end of a running transition are ignored.
    cleared = true;
    level = 0;
    ElementParts::PlaySound(kClearSound);
    PerformMissionCollect();
    std::function<void()> release;
    if (onItemClear) {
        release = [this, piece, clear = std::move(onItemClear)] { clear(this, piece); };
        // A moved-from std::function has no specified content, so it is emptied explicitly.
        onItemClear = nullptr;
    }
    // Hidden at once; "out" keeps playing unseen so its end gives the object back.
    ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), "body"), "out", std::move(release));
    ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), "top"), "out");
    for (const char* part : kParts) ElementParts::SetDrawn(ElementParts::Child(gameObject(), part), false);
    ElementParts::SetActive(ElementParts::Child(gameObject(), "eliminate"), true);
}

// Without a pearl mission, or in nightmare mode, no pearl flies but the shell still clears.
void PiecesShell::PerformMissionCollect() {
    if (!ElementParts::HasMission(Mission_Pearl) || ElementParts::IsNightmare()) return;
    const platform::GameObject* slot = ElementParts::Child(gameObject(), "pearl_out");
    ElementParts::CollectToMission(static_cast<int32_t>(FrameType::ShellPearlCollect), slot ? slot->transform().position() : transform().position(),
                                   Mission_Pearl, 1);
}

void PiecesShell::Reset() {
    onItemClear = nullptr;
    // With level 0 a positive hit level is ignored until SetupItem gives the shell a level.
    level = 0;
    cleared = false;
    for (const char* part : kParts) {
        platform::GameObject* object = ElementParts::Child(gameObject(), part);
        ElementParts::SetActive(object, true);
        // Undoes the hiding done by ClearItem, which would otherwise leave a reused shell
        // invisible.
        ElementParts::SetDrawn(object, true);
        ElementParts::ClearState(ElementParts::SkeletonAt(gameObject(), part));
    }
    ElementParts::SetActive(ElementParts::Child(gameObject(), "eliminate"), false);
}

}  // namespace ElementItem
