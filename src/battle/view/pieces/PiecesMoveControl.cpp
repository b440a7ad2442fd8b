/*
 * Moves the drawn objects to follow the engine's messages about drops, transmissions and moving
 * items. receiveMsg picks the handler, which finds the object by the block's UUID, or for drops
 * and item moves creates it when missing. A drop sets the layer and position on each message, and
 * a piece that has come to rest gets a short bounce. Bounces carry an id derived from the UUID, so
 * StopBumps can end one when its piece starts to fall again.
 */
#include "battle/view/pieces/PiecesMoveControl.h"

#include <fmt/format.h>

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "battle/elements/ElementControl.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

namespace {

constexpr int32_t kGemDropSound = 32;
constexpr float kBounceWait = 0.016f;
constexpr float kBounceHalf = 0.08f;
constexpr float kBounceDistance = 0.03f;

// Puts an object the engine names but the view has not drawn yet under the element root.
platform::GameObject* objectOrCreate(BattleManager& battle, const std::shared_ptr<BlockBase>& block, bool placeUnderRoot) {
    // Looking up first and registering after creation keeps one object per UUID; without the
    // registration, the next message for this block would create another.
    if (platform::GameObject* object = battle.getElementObject(block->ObjUUID())) return object;
    platform::GameObject* object = ElementControl::getInstance()->createElement(block);
    if (!object) return nullptr;
    if (placeUnderRoot) object->SetParent(battle.ElementRootObject.Get(), false);
    battle.setElementObject(block->ObjUUID(), object);
    return object;
}

}  // namespace

void PiecesMoveControl::receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) {
    const BattleManager* battle = BattleManager::getInstance();
    // While the balance is being skipped, moves are not shown at all. A missing manager is let
    // through here because each handler checks for it.
    if (!msg || (battle && battle->IsSkipBalance)) return;
    switch (type) {
        case Msg_PiecesDrop: handlePiecesMove(*msg); break;
        case Msg_TransmitOver: handleTransmitOver(*msg); break;
        case Msg_ItemMove: handleItemMove(*msg); break;
        default: break;
    }
}

int32_t PiecesMoveControl::StopBumps(uint64_t uuid) {
    platform::TweenManager* tweens = BattleTweens::Manager();
    if (!tweens) return 0;
    // This must stay the same formula as in bounce, or the kill finds nothing. More than one tween
    // under an id means that bounces overlapped on one piece, which is logged.
    const auto id = static_cast<int32_t>(TWEEN_UUID_ADD + uuid);
    const int32_t stopped = tweens->kill(id);
    if (stopped > 1) Log::LogError(fmt::format("棋子重叠{0} id: {1}", stopped, id));
    return stopped;
}

void PiecesMoveControl::handlePiecesMove(const MsgBase& msg) {
    const auto* drop = dynamic_cast<const MsgPiecesDrop*>(&msg);
    BattleManager* battle = BattleManager::getInstance();
    if (!drop || !battle) return;
    PiecesObjectControl& objects = *PiecesObjectControl::getInstance();
    // The loop runs over a copy, so the message's list may change during the handling without
    // upsetting the iteration.
    for (const auto& pieces : std::vector(drop->piecesDropList)) {
        if (!pieces) continue;
        if (battle->SelectedTagPiecesId == pieces->ObjUUID()) battle->hideSeletedTagSprite();
        platform::GameObject* object = objectOrCreate(*battle, pieces, true);
        if (!object) continue;
        SetBlockMoveLayer(object, *pieces, static_cast<int32_t>(BattleOrderInLayer::MaskPieces));
        // The position has to be set before the bounce below, which takes the object's current
        // place as the one to return to.
        UpdateBlockPosition(object, *pieces);
        if (pieces->DropState == DropState_Dropping) {
            // A bounce still running would keep writing the position and pull the falling piece
            // back towards its old resting place.
            StopBumps(pieces->ObjUUID());
            object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        } else if (pieces->DropState == DropState_None) {
            bounce(object, *pieces);
            // Landing undoes the moving state: SetBlockMoveLayer may have given a sliding order
            // and clipped the object to the board, so both are set again for a resting piece.
            objects.SetPiecesMovingOrder(*pieces, static_cast<int32_t>(BattleOrderInLayer::Pieces), object);
            BattleUtils::ClipToBoard(object, false);
        }
    }
}

