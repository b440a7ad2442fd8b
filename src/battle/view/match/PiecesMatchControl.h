#pragma once
// The match view: animates the engine's matches, chains, specials and combinations.

#include "battle/view/BattleManagerBase.h"

class PiecesMatchControl final : public BattleController<PiecesMatchControl> {};
