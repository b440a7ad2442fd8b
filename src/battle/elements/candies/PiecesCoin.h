#pragma once
// The coin piece's item: a coin sprite that, when the piece is matched, spins and flies along a
// dipping curve to the coin mission icon, reports one coin there (with the bonus feedback at
// most once a second) and clears itself.

#include <cstdint>
#include <memory>

#include "battle/elements/ElementItem.h"
#include "battle/view/pool/PoolKeys.h"

namespace MatchThree {
class Pieces;
}  // namespace MatchThree

namespace ElementItem {

class PiecesCoin final : public IElementItem<PiecesCoin, MatchThree::Pieces> {
public:
    static constexpr FrameType PoolKey = FrameType::PiecesCoin;
    static constexpr int32_t kFlyingOrder = 2;
    static constexpr float kFlightSpeed = 11.0f;  // world units a second
    static constexpr float kFlightScale = 0.8f;
    // The bonus feedback plays again only after more than this many milliseconds.
    static constexpr int64_t kFeedbackGapMs = 999;

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::Pieces>& item, ClearCallback onItemClear) override;
    // The contract form: a coin has no levels to show.
    void OnItemMatch(const std::shared_ptr<MatchThree::Pieces>&, int32_t) override {}
    // The matched coin flies off; a coin already flying ignores a second call.
    void OnItemMatch(const std::shared_ptr<MatchThree::Pieces>& piece, platform::GameObject* pieceObject);
    void Reset() override;

    bool IsFlying() const { return flying; }

private:
    void Arrive(const std::shared_ptr<MatchThree::Pieces>& piece);
    void Clear(const std::shared_ptr<MatchThree::Pieces>& piece);

    ClearCallback onItemClear;
    bool flying = false;
    uint32_t flight = 0;  // counts set-ups, so a flight of an earlier use is told apart
};

}  // namespace ElementItem
