/*
 * Builds the scene objects of the initial board from the engine's model, then animates them when
 * the engine reports a swap, a blocked swap or a shuffle. drawElement enters each created object
 * into BattleManager's element map under its engine UUID, and the message handlers find objects
 * again through that map, so a piece without an entry is left out of the animation. receiveMsg
 * picks the handler by message type. The handlers read target positions from the message or from
 * the piece and start tweens; completion callbacks reach the object through a reference that is
 * tested on arrival, because it may be destroyed on the way.
 */
#include "battle/view/board/ChessBoardManager.h"

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "battle/elements/ElementControl.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/board/ChessWhiteBoardManager.h"
#include "battle/view/effects/FrameAniManager.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/pieces/PiecesMoveControl.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemBearBottomIce.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

namespace {

constexpr int32_t kSwapSound = 119;
constexpr int32_t kSwapBackSound = 40;

void playSound(int32_t id) {
    // Without an audio manager the swap is animated silently.
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(id, 0.0f, -1.0f, false);
}

// Looks the piece up in the element map by its UUID. A null piece or a missing BattleManager gives
// null, so callers test the result before they touch a transform.
platform::GameObject* objectOf(const std::shared_ptr<Pieces>& pieces) {
    BattleManager* battle = BattleManager::getInstance();
    return pieces && battle ? battle->getElementObject(pieces->ObjUUID()) : nullptr;
}

// Where an element's object sits when the board is drawn, from its cell centre p.
platform::Vector3 elementPosition(const ItemBase& item, platform::Vector3 p, platform::GameObject* object) {
    const float tw = MatchConfig::Cof_TileWidth, th = MatchConfig::Cof_TileHeight;
    switch (item.ItemType) {
        // The scale follows the level: level 3 shows full size, level 1 a third of it. p is the
        // centre of the top-left cell the item holds, and the returned point is the centre of the
        // whole block. With HoldColumn 2, x becomes p.x - tw/2 + tw, half a tile to the right;
        // with HoldRow 1, y stays at p.y.
        case ItemType_BearBottomIce: {
            const auto& bear = static_cast<const ItemBearBottomIce&>(item);
            const float size = static_cast<float>(item.ItemLevel()) / 3.0f;
            object->transform().SetLocalScale({size, size, 1.0f});
            if (bear.Rotate) object->transform().SetLocalRotation(90.0f);
            return {p.x - tw / 2 + tw * static_cast<float>(bear.HoldColumn) / 2, p.y + th / 2 - th * static_cast<float>(bear.HoldRow) / 2, p.z};
        }
        // A fence sits on the edge between two cells, half a tile from the centre towards its
        // side. A direction outside the four leaves it at the centre.
        case ItemType_Fence: {
            const CoordinateInt side = static_cast<const ItemFence&>(item).DirectionType;
            if (side == MatchDefine::CoorDirection_Right) return {p.x + tw / 2, p.y, p.z};
            if (side == MatchDefine::CoorDirection_Left) return {p.x - tw / 2, p.y, p.z};
            if (side == MatchDefine::CoorDirection_Bottom) return {p.x, p.y - th / 2, p.z};
            if (side == MatchDefine::CoorDirection_Top) return {p.x, p.y + th / 2, p.z};
            return p;
        }
        // Half a tile right and down is the corner shared by four cells, so the object is centred
        // on a 2x2 block whose top-left cell is this one.
        case ItemType_FruitDish: return {p.x + tw / 2, p.y - th / 2, p.z};
        default: return p;
    }
}

}  // namespace

// The bump of a blocked swap travels 15% of the tile height, on the horizontal axis as well as the
// vertical one.
ChessBoardManager::ChessBoardManager() : move_distance(MatchConfig::Cof_TileHeight * 0.15f) {}

