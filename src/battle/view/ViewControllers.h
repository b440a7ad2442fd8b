#pragma once
// The battle's view controllers, in the order the battle creates them. Each is a per-battle
// singleton; those that are still shells fill in with their own views.

#include "battle/elements/ElementControl.h"
#include "battle/elements/ElementControllers.h"
#include "battle/view/BattleManagerBase.h"
#include "battle/view/board/ChessBoardManager.h"
#include "battle/view/board/ChessWhiteBoardManager.h"
#include "battle/view/board/TileManager.h"
#include "battle/view/match/PiecesMatchControl.h"
#include "battle/view/pieces/PiecesMoveControl.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "battle/view/props/PropUseControl.h"

// The honey tiles' controller: on the bus when made, but the battle never makes it (the honey
// view draws the honey floor).
class HoneyTileControl final : public BattleController<HoneyTileControl> {};