void PiecesMoveControl::bounce(platform::GameObject* object, const Pieces& pieces) {
    const int32_t dc = pieces.LastMoveDirection.column, dr = pieces.LastMoveDirection.row;
    platform::Axis axis = platform::Axis::Y;
    int32_t direction = dr;
    // The axis follows the last move. Column 0, row 1 bounces along Y with direction 1; column 1,
    // row 0 bounces along X with direction 1. Column -1, row 1 matches neither case and ends
    // without bounce or sound.
    if (dc == 0 || dr == -1) {
        axis = platform::Axis::Y;
    } else if (dc == 1 || dr == 0) {
        axis = platform::Axis::X;
        direction = dc;
    } else {
        return;
    }
    const platform::Vector3 at = object->transform().localPosition();
    const float start = axis == platform::Axis::Y ? at.y : at.x;
    // The piece first moves against its direction and then returns: from 2.0 with direction 1 it
    // goes to 1.97 and back, with direction -1 to 2.03 and back.
    const float away = start + static_cast<float>(direction) * -kBounceDistance;
    const auto id = static_cast<int32_t>(TWEEN_UUID_ADD + pieces.ObjUUID());
    platform::Transform& transform = object->transform();
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto out = platform::moveAxisTo(tweens, transform, axis, away, kBounceHalf, platform::Space::Local);
        out->setEase(platform::Ease::OutSine);
        auto back = platform::moveAxisTo(tweens, transform, axis, start, kBounceHalf, platform::Space::Local);
        back->setEase(platform::Ease::InOutSine);
        auto sequence = tweens.sequence();
        // The three parts run one after the other, 0.016 + 0.08 + 0.08 = 0.176 seconds in all.
        sequence->appendInterval(kBounceWait).append(out).append(back);
        sequence->setId(id).setTarget(object, platform::aliveWhile(*object));
        return sequence;
    });
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(kGemDropSound, 0.0f, -1.0f, false);
}

void PiecesMoveControl::SetBlockMoveLayer(platform::GameObject* object, const BlockBase& block, int32_t straightMoveLayer) {
    const int32_t order = block.isMoveStraight() ? straightMoveLayer : static_cast<int32_t>(BattleOrderInLayer::PiecesSlatMove);
    // The block type is what makes the cast to Pieces valid; other blocks only have their sprite
    // order set.
    if (block.BlockType == Block_Pieces)
        PiecesObjectControl::getInstance()->SetPiecesMovingOrder(static_cast<const Pieces&>(block), order, object);
    else
        BattleUtils::SetSpriteSortingOrderNumber(object, order);
    // Moving between the board's masks, it shows only on the board: a piece entering from above
    // the top row is hidden until it reaches it.
    BattleUtils::ClipToBoard(object, BattleUtils::IsBoardMaskedOrder(order));
}

void PiecesMoveControl::UpdateBlockPosition(platform::GameObject* object, const BlockBase& block) {
    dropPosition = {block.CurrentPos.x, block.CurrentPos.y, 0.0f};
    object->transform().SetLocalPosition(dropPosition);
}

void PiecesMoveControl::handleTransmitOver(const MsgBase& msg) {
    // The pointer form of any_cast gives null when the message carries something other than a
    // uint64_t, so such a message is ignored.
    const auto* id = std::any_cast<uint64_t>(&msg.CommonData());
    BattleManager* battle = BattleManager::getInstance();
    if (!id || !battle) return;
    platform::GameObject* object = battle->getElementObject(*id);
    if (!object) return;
    // The object goes back to the pool and its UUID entry is removed with it; an entry left behind
    // would lead later messages to a pooled object that may already show something else.
    BattlePoolManager::getInstance().despawnObject(object);
    battle->removeElementObject(*id);
    PiecesObjectControl::getInstance()->OnPiecesTransmitOver(*id);
}

void PiecesMoveControl::handleItemMove(const MsgBase& msg) {
    const auto* move = dynamic_cast<const MsgItemMove*>(&msg);
    BattleManager* battle = BattleManager::getInstance();
    if (!move || move->needMoveItemList.empty() || !battle) return;
    for (const auto& item : std::vector(move->needMoveItemList)) {
        if (!item) continue;
        // A newly created ice box is not put under the element root, unlike other items. Only the
        // layer is set here, not the position.
        platform::GameObject* object = objectOrCreate(*battle, item, item->ItemType != ItemType_IceBox);
        if (object) SetBlockMoveLayer(object, *item, static_cast<int32_t>(BattleOrderInLayer::MaskPiecesFront));
    }
}
