#pragma once
// The move-charged skills that act on obstacles already on the board, whatever the match zone
// and curtains: mushrooms and hard stones are raised, lamps lit, broken fences rebuilt, and eggs
// frozen for some turns and thawed turn by turn. Each acts on at most maxAffectCount targets.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/elements/skills/SkillHandlerBase.h"

namespace MatchThree {

class FenceRecord;
class ItemEgg;
class ItemFence;
class ItemHardStone;
class ItemLamp;
class ItemMushroom;

class SkillHandlerAffectItem : public SkillHandlerBase {
public:
    SkillHandlerAffectItem(SkillTypeEnum skillType, std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep,
                           int32_t maxAffectCount)
        : SkillHandlerBase(skillType, std::move(level), fixedHandleStep), maxAffectCount(maxAffectCount) {}

    int32_t maxAffectCount;
};

class SkillHandlerMushroom : public SkillHandlerAffectItem {
public:
    SkillHandlerMushroom(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxAffectCount)
        : SkillHandlerAffectItem(SkillType_Upgrade_Mushroom, std::move(level), fixedHandleStep, maxAffectCount) {}

    bool skillHandle(float& needTime) override;
    void upgradeMushroom(std::vector<std::shared_ptr<ItemMushroom>>& mushroomUpgradeList);
    // A recorded mushroom at level 1, or null.
    std::shared_ptr<ItemMushroom> randomEnableMushroom();
};

class SkillHandlerHardStone : public SkillHandlerAffectItem {
public:
    static constexpr int32_t MAX_HARDSTONE_LEVEL = 5;

    SkillHandlerHardStone(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxAffectCount)
        : SkillHandlerAffectItem(SkillType_Upgrade_HardStone, std::move(level), fixedHandleStep, maxAffectCount) {}

    bool skillHandle(float& needTime) override;
    // The same stone may be raised again while it stays below the cap.
    void upgradeHardStone(std::vector<std::shared_ptr<ItemHardStone>>& hardStoneUpgradeList);
    std::shared_ptr<ItemHardStone> randomEnableHardStone();
};

class SkillHandlerLamp : public SkillHandlerAffectItem {
public:
    static constexpr int32_t MAX_Lamp_LEVEL = 2;

    SkillHandlerLamp(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxAffectCount)
        : SkillHandlerAffectItem(SkillType_Upgrade_Lamp, std::move(level), fixedHandleStep, maxAffectCount) {}

    bool skillHandle(float& needTime) override;
    // Lights each lamp at most once; takes no lock, so none is released later.
    void upgradeLamp(std::vector<std::shared_ptr<ItemLamp>>& itemLampList);
    std::shared_ptr<ItemLamp> randomEnableUpgradeLamp(std::vector<std::shared_ptr<ItemLamp>>& forChoiceList);
};

class SkillHandlerFence : public SkillHandlerAffectItem {
public:
    SkillHandlerFence(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxAffectCount)
        : SkillHandlerAffectItem(SkillType_Repair_Fence, std::move(level), fixedHandleStep, maxAffectCount) {}

    bool skillHandle(float& needTime) override;
    void repairFence(std::vector<std::shared_ptr<ItemFence>>& repairFenceList);
    std::shared_ptr<FenceRecord> randomEnableFenceRecord(std::vector<std::shared_ptr<FenceRecord>>& forChoiceList);
};

class SkillHandlerEgg : public SkillHandlerAffectItem {
public:
    SkillHandlerEgg(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxAffectCount, int32_t freezeRound)
        : SkillHandlerAffectItem(SkillType_Freeze_Egg, std::move(level), fixedHandleStep, maxAffectCount),
          // An egg is frozen for freezeRound + 1 turns: no fewer than one, and the count must not overflow.
          freezeRound(std::clamp(freezeRound, 0, std::numeric_limits<int32_t>::max() - 1)) {}

    bool skillHandle(float& needTime) override;
    // The thaw of a turn: every frozen egg loses one turn of freezing.
    bool skillRestore(float& needTime) override;
    void freezeEgg(std::vector<std::shared_ptr<ItemEgg>>& freezeEggList);
    std::shared_ptr<ItemEgg> randomEnableFreezeEgg(std::vector<std::shared_ptr<ItemEgg>>& forChoiceList);

    int32_t freezeRound;
};

}  // namespace MatchThree
