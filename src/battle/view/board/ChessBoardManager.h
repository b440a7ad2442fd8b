#pragma once
// Creates the scene objects of the initial board (pieces and elements, cell by cell) and enters
// them into the element map; animates swaps, swap-backs, blocked swaps and shuffles from the
// engine's messages.

#include <cstdint>
#include <memory>

#include "battle/view/BattleManagerBase.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class Pieces;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

class ChessBoardManager final : public BattleController<ChessBoardManager> {
public:
    static constexpr int32_t TWEEN_UUID_ADD = 10000;
    static constexpr float move_time = 0.1f;

    ChessBoardManager();

    void drawElement();
    void receiveMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) override;

    float move_distance = 0.0f;

private:
    void handlePiecesSwap(const MatchThree::MsgBase& msg);
    void handleShuffle(const MatchThree::MsgBase& msg);
    void handlePiecesSwapBeObstruct(const MatchThree::MsgBase& msg);
    // Moves the piece's object to target; back to the resting order when it arrives.
    void movePieces(const std::shared_ptr<MatchThree::Pieces>& pieces, platform::Vector3 target, float duration);
};
