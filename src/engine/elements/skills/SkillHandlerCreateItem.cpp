/*
 * Carries out the launches that add obstacles to the board or strengthen those already there. Each
 * skillHandle asks SkillHandlerBase first and stops on false, then fills the lists inside a newly
 * made message, posts it, and deletes replaced pieces where the skill has any. Two templates do
 * the real work: createOnTiers places new objects as a CreateRule directs, and raiseRecorded lifts
 * existing ones. Snow, ice brick and honey pass one list through both, raising first, so the
 * length of that list is what enforces the common limit.
 */
#include "engine/elements/skills/SkillHandlerCreateItem.h"

#include <algorithm>

#include "engine/elements/kinds/ItemChocolate.h"
#include "engine/elements/kinds/ItemColourStone.h"
#include "engine/elements/kinds/ItemHoney.h"
#include "engine/elements/kinds/ItemIceBrick.h"
#include "engine/elements/kinds/ItemSnowCake.h"
#include "engine/elements/kinds/ItemVine.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/skills/SkillBoardScan.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/messages/SkillMessages.h"
#include "engine/turn/GameDirector.h"

namespace MatchThree {

namespace {

using PiecesList = std::vector<std::shared_ptr<Pieces>>;

// Which cells a creating skill may take and in which order.
struct CreateRule {
    // Has to agree with the Kind argument of createOnTiers: an element of another class fails the
    // cast there and is never counted as created.
    MyElement kind;
    int32_t level;
    // The obstacle lies over the piece (vine), so a Pieces-slot element does not stop it.
    bool allowPiecesSlotItem = false;
    // Snow, ice brick and honey: a tile is needed, empty cells come first, then plain pieces.
    bool emptyCellsFirst = false;
    // After the plain pieces, pieces with an effect.
    bool effectTier = false;
    // The new object takes the colour of the piece it replaces.
    bool colourOfPieces = false;
};

// Sorts the open cells into two tiers, then draws cells until the created list holds maxCount
// entries or the tiers run out. Entries already in the list count: with maxCount 3 and two raised
// objects passed in, at most one new object is made. A maxCount of 0 or less creates nothing.
template <typename Kind>
void createOnTiers(MatchDataPool& level, const CreateRule& rule, int32_t maxCount, std::vector<std::shared_ptr<Kind>>& created,
                   PiecesList* replaced) {
    std::vector<CoordinateInt> first;
    std::vector<CoordinateInt> second;
    forEachMatchZoneCell([&](int32_t column, int32_t row) {
        if (!isCellOpenForSkillItem(level, column, row, rule.allowPiecesSlotItem, rule.emptyCellsFirst)) return;
        const auto pieces = level.getPiecesWithPos(column, row);
        // In this branch effectTier is not consulted: a cell whose piece is not plain goes into
        // neither tier, so pieces with an effect are spared by snow, ice brick and honey.
        if (rule.emptyCellsFirst) {
            if (!pieces)
                first.emplace_back(column, row);
            else if (isSkillPlainPieces(pieces.get()))
                second.emplace_back(column, row);
        } else if (isSkillPlainPieces(pieces.get())) {
            first.emplace_back(column, row);
        } else if (rule.effectTier && isSkillEffectPieces(pieces.get())) {
            second.emplace_back(column, row);
        }
    });
    // The order of the two lists is the order of preference; exchanging them would make the skill
    // prefer occupied cells, or pieces with an effect.
    SkillTieredPick<CoordinateInt> tiers({std::move(first), std::move(second)});
    CoordinateInt cell;
    while (static_cast<int32_t>(created.size()) < maxCount && tiers.pick(cell)) {
        // Read before the element is created, so that the colour and the pointer belong to the
        // piece that stood there beforehand.
        const auto pieces = level.getPiecesWithPos(cell.column, cell.row);
        // The option stays 0 unless the rule asks for the colour and the cell really holds a
        // piece.
        const int32_t option = rule.colourOfPieces && pieces ? static_cast<int32_t>(pieces->PiecesType) : 0;
        auto object = std::dynamic_pointer_cast<Kind>(level.createElementAtColumnRow(cell.column, cell.row, rule.kind, rule.level, option, 0, 0, 0));
        // A failed creation adds nothing to the count, so the loop goes on to another cell. It
        // ends because pick finally returns false, which requires that pick does not offer the
        // same cells for ever.
        if (!object) continue;
        // Recorded only once the new object exists, so a failed creation leaves its piece alone. A
        // null list means the piece stays under the obstacle, and an empty cell has nothing to
        // record.
        if (replaced && pieces) replaced->push_back(pieces);
        created.push_back(std::move(object));
    }
}

// The rotating scan of a raising skill: the first candidate not chosen yet, now marked chosen.
template <typename Kind>
std::shared_ptr<Kind> takeUnchosen(std::vector<std::shared_ptr<Kind>>& candidates) {
    // Slots emptied by earlier picks are null and fail this test; a negative index means that no
    // candidate is left.
    const int32_t index = rotatingScanOver(candidates, [](const auto& candidate) { return candidate != nullptr; });
    if (index < 0) return nullptr;
    // The slot is set to null instead of being erased, so the list keeps its length and the
    // positions of the rest do not shift: after the second of three is taken, the list reads
    // first, null, third.
    return std::exchange(candidates[static_cast<std::size_t>(index)], nullptr);
}

// Raises recorded objects until the list holds maxCount entries or choose returns null. Since
// choose empties the slot it takes, one launch raises an object at most once, however few
// candidates there are.
template <typename Kind, typename Choose>
void raiseRecorded(MatchDataPool& level, MyElement kind, int32_t maxCount, int32_t maxUpgradeLevel,
                   std::vector<std::shared_ptr<Kind>>& raised, Choose choose) {
    std::vector<std::shared_ptr<Kind>> candidates;
    // Objects already at the cap of 5 are left out, so they do not use up a place in the limit
    // without any gain.
    for (auto& object : recordsOf<Kind>(level, kind))
        if (object->ItemLevel() <= SkillHandlerUpgradeItem::MaxItemLevel - 1) candidates.push_back(std::move(object));
    while (static_cast<int32_t>(raised.size()) < maxCount) {
        auto object = choose(candidates);
        if (!object) return;
        // The sum is cut at the cap: level 2 raised by 2 becomes 4, while level 4 raised by 2
        // becomes 5, not 6.
        object->ItemLevel(std::min(object->ItemLevel() + maxUpgradeLevel, SkillHandlerUpgradeItem::MaxItemLevel));
        raised.push_back(std::move(object));
    }
}

// A new object starts at the height one raise would add, so maxUpgradeLevel 3 creates at level 3.
// The cap is applied here too, which keeps it valid if the public field is changed after
// construction.
int32_t createdLevel(int32_t maxUpgradeLevel) { return std::min(maxUpgradeLevel, SkillHandlerUpgradeItem::MaxItemLevel); }

// Pieces replaced by a launch leave the pool only after its message went out.
void deleteReplaced(MatchDataPool& level, const PiecesList& replaced) {
    for (const auto& pieces : replaced) level.deletePieces(pieces);
}

}  // namespace

// ---------------------------------------------------------------- creating skills

void SkillHandlerVine::createVine(std::vector<std::shared_ptr<ItemVine>>& createdElementList) {
    // No list of replaced pieces is passed, because the vine covers its piece and that piece must
    // stay in the pool.
    createOnTiers(*level, {.kind = Ele_Vine, .level = 1, .allowPiecesSlotItem = true, .effectTier = true}, maxCreateCount,
                  createdElementList, nullptr);
}

bool SkillHandlerVine::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillVineHandle>();
    // The list is filled inside the message, so the receivers see exactly what was created. It may
    // be empty, and the launch is still posted and reported as done.
    createVine(message->createdVineList);
    postLaunch(Msg_SkillVineHandle, message, message->createdVineList, MatchConfig::Cof_Time_Skill_VineCreate, needTime);
    return true;
}

