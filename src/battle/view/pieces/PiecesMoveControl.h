#pragma once
// Follows the engine's moving pieces: every frame in which pieces move the engine lists them with
// their positions; this controller makes missing objects, places each at its piece's position,
// picks the moving sorting order and bounces a piece when it lands. It also gives back the copies
// that portals show and sorts the items that ride on moving pieces. The fall itself is the
// engine's: nothing here tweens a drop.

#include <cstdint>
#include <memory>

#include "battle/view/BattleManagerBase.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class BlockBase;
class Pieces;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

class PiecesMoveControl final : public BattleController<PiecesMoveControl> {
public:
    static constexpr int32_t TWEEN_UUID_ADD = 10000;

    void receiveMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) override;
    void SetBlockMoveLayer(platform::GameObject* object, const MatchThree::BlockBase& block, int32_t straightMoveLayer);
    void UpdateBlockPosition(platform::GameObject* object, const MatchThree::BlockBase& block);

    // Stops the live sequences under the piece's bump id (a landing bounce or a blocked-swap
    // bump); logs an error when more than one was alive. Returns how many were stopped.
    static int32_t StopBumps(uint64_t uuid);

private:
    void handlePiecesMove(const MatchThree::MsgBase& msg);
    void handleTransmitOver(const MatchThree::MsgBase& msg);
    void handleItemMove(const MatchThree::MsgBase& msg);
    void bounce(platform::GameObject* object, const MatchThree::Pieces& pieces);

    platform::Vector3 dropPosition;
};
