#pragma once
// The element view controllers, one header per element family. Each draws its kind in the plain
// sprite form of ElementViewControl until the kind gets its own view; the chocolate machine and the
// door are on the bus without a hit handler.

#include "battle/elements/blockers/BlockerControls.h"
#include "battle/elements/candies/BowlingControls.h"
#include "battle/elements/candies/CandyControls.h"
#include "battle/elements/curtains/CollectionCreator.h"
#include "battle/elements/curtains/Curtain.h"
#include "battle/elements/curtains/Drill.h"
#include "battle/elements/dishes/FruitDishControls.h"
#include "battle/elements/hatchers/ElementCatNestControl.h"
#include "battle/elements/hatchers/ElementEggControl.h"
#include "battle/elements/hatchers/ElementLampControl.h"
#include "battle/elements/hatchers/ElementMushRoomControl.h"
#include "battle/elements/honey/CupHolderControl.h"
#include "battle/elements/honey/HoneyControls.h"
#include "battle/elements/spreaders/ChocolateControls.h"
#include "battle/elements/spreaders/MarshMallowControl.h"
#include "battle/elements/stones/ElementColorStoneControl.h"
#include "battle/elements/stones/ElementSafeBoxControl.h"
#include "battle/elements/stones/ElementVineControl.h"
