#pragma once
// The shell piece's item: two skeletons drawn as one that breathe at the shell's level, play a
// demote animation for each hit it survives and, on the last hit, open ("out") with the
// eliminate effect while the pearl flies to the pearl mission icon; the object is given back when
// "out" has played.
//
// The animations exist for levels 1 to MaxShellLevel (level 1 is the open shell with its badge,
// "huizhang"). The level file allows any level from 1 up, so a shell above the art's range is
// drawn at MaxShellLevel until its level comes down into the range.

#include <cstdint>
#include <memory>
#include <string>

#include "battle/elements/ElementItem.h"
#include "battle/view/pool/PoolKeys.h"

namespace MatchThree {
class Pieces;
}  // namespace MatchThree

namespace ElementItem {

class PiecesShell final : public IElementItem<PiecesShell, MatchThree::Pieces> {
public:
    static constexpr SkeletonType PoolKey = SkeletonType::PiecesShell;
    static constexpr int32_t MaxShellLevel = 3;

    // The level the art shows for an engine level (1 to MaxShellLevel).
    static int32_t ShownLevel(int32_t level);
    static std::string BreathName(int32_t level);
    // The demote animation from level + 1 to level; empty when both show the same.
    static std::string DemoteName(int32_t level);

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::Pieces>& item, ClearCallback onItemClear) override;
    // curLevel: the piece's level when it survived the hit, 0 when it is cleared. A call for a
    // level the shell already shows, or after its clear, changes nothing.
    void OnItemMatch(const std::shared_ptr<MatchThree::Pieces>& item, int32_t curLevel) override;
    void Reset() override;
    void SetItemLevel(int32_t level);
    void DemoteLevel(int32_t curLevel);
    void ClearItem(const std::shared_ptr<MatchThree::Pieces>& piece);
    void PerformMissionCollect();

    int32_t Level() const { return level; }

private:
    ClearCallback onItemClear;
    int32_t level = 0;
    bool cleared = false;
};

}  // namespace ElementItem