// Visits every cell once, column by column. Piece and items are fetched separately because a cell
// can have either one without the other.
void ChessBoardManager::drawElement() {
    BattleManager* battle = BattleManager::getInstance();
    GameDirector* director = GameDirector::getInstanceIfExists();
    if (!battle || !director) return;
    platform::GameObject* root = battle->ElementRootObject.Get();
    ElementControl& elements = *ElementControl::getInstance();
    for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c) {
        for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r) {
            const platform::Vector3 p = BattleCoordinate::GetPosition(c, r);
            const auto pieces = director->piecesAtColumnRow(c, r);
            if (pieces)
                if (platform::GameObject* object = elements.createElement(pieces)) {
                    // Parent first, then local position: p is meant in the space of the element
                    // root.
                    object->SetParent(root, false);
                    object->transform().SetLocalPosition(p);
                    battle->setElementObject(pieces->ObjUUID(), object);
                }
            const auto cell = director->itemsAtColumnRow(c, r);
            if (cell) {
                for (const auto& item : cell->getWholeItems()) {
                    if (!item) continue;
                    // Where isReality() is false, the cell gets no dish object of its own, so a
                    // dish linked over several cells is not drawn once for each of them.
                    if (item->ItemType == ItemType_FruitDish)
                        if (const auto* dish = dynamic_cast<const ItemMultiLink*>(item.get()); dish && !dish->isReality()) continue;
                    platform::GameObject* object = elements.createElement(item, p);
                    // Elements without an object get no map entry. A collection hole is shown by
                    // an exit animation instead, turned to the move direction of its tile.
                    if (!object) {
                        if (item->ItemType == ItemType_CollectionHole)
                            FrameAniManager::getInstance()->PlayExit(p.x, p.y, p.z, director->getMoveDiretionAtTile(item->Column, item->Row));
                        continue;
                    }
                    // An ice box keeps the parent and position createElement gave it, but it is
                    // still entered into the map below.
                    if (item->ItemType != ItemType_IceBox) {
                        object->SetParent(root, false);
                        // elementPosition does more than compute a point: for bear ice it also
                        // sets the object's scale and rotation.
                        object->transform().SetLocalPosition(elementPosition(*item, p, object));
                    }
                    battle->setElementObject(item->ObjUUID(), object);
                }
            }
            // One highlight per cell that has a piece or a cell model. This stays outside the item
            // loop, since a second request for the same cell is logged as an error.
            if (pieces || cell) ChessWhiteBoardManager::getInstance()->AddWhiteAtColumnRow(c, r);
        }
    }
}

void ChessBoardManager::receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) {
    const BattleManager* battle = BattleManager::getInstance();
    // During the skipped balance messages are dropped, not queued, so nothing is replayed
    // afterwards.
    if (!msg || (battle && battle->IsSkipBalance)) return;
    switch (type) {
        case Msg_SwapPieces: handlePiecesSwap(*msg); break;
        case Msg_Shuffle: handleShuffle(*msg); break;
        case Msg_PiecesSwapBeObstruct: handlePiecesSwapBeObstruct(*msg); break;
        default: break;
    }
}

// Starts a local-space move and returns at once. The caller sets the sorting order for the flight;
// this method only restores the resting one at the end.
void ChessBoardManager::movePieces(const std::shared_ptr<Pieces>& pieces, platform::Vector3 target, float duration) {
    platform::GameObject* object = objectOf(pieces);
    if (!object) return;  // a piece whose object is already gone
    const platform::ObjectRef<platform::GameObject> moved(object);
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto move = platform::moveTo(tweens, object->transform(), target, duration, platform::Space::Local);
        move->setEase(platform::Ease::OutSine);
        // Runs after this method has returned, so it captures by value. The shared pointer keeps
        // the piece alive until then, while the object is only referenced and may be gone.
        move->onComplete([pieces, moved] {
            if (platform::GameObject* arrived = moved.Get())
                PiecesObjectControl::getInstance()->SetPiecesMovingOrder(*pieces, static_cast<int32_t>(BattleOrderInLayer::Pieces), arrived);
        });
        return move;
    });
}

