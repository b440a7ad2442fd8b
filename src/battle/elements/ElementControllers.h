#pragma once
// The element view controllers, one header per element family. Each draws its kind in the plain
// sprite form of ElementViewControl until the kind gets its own view; the chocolate machine and the
// door are on the bus without a hit handler.

#include "battle/elements/blockers/BlockerControls.h"
#include "battle/elements/candies/BlackCandy.h"
#include "battle/elements/candies/Bowling.h"
#include "battle/elements/candies/JellyCake.h"
#include "battle/elements/candies/Mailbox.h"
#include "battle/elements/candies/PoppingCandy.h"
#include "battle/elements/curtains/CollectionCreator.h"
#include "battle/elements/curtains/Curtain.h"
#include "battle/elements/curtains/Drill.h"
#include "battle/elements/dishes/Door.h"
#include "battle/elements/dishes/FruitDish.h"
#include "battle/elements/dishes/Gift.h"
#include "battle/elements/dishes/Potion.h"
#include "battle/elements/hatchers/EggControls.h"
#include "battle/elements/honey/CupHolderControl.h"
#include "battle/elements/honey/HoneyControls.h"
#include "battle/elements/spreaders/ChocolateControls.h"
#include "battle/elements/spreaders/MarshMallowControl.h"
#include "battle/elements/stones/VineControls.h"
