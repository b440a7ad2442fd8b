/*
 * Runs five move-charged skills against targets the level already records. Each skillHandle
 * follows the same path: the base launch test, a fresh message, a method that changes targets and
 * fills the message's list by reference, then postLaunch, which derives success and timing from
 * that list. Mushrooms and hard stones are chosen from a record read again for each draw, while
 * lamps, fences and eggs come from a candidate list whose entries are used up. Eggs also need
 * skillRestore, which counts their freezing down.
 */
#include "engine/elements/skills/SkillHandlerAffectItem.h"

#include <utility>

#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemHardStone.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/elements/kinds/ItemMushroom.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MatchRecords.h"
#include "engine/foundation/messages/SkillMessages.h"

namespace MatchThree {

namespace {

// A chooser over the live record: a fresh draw each call, nothing marked.
template <typename Kind, typename Test>
std::shared_ptr<Kind> chooseRecorded(MatchDataPool& level, MyElement kind, Test passes) {
    // The record is read again on every call, so the test sees the levels left by the previous
    // raise.
    const auto records = recordsOf<Kind>(level, kind);
    const int32_t index = rotatingScanOver(records, passes);
    return index < 0 ? nullptr : records[static_cast<std::size_t>(index)];
}

// A chooser over a list built once per launch: the chosen entry is used up.
template <typename Entry>
std::shared_ptr<Entry> takeFromList(std::vector<std::shared_ptr<Entry>>& forChoiceList) {
    // The null test skips spent entries. Exchanging the winner for null keeps it from being drawn
    // twice while the other entries keep their indices.
    const int32_t index = rotatingScanOver(forChoiceList, [](const auto& entry) { return entry != nullptr; });
    return index < 0 ? nullptr : std::exchange(forChoiceList[static_cast<std::size_t>(index)], nullptr);
}

// Ends at the cap or when the chooser returns null: two one-time targets under a cap of 3 give a
// list of two. A cap of 0 or less changes nothing. The list counts effects applied, not distinct
// targets.
template <typename Chooser, typename Kind, typename Effect>
void affectUpTo(int32_t maxCount, std::vector<std::shared_ptr<Kind>>& result, Chooser choose, Effect apply) {
    while (static_cast<int32_t>(result.size()) < maxCount) {
        auto object = choose();
        if (!object) return;
        apply(*object);
        result.push_back(std::move(object));
    }
}

// The level-file side of a fence, or 0 for a side that is none of the four.
int32_t fencePosOf(const CoordinateInt& side) {
    if (side == MatchDefine::CoorDirection_Right) return FencePos_Right;
    if (side == MatchDefine::CoorDirection_Bottom) return FencePos_Bottom;
    if (side == MatchDefine::CoorDirection_Left) return FencePos_Left;
    if (side == MatchDefine::CoorDirection_Top) return FencePos_Top;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- mushroom

std::shared_ptr<ItemMushroom> SkillHandlerMushroom::randomEnableMushroom() {
    // A raise takes a mushroom from 1 to 2, so it fails this test afterwards and is raised at most
    // once per launch.
    return chooseRecorded<ItemMushroom>(*level, Ele_Mushroom, [](const auto& mushroom) { return mushroom->ItemLevel() == 1; });
}

void SkillHandlerMushroom::upgradeMushroom(std::vector<std::shared_ptr<ItemMushroom>>& mushroomUpgradeList) {
    affectUpTo(maxAffectCount, mushroomUpgradeList, [this] { return randomEnableMushroom(); },
               [](ItemMushroom& mushroom) { mushroom.ItemLevel(mushroom.ItemLevel() + 1); });
}

bool SkillHandlerMushroom::skillHandle(float& needTime) {
    // The base test resets the charge before targets are sought, so a launch that finds none still
    // spends the charge, returns true and takes the failure time. The other launches here do the
    // same.
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillMushroomUpgrade>();
    upgradeMushroom(message->upgradeMushroomList);
    postLaunch(Msg_SkillMushroomUpgradeHandle, message, message->upgradeMushroomList,
               MatchConfig::Cof_Time_Skill_MushroomUpgrade, needTime);
    return true;
}

// ---------------------------------------------------------------- hard stone

std::shared_ptr<ItemHardStone> SkillHandlerHardStone::randomEnableHardStone() {
    // With the cap at 5, a stone at 4 still passes and one at 5 does not.
    return chooseRecorded<ItemHardStone>(*level, Ele_HardStone,
                                         [](const auto& stone) { return stone->ItemLevel() <= MAX_HARDSTONE_LEVEL - 1; });
}

void SkillHandlerHardStone::upgradeHardStone(std::vector<std::shared_ptr<ItemHardStone>>& hardStoneUpgradeList) {
    // A lone stone at 3 with maxAffectCount 3 goes to 4, then 5, then stops passing, so the list
    // holds it twice.
    affectUpTo(maxAffectCount, hardStoneUpgradeList, [this] { return randomEnableHardStone(); },
               [](ItemHardStone& stone) { stone.ItemLevel(stone.ItemLevel() + 1); });
}

bool SkillHandlerHardStone::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillHardStoneUpgrade>();
    upgradeHardStone(message->upgradeHardStoneList);
    postLaunch(Msg_SkillHardStoneUpgradeHandle, message, message->upgradeHardStoneList,
               MatchConfig::Cof_Time_Skill_HardStoneUpgrade, needTime);
    return true;
}

// ---------------------------------------------------------------- lamp

std::shared_ptr<ItemLamp> SkillHandlerLamp::randomEnableUpgradeLamp(std::vector<std::shared_ptr<ItemLamp>>& forChoiceList) {
    return takeFromList(forChoiceList);
}

void SkillHandlerLamp::upgradeLamp(std::vector<std::shared_ptr<ItemLamp>>& itemLampList) {
    std::vector<std::shared_ptr<ItemLamp>> candidates;
    for (auto& lamp : recordsOf<ItemLamp>(*level, Ele_Lamp))
        if (lamp->ItemLevel() <= MAX_Lamp_LEVEL - 1) candidates.push_back(std::move(lamp));
    // The candidates were gathered before any lamp was lit, so a lamp is not drawn again even if
    // its new level would still pass.
    affectUpTo(maxAffectCount, itemLampList, [&] { return randomEnableUpgradeLamp(candidates); },
               [](ItemLamp& lamp) {
                   lamp.tryUpgrade();
                   lamp.resetRecoverCountDown();
               });
}

bool SkillHandlerLamp::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillLampUpgrade>();
    upgradeLamp(message->upgradeLampList);
    postLaunch(Msg_SkillLampUpgradeHandle, message, message->upgradeLampList, MatchConfig::Cof_Time_Skill_LampUpgrade,
               needTime);
    return true;
}

// ---------------------------------------------------------------- fence

std::shared_ptr<FenceRecord> SkillHandlerFence::randomEnableFenceRecord(std::vector<std::shared_ptr<FenceRecord>>& forChoiceList) {
    return takeFromList(forChoiceList);
}

void SkillHandlerFence::repairFence(std::vector<std::shared_ptr<ItemFence>>& repairFenceList) {
    std::vector<std::shared_ptr<FenceRecord>> candidates;
    for (const auto& record : level->fenceRecordList) {
        const MatchItem* stack = cellItems(*level, record->column, record->row);
        // A side qualifies only while its fence is gone and it maps to a level-file value, which
        // createElementAtColumnRow needs below.
        if (stack && !stack->isHaveItemFence(record->posType) && fencePosOf(record->posType) != 0) candidates.push_back(record);
    }
    // This loop stands apart from affectUpTo because it draws records but lists fences. A record
    // whose creation gives no ItemFence is used up without counting, and the next one is drawn.
    while (static_cast<int32_t>(repairFenceList.size()) < maxAffectCount) {
        const auto record = randomEnableFenceRecord(candidates);
        if (!record) return;
        // Option 2 at 1: the fence keeps its one record.
        auto fence = std::dynamic_pointer_cast<ItemFence>(
            level->createElementAtColumnRow(record->column, record->row, Ele_Fence, 1, fencePosOf(record->posType), 1, 0, 0));
        if (fence) repairFenceList.push_back(std::move(fence));
    }
}

bool SkillHandlerFence::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillRepairFence>();
    repairFence(message->repairedFenceList);
    postLaunch(Msg_SkillRepairFence, message, message->repairedFenceList, MatchConfig::Cof_Time_Skill_RepairFence, needTime);
    return true;
}

