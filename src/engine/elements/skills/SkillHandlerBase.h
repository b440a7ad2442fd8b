#pragma once
// One level skill: a board action that strikes by itself once charged, by spent moves (the
// obstacle skills, types 1 to 14) or by collected pieces of one colour (the special-creating
// skills, types 100 to 104). The skill manager launches every charged handler once a turn has
// settled; each launch reports through its own message.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/messages/MsgBase.h"

namespace MatchThree {

class MatchChain;
class MatchDataPool;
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

enum SkillChargeTypeEnum : int32_t {
    SkillChargeType_None = 0,
    SkillChargeType_ConsumeStep = 1,
    SkillChargeType_CollectPieces = 2,
};

class SkillHandlerBase {
public:
    // Charged by moves: strikes every fixedHandleStep moves.
    SkillHandlerBase(SkillTypeEnum skillType, std::shared_ptr<MatchDataPool> level, int32_t fixedHandleStep);
    // Charged by fixedCollectPiecesCount collected pieces of fixedCollectPiecesType.
    SkillHandlerBase(SkillTypeEnum skillType, std::shared_ptr<MatchDataPool> level, PiecesType fixedCollectPiecesType,
                     int32_t fixedCollectPiecesCount);
    virtual ~SkillHandlerBase() = default;
    SkillHandlerBase(const SkillHandlerBase&) = delete;
    SkillHandlerBase& operator=(const SkillHandlerBase&) = delete;

    SkillTypeEnum SkillType() const { return skillType; }
    void SkillType(SkillTypeEnum value) { skillType = value; }
    SkillChargeTypeEnum SkillChargeType() const { return skillChargeType; }
    void SkillChargeType(SkillChargeTypeEnum value) { skillChargeType = value; }
    int32_t FixedHandleStep() const { return fixedHandleStep; }
    void FixedHandleStep(int32_t value) { fixedHandleStep = value; }
    int32_t RemainHandleStep() const { return remainHandleStep; }
    void RemainHandleStep(int32_t value) { remainHandleStep = value; }
    int32_t FixedCollectPiecesCount() const { return fixedCollectPiecesCount; }
    void FixedCollectPiecesCount(int32_t value) { fixedCollectPiecesCount = value; }
    PiecesType FixedCollectPiecesType() const { return fixedCollectPiecesType; }
    void FixedCollectPiecesType(PiecesType value) { fixedCollectPiecesType = value; }
    int32_t HadCollectPiecesCount() const { return hadCollectPiecesCount; }
    void HadCollectPiecesCount(int32_t value) { hadCollectPiecesCount = value; }

    // The launch: the base runs the launch test only and answers whether the skill is charged
    // (resetting the charge). needTime receives the time the launch's animation needs.
    virtual bool skillHandle(float& needTime);
    // Undoes what launches froze; the base does nothing.
    virtual bool skillRestore(float& needTime);
    // One move was spent; true for a move-charged skill.
    virtual bool consumeStep();

    // Move-charged: the share of the moves spent (above 1 when more were spent before the launch
    // check); collect-charged: the share still to collect. A fixed count of 0 or less launches at
    // every check and reads as charged.
    float getSkillProgress() const;
    bool completeCollect(const std::shared_ptr<Pieces>& pieces);
    void completeCollectWithChain(MatchChain& chain);
    void setCollectProgress(int32_t count);

    // Rotating scans over the handler's candidates; the index found, or -1. A cell of (-1, -1)
    // and a null piece count as used.
    static int32_t randomGetPos(const std::vector<CoordinateInt>& forChoiceList);
    static int32_t randomGetPieces(const std::vector<std::shared_ptr<Pieces>>& forChoiceList);

    std::shared_ptr<MatchDataPool> level;

protected:
    // The timing of a launch: the handler's own when it changed something, else the failure time.
    static float launchTime(bool changedSomething, float ownTime);
    // Posts a launch's message; its success and the launch's timing follow from its main list.
    template <typename Message, typename List>
    static void postLaunch(MsgDispatchType type, const std::shared_ptr<Message>& message, const List& mainList, float ownTime,
                           float& needTime) {
        message->success = !mainList.empty();
        needTime = launchTime(message->success, ownTime);
        postMessage(type, message);
    }
    static void postMessage(MsgDispatchType type, const std::shared_ptr<MsgBase>& message);

private:
    SkillTypeEnum skillType;
    SkillChargeTypeEnum skillChargeType;
    int32_t fixedHandleStep = 0;
    int32_t remainHandleStep = 0;
    int32_t fixedCollectPiecesCount = 0;
    PiecesType fixedCollectPiecesType = PiecesType_None;
    int32_t hadCollectPiecesCount = 0;
};

// Candidates in preferred tiers, each tier a list in board-scan order. Each pick takes the first
// tier that still holds a usable entry: a tier without entries is passed over, a tier whose scan
// finds nothing usable is dropped. The picked entry is marked used, so nothing is picked twice.
template <typename Entry>
class SkillTieredPick {
public:
    explicit SkillTieredPick(std::vector<std::vector<Entry>> tiers) : tiers_(std::move(tiers)) {}

    // Fills picked and returns true, or returns false once no tier is left.
    bool pick(Entry& picked);

private:
    std::vector<std::vector<Entry>> tiers_;
};

}  // namespace MatchThree
