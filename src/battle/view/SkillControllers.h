#pragma once
// The monster-skill views: one per level skill, made and put on the bus when the script adds its
// skill, after every controller the battle creates itself.

#include "battle/view/BattleManagerBase.h"

class SkillVineControl final : public BattleController<SkillVineControl> {};
class SkillSnowControl final : public BattleController<SkillSnowControl> {};
class SkillIceBrickControl final : public BattleController<SkillIceBrickControl> {};
class SkillChocolateControl final : public BattleController<SkillChocolateControl> {};
class SkillColourStoneControl final : public BattleController<SkillColourStoneControl> {};
class SkillMushroomControl final : public BattleController<SkillMushroomControl> {};
class SkillHardStoneControl final : public BattleController<SkillHardStoneControl> {};
class SkillHoneyControl final : public BattleController<SkillHoneyControl> {};
class SkillStealControl final : public BattleController<SkillStealControl> {};
class SkillFenceControl final : public BattleController<SkillFenceControl> {};
class SkillEggControl final : public BattleController<SkillEggControl> {};
class SkillLampControl final : public BattleController<SkillLampControl> {};
class SkillJamControl final : public BattleController<SkillJamControl> {};
class SkillCollectionSwapControl final : public BattleController<SkillCollectionSwapControl> {};