// ---------------------------------------------------------------- egg

std::shared_ptr<ItemEgg> SkillHandlerEgg::randomEnableFreezeEgg(std::vector<std::shared_ptr<ItemEgg>>& forChoiceList) {
    return takeFromList(forChoiceList);
}

void SkillHandlerEgg::freezeEgg(std::vector<std::shared_ptr<ItemEgg>>& freezeEggList) {
    // Eggs already frozen are candidates too; being drawn sets their count anew instead of adding
    // to it.
    auto candidates = recordsOf<ItemEgg>(*level, Ele_Egg);
    // With freezeRound 2 the stored count is 3, and three calls of skillRestore bring it to 0.
    affectUpTo(maxAffectCount, freezeEggList, [&] { return randomEnableFreezeEgg(candidates); },
               [this](ItemEgg& egg) { egg.FreezeRound = freezeRound + 1; });
}

bool SkillHandlerEgg::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillFreezeEgg>();
    freezeEgg(message->freezeEggList);
    postLaunch(Msg_SkillFreezeEgg, message, message->freezeEggList, MatchConfig::Cof_Time_Skill_FreezeEgg, needTime);
    return true;
}

// The message lists each egg whose count was lowered, including those still above 0, so being
// listed does not mean thawed. With no frozen egg it returns false, posts nothing and leaves
// needTime as it was.
bool SkillHandlerEgg::skillRestore(float& needTime) {
    const auto eggs = recordsOf<ItemEgg>(*level, Ele_Egg);
    if (eggs.empty()) return false;
    const auto message = std::make_shared<MsgRestoreFreezeEgg>();
    for (const auto& egg : eggs) {
        if (egg->FreezeRound <= 0) continue;
        egg->FreezeRound -= 1;
        message->restoreEggList.push_back(egg);
    }
    if (message->restoreEggList.empty()) return false;
    postMessage(Msg_RestoreFreezeEgg, message);
    needTime = MatchConfig::Cof_Time_Skill_RestoreEgg;
    return true;
}

}  // namespace MatchThree
