#pragma once
// The battle's view controllers, in the order the battle creates them. Each is a per-battle
// singleton; the board, piece and element views fill them in. ChessWhiteBoardManager lets go of
// its instance at game over instead of at exit.

#include "battle/view/BattleManagerBase.h"

class ChessBoardManager final : public BattleController<ChessBoardManager> {};
class ElementControl final : public BattleController<ElementControl, false> {};
class PiecesMatchControl final : public BattleController<PiecesMatchControl> {};
class PiecesMoveControl final : public BattleController<PiecesMoveControl> {};
class PiecesObjectControl final : public BattleController<PiecesObjectControl, false> {};
class TileManager final : public BattleController<TileManager, false> {};
class PropUseControl final : public BattleController<PropUseControl> {};
class ElementIceCakeControl final : public BattleController<ElementIceCakeControl> {};
class ElementSnowControl final : public BattleController<ElementSnowControl> {};
class ElementWoodBoxControl final : public BattleController<ElementWoodBoxControl> {};
class ElementVineControl final : public BattleController<ElementVineControl> {};
class ElementColorStoneControl final : public BattleController<ElementColorStoneControl> {};
class ElementHoneyControl final : public BattleController<ElementHoneyControl> {};
class ElementHoneyBearControl final : public BattleController<ElementHoneyBearControl> {};
class ElementHardStoneControl final : public BattleController<ElementHardStoneControl> {};
class ElementMarshMallowControl final : public BattleController<ElementMarshMallowControl> {};
class ElementEggControl final : public BattleController<ElementEggControl> {};
class ElementGiftControl final : public BattleController<ElementGiftControl> {};
class ElementChocolateControl final : public BattleController<ElementChocolateControl> {};
class ElementWhiteChocControl final : public BattleController<ElementWhiteChocControl> {};
class ElementJellyCakeControl final : public BattleController<ElementJellyCakeControl> {};
class ElementIceBrickControl final : public BattleController<ElementIceBrickControl> {};
class ElementChocolateMachineControl final : public BattleController<ElementChocolateMachineControl> {};
class ElementJamControl final : public BattleController<ElementJamControl> {};
class ElementBearBottomIceControl final : public BattleController<ElementBearBottomIceControl> {};
class ElementFenceControl final : public BattleController<ElementFenceControl> {};
class ElementLampControl final : public BattleController<ElementLampControl> {};
class ElementMushRoomControl final : public BattleController<ElementMushRoomControl> {};
class ElementFruitDishControl final : public BattleController<ElementFruitDishControl> {};
class ElementDoorControl final : public BattleController<ElementDoorControl> {};
class ElementIceBoxControl final : public BattleController<ElementIceBoxControl> {};
class ElementCatNestControl final : public BattleController<ElementCatNestControl> {};
class ElementBlackCandyControl final : public BattleController<ElementBlackCandyControl> {};
class ElementPoppingCandyControl final : public BattleController<ElementPoppingCandyControl> {};
class ElementMailboxControl final : public BattleController<ElementMailboxControl> {};
class ElementSafeBoxControl final : public BattleController<ElementSafeBoxControl> {};
class ElementCurtainControl final : public BattleController<ElementCurtainControl, false> {};
class ElementPotionControl final : public BattleController<ElementPotionControl> {};
class EelementCollectionCreatorControl final : public BattleController<EelementCollectionCreatorControl> {};
class ElementDrillControl final : public BattleController<ElementDrillControl, false> {};
class ElementCupHolderControl final : public BattleController<ElementCupHolderControl> {};
class ElementBowlingControl final : public BattleController<ElementBowlingControl> {};
class ChessWhiteBoardManager final : public BattleController<ChessWhiteBoardManager> {
public:
    void gameOver() override { dropInstance(); }
    void gameExit() override {}
};

// The honey tiles' controller: on the bus when made, but the battle never makes it (the honey
// view draws the honey floor).
class HoneyTileControl final : public BattleController<HoneyTileControl> {};
