#pragma once
// The monster-skill views: one per level skill, made and put on the bus when the script adds its
// skill, after every controller the battle creates itself.

#include "battle/view/skills/SkillCreateControls.h"
#include "battle/view/skills/SkillEggControl.h"
#include "battle/view/skills/SkillTakeControls.h"
#include "battle/view/skills/SkillUpgradeControls.h"