void SkillHandlerChocolate::createChocolate(std::vector<std::shared_ptr<ItemChocolate>>& createdElementList,
                                            PiecesList& deletePiecesList) {
    createOnTiers(*level, {.kind = Ele_Chocolate, .level = 1, .effectTier = true}, maxCreateCount, createdElementList,
                  &deletePiecesList);
}

bool SkillHandlerChocolate::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillChocolateCreate>();
    createChocolate(message->createdChocoalteList, message->deletePiecesList);
    const auto created = static_cast<int32_t>(message->createdChocoalteList.size());
    // If the level's goal is to clear all chocolate, the new ones have to be cleared as well: two
    // created raise the target by two. With no director running, the target is left as it is.
    if (level->NeedRemoveAllChocolate && created > 0)
        if (GameDirector* director = GameDirector::getInstanceIfExists()) director->addMissionTargetNum(Mission_Chocolate, created);
    postLaunch(Msg_SkillChocolateCreateHandle, message, message->createdChocoalteList,
               MatchConfig::Cof_Time_Skill_ChocolateCreate, needTime);
    deleteReplaced(*level, message->deletePiecesList);
    return true;
}

void SkillHandlerColourStone::createColourStone(std::vector<std::shared_ptr<ItemColourStone>>& colourStoneCreatedList,
                                                PiecesList& deletePiecesList) {
    // Without an effect tier only plain pieces are replaced, so a launch may create fewer stones
    // than maxCreateCount even though other pieces remain.
    createOnTiers(*level, {.kind = Ele_ColourStone, .level = 1, .colourOfPieces = true}, maxCreateCount,
                  colourStoneCreatedList, &deletePiecesList);
}

bool SkillHandlerColourStone::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillColourStoneCreate>();
    createColourStone(message->createdColourStoneList, message->deletePiecesList);
    postLaunch(Msg_SkillColourStoneCreatedHandle, message, message->createdColourStoneList, MatchConfig::Cof_Time_Skill_ColourStoneCreate, needTime);
    deleteReplaced(*level, message->deletePiecesList);
    return true;
}

