#pragma once
// The level skills of one battle: handlers that strike by themselves once charged by moves or
// by collected pieces. Until the handlers are built the manager holds none, so it never acts.

#include <cstdint>
#include <memory>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class MatchChain;
class Pieces;

// Skill ids used by scripts and level data.
enum SkillTypeEnum : int32_t {
    SkillType_None = 0,
    SkillType_Create_Vine = 1,
    SkillType_Upgrade_Snow = 2,
    SkillType_Upgrade_IceBrick = 3,
    SkillType_Create_Chocolate = 4,
    SkillType_Create_ColourStone = 5,
    SkillType_Upgrade_Mushroom = 6,
    SkillType_Upgrade_HardStone = 7,
    SkillType_Upgrade_Honey = 8,
    SkillType_Steal_Pieces = 9,
    SkillType_Repair_Fence = 10,
    SkillType_Freeze_Egg = 11,
    SkillType_Upgrade_Lamp = 12,
    SkillType_WipeOff_Jam = 13,
    SkillType_Swap_Collection = 14,
    SkillType_Create_HorVerEffect = 100,
    SkillType_Create_BombEffect = 101,
    SkillType_Create_ColorEffect = 102,
    SkillType_Create_BombLineEffect = 103,
    SkillType_Create_FishEffect = 104,
};

class SkillManager : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Whether any skill acted; needTime receives the longest time a handler needs.
    bool skillHandle(float& needTime) {
        needTime = 0.0f;
        return false;
    }
    bool skillRestore(float& needTime) {
        needTime = 0.0f;
        return false;
    }
    void setCollectProgress(int32_t /*count*/) {}
    int32_t getPiecesCollectCount() const { return 0; }
    void completePiecesCollectWithChain(MatchChain& /*chain*/) {}
    void completePiecesCollect(const std::shared_ptr<Pieces>& /*pieces*/) {}
};

}  // namespace MatchThree