void ChessBoardManager::handlePiecesSwap(const MsgBase& msg) {
    const auto* swap = dynamic_cast<const MsgSwapPieces*>(&msg);
    if (!swap) return;
    // The message's positions are used as destinations: piecesA travels to posA and piecesB to
    // posB.
    const platform::Vector3 a = BattleCoordinate::GetPosition(swap->posA.column, swap->posA.row);
    const platform::Vector3 b = BattleCoordinate::GetPosition(swap->posB.column, swap->posB.row);
    PiecesObjectControl& objects = *PiecesObjectControl::getInstance();
    const auto& piecesA = swap->piecesA;
    const auto& piecesB = swap->piecesB;

    // Two effect pieces swapped with each other, with no empty tile involved, are treated as a
    // combination: only A moves and B waits in place to be covered.
    const bool combination = piecesA && piecesB && piecesA->isNormalEffectPieces() && piecesB->isNormalEffectPieces() && !swap->swapWithEmptyTile;
    if (combination) {
        playSound(kSwapSound);
        platform::GameObject* objectA = objectOf(piecesA);
        if (platform::GameObject* objectB = objectOf(piecesB))
            objects.SetPiecesMovingOrder(*piecesB, static_cast<int32_t>(BattleOrderInLayer::PiecesSwapDown), objectB);
        if (!objectA) return;
        objects.SetPiecesMovingOrder(*piecesA, static_cast<int32_t>(BattleOrderInLayer::PiecesSwapTop), objectA);
        // Two fish arrive without the particle burst that other combinations play at A's
        // destination.
        const bool bothFish = piecesA->getEffectType() == PiecesEffect_Fish && piecesB->getEffectType() == PiecesEffect_Fish;
        BattleTweens::Make([&](platform::TweenManager& tweens) {
            // 0.95 of the swap time, against 1.1 for an ordinary swap, so the combination arrives
            // sooner.
            auto move = platform::moveTo(tweens, objectA->transform(), a, 0.95f * MatchConfig::Cof_SwapPiecesTime, platform::Space::Local);
            if (!bothFish)
                move->onComplete([a] {
                    ParticleManager::getInstance()->PlayParticles(a.x, a.y, a.z, static_cast<int32_t>(ParticalType::swap_effqizi));
                });
            return move;
        });
        return;
    }

    float duration = 0.0f;
    // A swap-back or forced swap uses its own sound and twice the swap-back time, and leaves the
    // sorting orders as they are.
    if (swap->swapBack || swap->forceSwap) {
        playSound(kSwapBackSound);
        duration = 2.0f * MatchConfig::Cof_SwapBackPiecesTime;
    } else {
        playSound(kSwapSound);
        duration = 1.1f * MatchConfig::Cof_SwapPiecesTime;
        // The pieces cross midway, so A is drawn above B until movePieces puts both back to the
        // resting order.
        if (platform::GameObject* objectA = objectOf(piecesA))
            objects.SetPiecesMovingOrder(*piecesA, static_cast<int32_t>(BattleOrderInLayer::PiecesSwapTop), objectA);
        if (platform::GameObject* objectB = objectOf(piecesB))
            objects.SetPiecesMovingOrder(*piecesB, static_cast<int32_t>(BattleOrderInLayer::PiecesSwapDown), objectB);
    }
    // Either piece may be null; the other one still moves.
    if (piecesA) movePieces(piecesA, a, duration);
    if (piecesB) movePieces(piecesB, b, duration);
}