// ---------------------------------------------------------------- raising, then creating

std::shared_ptr<ItemSnowCake> SkillHandlerSnow::randomEnableSnowCake(std::vector<std::shared_ptr<ItemSnowCake>>& forChoiceList) {
    return takeUnchosen(forChoiceList);
}

void SkillHandlerSnow::upgradeSnow(std::vector<std::shared_ptr<ItemSnowCake>>& snowUpgradeList) {
    // The chooser is passed in as a lambda so that the shared loop draws through this class's own
    // typed method.
    raiseRecorded(*level, Ele_Snow, maxCreateCount, maxUpgradeLevel, snowUpgradeList,
                  [this](auto& candidates) { return randomEnableSnowCake(candidates); });
}

void SkillHandlerSnow::createSnow(std::vector<std::shared_ptr<ItemSnowCake>>& snowUpgradeList, PiecesList& deletePiecesList) {
    // Appends to the list that upgradeSnow has filled: with maxCreateCount 4 and three cakes
    // raised, one cake is created.
    createOnTiers(*level, {.kind = Ele_Snow, .level = createdLevel(maxUpgradeLevel), .emptyCellsFirst = true}, maxCreateCount,
                  snowUpgradeList, &deletePiecesList);
}

bool SkillHandlerSnow::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillSnowUpgrade>();
    // Raising has to come first. In the opposite order new cakes could use up the shared limit
    // before an existing one is raised, and a cake just created could be raised in the same
    // launch.
    upgradeSnow(message->upgradeSnowList);
    createSnow(message->upgradeSnowList, message->deletePiecesList);
    postLaunch(Msg_SkillSnowUpgradeHandle, message, message->upgradeSnowList, MatchConfig::Cof_Time_Skill_SnowCakeUpgrade, needTime);
    deleteReplaced(*level, message->deletePiecesList);
    return true;
}

std::shared_ptr<ItemIceBrick> SkillHandlerIceBrick::randomEnableIceBrick(std::vector<std::shared_ptr<ItemIceBrick>>& forChoiceList) {
    return takeUnchosen(forChoiceList);
}

void SkillHandlerIceBrick::upgradeIceBrick(std::vector<std::shared_ptr<ItemIceBrick>>& eleUpgradeList) {
    raiseRecorded(*level, Ele_IceBrick, maxCreateCount, maxUpgradeLevel, eleUpgradeList,
                  [this](auto& candidates) { return randomEnableIceBrick(candidates); });
}

void SkillHandlerIceBrick::createIceBrick(std::vector<std::shared_ptr<ItemIceBrick>>& eleUpgradeList) {
    // Passes no list of replaced pieces: the brick lies over its piece, which is why skillHandle
    // has no deletion step after posting.
    createOnTiers(*level, {.kind = Ele_IceBrick, .level = createdLevel(maxUpgradeLevel), .emptyCellsFirst = true},
                  maxCreateCount, eleUpgradeList, nullptr);
}

bool SkillHandlerIceBrick::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillIceBrickUpgrade>();
    // Same order as for snow, and for the same reason: creation only fills the places that raising
    // left free.
    upgradeIceBrick(message->upgradeIceBrickList);
    createIceBrick(message->upgradeIceBrickList);
    postLaunch(Msg_SkillIceBrickUpgradeHandle, message, message->upgradeIceBrickList, MatchConfig::Cof_Time_Skill_IceBrickUpgrade, needTime);
    return true;
}

std::shared_ptr<ItemHoney> SkillHandlerHoney::randomEnableHoney(std::vector<std::shared_ptr<ItemHoney>>& forChoiceList) {
    return takeUnchosen(forChoiceList);
}

void SkillHandlerHoney::upgradeHoney(std::vector<std::shared_ptr<ItemHoney>>& eleUpgradeList) {
    raiseRecorded(*level, Ele_Honey, maxCreateCount, maxUpgradeLevel, eleUpgradeList,
                  [this](auto& candidates) { return randomEnableHoney(candidates); });
}

void SkillHandlerHoney::createHoney(std::vector<std::shared_ptr<ItemHoney>>& eleUpgradeList) {
    // Works as for ice brick, with the piece kept beneath the honey and the created objects added
    // behind the raised ones.
    createOnTiers(*level, {.kind = Ele_Honey, .level = createdLevel(maxUpgradeLevel), .emptyCellsFirst = true},
                  maxCreateCount, eleUpgradeList, nullptr);
}

bool SkillHandlerHoney::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) return false;
    const auto message = std::make_shared<MsgSkillHoneyUpgrade>();
    upgradeHoney(message->upgradeHoneyList);
    createHoney(message->upgradeHoneyList);
    // The list holds raised and new honey together without a mark between them; the raised ones
    // come first.
    postLaunch(Msg_SkillHoneyUpgradeHandle, message, message->upgradeHoneyList, MatchConfig::Cof_Time_Skill_HoneyUpgrade, needTime);
    return true;
}

}  // namespace MatchThree
