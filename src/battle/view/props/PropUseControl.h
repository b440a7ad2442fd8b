#pragma once
// The prop view: arms, shows and releases the player's battle props.

#include "battle/view/BattleManagerBase.h"

class PropUseControl final : public BattleController<PropUseControl> {};
