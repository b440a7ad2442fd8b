#pragma once
// The move-charged skills that put new obstacles on the board: vine (over a piece), chocolate
// and colour stone (in place of a piece); and those that first raise the obstacles already
// there and then create new ones: snow (in place of a piece or in an empty cell), ice brick and
// honey (over a piece or in an empty cell). maxCreateCount bounds raised and new objects together.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/skills/SkillHandlerBase.h"

namespace MatchThree {

class ItemChocolate;
class ItemColourStone;
class ItemHoney;
class ItemIceBrick;
class ItemSnowCake;
class ItemVine;

class SkillHandlerCreateItem : public SkillHandlerBase {
public:
    SkillHandlerCreateItem(SkillTypeEnum skillType, std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep,
                           int32_t maxCreateCount)
        : SkillHandlerBase(skillType, std::move(level), fixedHandleStep), maxCreateCount(maxCreateCount) {}

    int32_t maxCreateCount;
};

class SkillHandlerVine : public SkillHandlerCreateItem {
public:
    SkillHandlerVine(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxCreateCount)
        : SkillHandlerCreateItem(SkillType_Create_Vine, std::move(level), fixedHandleStep, maxCreateCount) {}

    bool skillHandle(float& needTime) override;
    void createVine(std::vector<std::shared_ptr<ItemVine>>& createdElementList);
};

class SkillHandlerChocolate : public SkillHandlerCreateItem {
public:
    SkillHandlerChocolate(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxCreateCount)
        : SkillHandlerCreateItem(SkillType_Create_Chocolate, std::move(level), fixedHandleStep, maxCreateCount) {}

    bool skillHandle(float& needTime) override;
    void createChocolate(std::vector<std::shared_ptr<ItemChocolate>>& createdElementList,
                         std::vector<std::shared_ptr<Pieces>>& deletePiecesList);
};

class SkillHandlerColourStone : public SkillHandlerCreateItem {
public:
    SkillHandlerColourStone(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxCreateCount)
        : SkillHandlerCreateItem(SkillType_Create_ColourStone, std::move(level), fixedHandleStep, maxCreateCount) {}

    bool skillHandle(float& needTime) override;
    void createColourStone(std::vector<std::shared_ptr<ItemColourStone>>& colourStoneCreatedList,
                           std::vector<std::shared_ptr<Pieces>>& deletePiecesList);
};

// Raises existing objects of its kind by maxUpgradeLevel (up to the cap) before creating.
class SkillHandlerUpgradeItem : public SkillHandlerCreateItem {
public:
    static constexpr int32_t MaxItemLevel = 5;

    SkillHandlerUpgradeItem(SkillTypeEnum skillType, std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep,
                            int32_t maxCreateCount, int32_t maxUpgradeLevel)
        : SkillHandlerCreateItem(skillType, std::move(level), fixedHandleStep, maxCreateCount),
          // Raised by at least one level and never past the cap: a value outside would raise by nothing
          // (or lower) and overflow.
          maxUpgradeLevel(std::clamp(maxUpgradeLevel, 1, MaxItemLevel)) {}

    int32_t maxUpgradeLevel;
};

class SkillHandlerSnow : public SkillHandlerUpgradeItem {
public:
    static constexpr int32_t MAX_SNOWCAKE_LEVEL = MaxItemLevel;

    SkillHandlerSnow(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxCreateCount,
                     int32_t maxUpgradeLevel)
        : SkillHandlerUpgradeItem(SkillType_Upgrade_Snow, std::move(level), fixedHandleStep, maxCreateCount,
                                  maxUpgradeLevel) {}

    bool skillHandle(float& needTime) override;
    void upgradeSnow(std::vector<std::shared_ptr<ItemSnowCake>>& snowUpgradeList);
    std::shared_ptr<ItemSnowCake> randomEnableSnowCake(std::vector<std::shared_ptr<ItemSnowCake>>& forChoiceList);
    void createSnow(std::vector<std::shared_ptr<ItemSnowCake>>& snowUpgradeList,
                    std::vector<std::shared_ptr<Pieces>>& deletePiecesList);
};

class SkillHandlerIceBrick : public SkillHandlerUpgradeItem {
public:
    static constexpr int32_t MAX_ICEBRICK_LEVEL = MaxItemLevel;

    SkillHandlerIceBrick(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxCreateCount,
                         int32_t maxUpgradeLevel)
        : SkillHandlerUpgradeItem(SkillType_Upgrade_IceBrick, std::move(level), fixedHandleStep, maxCreateCount,
                                  maxUpgradeLevel) {}

    bool skillHandle(float& needTime) override;
    void upgradeIceBrick(std::vector<std::shared_ptr<ItemIceBrick>>& eleUpgradeList);
    std::shared_ptr<ItemIceBrick> randomEnableIceBrick(std::vector<std::shared_ptr<ItemIceBrick>>& forChoiceList);
    void createIceBrick(std::vector<std::shared_ptr<ItemIceBrick>>& eleUpgradeList);
};

class SkillHandlerHoney : public SkillHandlerUpgradeItem {
public:
    static constexpr int32_t MAX_HONEY_LEVEL = MaxItemLevel;

    SkillHandlerHoney(std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep, int32_t maxCreateCount,
                      int32_t maxUpgradeLevel)
        : SkillHandlerUpgradeItem(SkillType_Upgrade_Honey, std::move(level), fixedHandleStep, maxCreateCount,
                                  maxUpgradeLevel) {}

    bool skillHandle(float& needTime) override;
    void upgradeHoney(std::vector<std::shared_ptr<ItemHoney>>& eleUpgradeList);
    std::shared_ptr<ItemHoney> randomEnableHoney(std::vector<std::shared_ptr<ItemHoney>>& forChoiceList);
    void createHoney(std::vector<std::shared_ptr<ItemHoney>>& eleUpgradeList);
};

}  // namespace MatchThree
