#pragma once
// Owns the scene objects of pieces: makes the object of a piece (the pooled sprite object, or a
// template item for coin and shell pieces), writes the piece into the object's view record,
// re-skins it, adds the drop-water sign and sets sorting orders while a piece moves.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManagerBase.h"
#include "platform/core/Object.h"

namespace MatchThree {
class Pieces;
}  // namespace MatchThree

namespace ElementItem {
class ElementImpl;
}  // namespace ElementItem

namespace platform {
class GameObject;
}  // namespace platform

class PiecesObjectControl final : public BattleController<PiecesObjectControl, false> {
public:
    using PiecesPtr = std::shared_ptr<MatchThree::Pieces>;

    platform::GameObject* createSpritePieces(const PiecesPtr& pieces);
    // The item object of a coin or shell piece; null (and an error line) for any other type.
    platform::GameObject* CreatePiecesItem(const PiecesPtr& pieces);
    // A sprite piece placed at its cell under the element root and in the element map.
    platform::GameObject* CreateChessboardPieces(const PiecesPtr& targetPieces);
    void updatePiecesProperty(platform::GameObject* object, const PiecesPtr& pieces);
    void updatePiecesSprite(platform::GameObject* object);
    void updatePiecesPropertyAndSprite(platform::GameObject* object, const PiecesPtr& pieces);
    void CreatePieceSign(platform::GameObject* object, PieceSign sign);
    void SetPiecesMovingOrder(const MatchThree::Pieces& pieces, int32_t moveLayer, platform::GameObject* object);
    void OnPiecesItemClear(ElementItem::ElementImpl* item, const PiecesPtr& pieces);
    void OnPiecesTransmitOver(uint64_t uuid);
    void gameOver() override { piecesItems.clear(); }

    bool IsPiecesItem(uint64_t uuid) const { return piecesItems.count(uuid) != 0; }

private:
    template <typename Item>
    platform::GameObject* setupPiecesItem(const PiecesPtr& pieces);

    // Coin and shell pieces: unique id -> the item component of their object.
    std::unordered_map<uint64_t, platform::ObjectRef<ElementItem::ElementImpl>> piecesItems;
};