// Nudges the piece towards the blocked side and back, always starting from its resting place so
// that repeated attempts don't add up to a drift.
void ChessBoardManager::handlePiecesSwapBeObstruct(const MsgBase& msg) {
    const auto* blocked = dynamic_cast<const MsgPiecesSwapBeObstruct*>(&msg);
    if (!blocked || !blocked->targetPieces) return;
    const auto& pieces = blocked->targetPieces;
    platform::GameObject* object = objectOf(pieces);
    if (!object) return;  // a piece whose object is already gone
    // Offset from the plain UUID: a piece with UUID 25 gets the sequence id 10025.
    const auto id = static_cast<int32_t>(TWEEN_UUID_ADD + pieces->ObjUUID());
    // Stopped before scale and position are reset, since a bump still running would move the
    // object away again.
    PiecesMoveControl::StopBumps(pieces->ObjUUID());
    object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // x and y come from the engine's resting position; z is kept from the object.
    const platform::Vector3 at{pieces->CurrentPos.x, pieces->CurrentPos.y, object->transform().localPosition().z};
    object->transform().SetLocalPosition(at);
    const CoordinateInt direction = blocked->moveDirection;
    platform::Axis axis = platform::Axis::X;
    float sign = 0.0f;
    // These easings serve bottom, left and right; a bump to the top swaps the two.
    platform::Ease first = platform::Ease::InOutSine, second = platform::Ease::OutSine;
    if (direction == MatchDefine::CoorDirection_Top) {
        axis = platform::Axis::Y, sign = 1.0f, first = platform::Ease::OutSine, second = platform::Ease::InOutSine;
    } else if (direction == MatchDefine::CoorDirection_Bottom) {
        axis = platform::Axis::Y, sign = -1.0f;
    } else if (direction == MatchDefine::CoorDirection_Left) {
        sign = -1.0f;
    } else if (direction == MatchDefine::CoorDirection_Right) {
        sign = 1.0f;
    }
    platform::Transform& transform = object->transform();
    // Only the coordinate on the chosen axis is animated. With a tile height of 1 the distance is
    // 0.15, so a left bump from x = 2 goes to 1.85 and returns to 2.
    const float start = axis == platform::Axis::Y ? at.y : at.x;
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto sequence = tweens.sequence();
        // With a direction outside the four, sign stays 0 and no moves are added; the piece is
        // only put back to rest.
        if (sign != 0.0f) {
            auto out = platform::moveAxisTo(tweens, transform, axis, start + sign * move_distance, move_time, platform::Space::Local);
            out->setEase(first);
            auto back = platform::moveAxisTo(tweens, transform, axis, start, move_time, platform::Space::Local);
            back->setEase(second);
            sequence->append(out).append(back);
        }
        // Out and back take 0.1 each, so two loops last 0.4 in all. With auto-kill off, the
        // sequence isn't removed on completion and stays until it is killed.
        sequence->setId(id).setLoops(2, platform::LoopType::Restart).setAutoKill(false);
        // Tying the sequence to the object lets killTarget in handleShuffle find it, and the alive
        // check covers an object destroyed in mid-bump.
        sequence->setTarget(object, platform::aliveWhile(*object));
        return sequence;
    });
}

// Compares where each piece is drawn with CurrentPos, which must already hold the shuffled place,
// and flies the ones that differ.
void ChessBoardManager::handleShuffle(const MsgBase& msg) {
    const auto* shuffle = dynamic_cast<const MsgShuffle*>(&msg);
    BattleManager* battle = BattleManager::getInstance();
    platform::TweenManager* tweens = BattleTweens::Manager();
    if (!shuffle || !battle || !tweens) return;
    // Iterates over a copy, so a change to the message's list can't disturb the loop.
    for (const auto& pieces : std::vector(shuffle->shuffleList)) {
        platform::GameObject* object = objectOf(pieces);
        if (!object) continue;
        const platform::Vector3 at = object->transform().localPosition();
        const float dx = at.x - pieces->CurrentPos.x, dy = at.y - pieces->CurrentPos.y;
        // The squared distance is compared, so the limit is a distance of 0.00001. Pieces already
        // in place keep their order, scale and running tweens.
        if (dx * dx + dy * dy < 1e-10f) continue;
        BattleUtils::SetPieceSortingOrder(object, static_cast<int32_t>(BattleOrderInLayer::PiecesShuffle));
        // A tween still running on the object would compete with the new move for its position, so
        // it is killed before the flight scale is set.
        tweens->killTarget(object);
        object->transform().SetLocalScale({1.05f, 1.05f, 1.0f});
        const platform::ObjectRef<platform::GameObject> moved(object);
        BattleTweens::Make([&](platform::TweenManager& manager) {
            auto move = platform::moveTo(manager, object->transform(), {pieces->CurrentPos.x, pieces->CurrentPos.y, 0.0f}, 1.0f,
                                         platform::Space::Local);
            // InOutBack pulls back a little before leaving and overshoots before settling.
            move->setEase(platform::Ease::InOutBack);
            move->onComplete([moved] {
                if (platform::GameObject* arrived = moved.Get()) {
                    BattleUtils::SetPieceSortingOrder(arrived, static_cast<int32_t>(BattleOrderInLayer::Pieces));
                    // Undoes the 5% enlargement used during the flight.
                    arrived->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
                }
            });
            return move;
        });
    }
}
