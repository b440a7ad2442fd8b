/*
 * Picks the board cell that a flying fish will hit and marks that cell as struck. findTargetPos
 * rebuilds the exclusion grid for the fish, then runs a chain of searches in which an empty
 * optional passes control on to the next. Most of the filtering goes through isFree, which joins
 * that grid with the ChessBoardState_SingleMatch marks kept by the level. strikeTargetPos adds
 * those marks, so it has to run after one fish is targeted and before the next is searched for.
 * readyAfterInitChessBoard needs the pieces already on the board, because it ties fixed targets to
 * piece ids.
 */
#include "engine/elements/controls/FishControl.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/elements/kinds/ItemBearBottomIce.h"
#include "engine/elements/kinds/ItemCatNest.h"
#include "engine/elements/kinds/ItemCollectionCreator.h"
#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/elements/kinds/ItemPotion.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/controls/ControlLinks.h"
#include "engine/elements/controls/RotatingScan.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/turn/TaskControl.h"

namespace MatchThree {

namespace {

CoordinateInt cellOf(const BlockBase& object) { return CoordinateInt(object.Column, object.Row); }

// The piece kind a piece-type element id stands for; None for other ids.
PiecesType piecesTypeOfElement(MyElement eleType) {
    // The answer steers findTargetPosWithElement: an id listed here is searched among the pieces
    // on the board, any other id in the element record of its kind.
    switch (eleType) {
        case Ele_ColorA: return PiecesType_A;
        case Ele_ColorB: return PiecesType_B;
        case Ele_ColorC: return PiecesType_C;
        case Ele_ColorD: return PiecesType_D;
        case Ele_ColorE: return PiecesType_E;
        case Ele_ColorF: return PiecesType_F;
        case Ele_Liquorice: return PiecesType_Liquorice;
        case Ele_Waltnut: return PiecesType_Walnut;
        case Ele_Balloon: return PiecesType_Balloon;
        case Ele_Shell: return PiecesType_Shell;
        case Ele_Coin: return PiecesType_Coin;
        default: return PiecesType_None;
    }
}

// The element whose cells a fish aims at for a mission; Ele_None for the missions handled apart
// (collectables, chocolate, jam) and those no fish can help with.
MyElement elementOfMission(MissionTypeEnum missionType) {
    switch (missionType) {
        case Mission_ColorA: return Ele_ColorA;
        case Mission_ColorB: return Ele_ColorB;
        case Mission_ColorC: return Ele_ColorC;
        case Mission_ColorD: return Ele_ColorD;
        case Mission_ColorE: return Ele_ColorE;
        case Mission_ColorF: return Ele_ColorF;
        case Mission_Ice: return Ele_Ice;
        case Mission_Snow: return Ele_Snow;
        case Mission_SecondLevelFly: return Ele_Fly;
        case Mission_ColourStone: return Ele_ColourStone;
        case Mission_BearBottomIce: return Ele_BearBottomIce;
        case Mission_Marshmallow: return Ele_Marshmallow_Lump;
        case Mission_PoppingCandy: return Ele_PoppingCandy;
        case Mission_BearInHoney: return Ele_BearInHoney;
        case Mission_HardStone: return Ele_HardStone;
        case Mission_Liquorice: return Ele_Liquorice;
        case Mission_Walnut: return Ele_Waltnut;
        case Mission_Lamp: return Ele_Lamp;
        case Mission_FruitDish: return Ele_FruitDish;
        case Mission_Balloon: return Ele_Balloon;
        case Mission_Cat: return Ele_CatNest;
        case Mission_Mail: return Ele_MailBox;
        // Ele_Shell is itself a piece-type id, so this mission ends in a scan of the board's
        // pieces and not of an element record.
        case Mission_Pearl: return Ele_Shell;
        case Mission_SafeBox: return Ele_SafeBox;
        case Mission_Potion: return Ele_Potion;
        case Mission_Coin: return Ele_Coin;
        case Mission_WoodBox: return Ele_WoodBox;
        case Mission_Cup: return Ele_CupHolder;
        case Mission_Bowling: return Ele_Bowling;
        default: return Ele_None;
    }
}

// Lower numbers are tried first. The test against maxPriority stands at the top so that it beats
// the fixed ranks: a jam mission normally gets 4, but 0 when the level names it as the top
// mission. The colour test is a range check, so it relies on the colour missions being contiguous
// in the enum.
int32_t missionPriority(MissionTypeEnum missionType, MissionTypeEnum maxPriority) {
    if (missionType == maxPriority) return 0;
    if (missionType >= Mission_ColorA && missionType <= Mission_ColorF) return 3;
    if (missionType == Mission_CollectA || missionType == Mission_CollectB) return 2;
    if (missionType == Mission_Jam) return 4;
    return 1;
}

}  // namespace

FishControl::FishControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) {}

// Keys the targets by piece id, not by cell, so a fish keeps its target when it moves before it is
// set off. The map is rebuilt from nothing on each call, and a configured cell without a fish
// piece simply gets no entry.
void FishControl::readyAfterInitChessBoard() {
    fishFixedTargetInfoMap.clear();
    for (const auto& [fishCell, targetCell] : level->fishFixedTargetConfigList) {
        int32_t column = 0;
        int32_t row = 0;
        MatchDataPool::getDecodeColumnRow(fishCell, column, row);
        const auto pieces = level->getPiecesWithPos(column, row);
        if (pieces && pieces->getEffectType() == PiecesEffect_Fish) fishFixedTargetInfoMap[pieces->ObjUUID()] = targetCell;
    }
}

// Only appends. A cell added twice does no harm, as prepareForFind just sets the same flag again,
// and a new cell counts from the next search on, when the grid is rebuilt.
void FishControl::increasePosNeverBeFishTarget(const std::vector<CoordinateInt>& posList) {
    for (const CoordinateInt& cell : posList)
        neverBeTargetPosList.push_back(MatchDataPool::getEncodeColumnRow(cell.column, cell.row));
}

// ---------------------------------------------------------------- exclusions

void FishControl::excludeCell(int32_t column, int32_t row) {
    // Cells off the board are never candidates; nothing to mark.
    if (!level->isValidColumnRow(column, row)) return;
    // The grid has its size only after prepareForFind has run; indexing it earlier would run past
    // the end of an empty vector.
    currentNotBeTargetPosList[static_cast<std::size_t>(MatchDataPool::getEncodeColumnRow(column, row))] = 1;
}

// Cells off the board count as excluded, so callers can pass any coordinates without a bounds
// check of their own.
bool FishControl::isExcluded(int32_t column, int32_t row) const {
    if (!level->isValidColumnRow(column, row)) return true;
    return currentNotBeTargetPosList[static_cast<std::size_t>(MatchDataPool::getEncodeColumnRow(column, row))] != 0;
}

// Joins two marks with different lifetimes: the struck state lives in the level and carries over
// from fish to fish, while the exclusion grid holds for the current search only.
bool FishControl::isFree(int32_t column, int32_t row) const {
    return !level->getExistStateAtColumnRow(column, row, ChessBoardState_SingleMatch) && !isExcluded(column, row);
}

// Works out afresh for each fish which cells are barred, since the levels of mushrooms, cups and
// cakes, the curtains and the covers over collectables can change between two fish. It must run
// before any search that reads the grid.
void FishControl::prepareForFind(const FishFlyInfo& fishFlyInfo, const std::vector<CoordinateInt>& excludePosList) {
    // Done on the first search only. Without the flag the same cells would be appended to the
    // permanent list again for each fish.
    if (!prepareFlag) {
        prepareFlag = true;
        // Chocolate machines, magic boxes and rocket shells never move: excluded for good.
        for (MyElement kind : {Ele_ChocMachine, Ele_MagicBox, Ele_RocketShell}) {
            for (const auto& object : elementRecord(*level, kind))
                neverBeTargetPosList.push_back(MatchDataPool::getEncodeColumnRow(object->Column, object->Row));
        }
    }
    // One byte per packed cell, 0 meaning allowed. assign both sizes the grid and wipes the marks
    // of the previous fish.
    currentNotBeTargetPosList.assign(
        static_cast<std::size_t>(MatchDataPool::TotalNumColumns) * static_cast<std::size_t>(MatchDataPool::TotalNumRows), 0);

    for (int32_t code : neverBeTargetPosList) {
        // A negative code is dropped before decoding; a code that decodes to a cell off the board
        // is dropped by excludeCell.
        if (code < 0) continue;
        int32_t column = 0;
        int32_t row = 0;
        MatchDataPool::getDecodeColumnRow(code, column, row);
        excludeCell(column, row);
    }
    for (const CoordinateInt& cell : excludePosList) excludeCell(cell.column, cell.row);
    // A start of -1 means the fish has no start cell to protect. Otherwise its own cell is barred,
    // so that it does not fly to where it already stands.
    if (fishFlyInfo.startColumn != -1 && fishFlyInfo.startRow != -1) excludeCell(fishFlyInfo.startColumn, fishFlyInfo.startRow);
    for (const auto& mushroom : elementRecord(*level, Ele_Mushroom)) {
        // Bars the cell from the random search too, whereas the level test in passesElementGate
        // matters only when mushrooms are what the fish looks for.
        if (mushroom->ItemLevel() == 1) excludeCell(mushroom->Column, mushroom->Row);
    }
    for (const auto& holder : elementRecord(*level, Ele_CupHolder)) {
        if (holder->ItemLevel() == 0) excludeCell(holder->Column, holder->Row);
    }
    for (const auto& cake : elementRecord(*level, Ele_JellyCake)) {
        const auto* multi = dynamic_cast<const ItemMultiLink*>(cake.get());
        if (!multi) continue;
        // Each linked cell carries its own level, so the cake drops out cell by cell: cells at
        // level 0 are barred while the rest can still be hit.
        for (const auto& cell : multi->getAllObject()) {
            if (cell->ItemLevel() == 0) excludeCell(cell->Column, cell->Row);
        }
    }
    for (const auto& block : elementRecord(*level, Ele_Curtain)) {
        const auto* curtain = dynamic_cast<const ItemCurtain*>(block.get());
        if (!curtain) continue;
        // The curtain's own cell is the corner with the lowest column and the highest row. With
        // Column 2, Row 5, Width 3 and Height 2 this bars columns 2 to 4 in rows 4 and 5.
        for (int32_t column = curtain->Column; column <= curtain->Column + curtain->Width - 1; ++column) {
            for (int32_t row = curtain->Row - curtain->Height + 1; row <= curtain->Row; ++row) excludeCell(column, row);
        }
    }
    // Holds for the later searches as well, whatever mission is open, and not just for the
    // collectable search. Only the fixed target and the last fallback, which do not read the grid,
    // can still land on such a cell.
    for (MyElement kind : {Ele_CollectA, Ele_CollectB}) {
        for (const auto& collectable : elementRecord(*level, kind)) {
            if (!cellHasTopItem(*level, collectable->Column, collectable->Row))
                excludeCell(collectable->Column, collectable->Row);
        }
    }
}

// ---------------------------------------------------------------- the search

CoordinateInt FishControl::findTargetPos(FishFlyInfo& fishFlyInfo, const std::vector<CoordinateInt>& excludePosList) {
    // The order of the calls is the order of preference, and the conditions loosen on the way
    // down. The mission, curtain and obstacle searches demand a free cell, randomTargetPosWhole
    // accepts a struck one if there is no other, and forceRandomNotEmptyTargetPos looks at neither
    // the grid nor the struck marks.
    prepareForFind(fishFlyInfo, excludePosList);
    Cell target = findFixedTarget(fishFlyInfo);
    if (!target) target = findTargetPosWithMission(fishFlyInfo);
    if (!target) target = findTargetPosWithCurtain();
    if (!target) target = findTargetPosWithOtherFixedEle();
    if (!target) target = randomTargetPosWhole();
    if (!target) target = forceRandomNotEmptyTargetPos();
    const CoordinateInt result = target.value_or(CoordinateInt(-1, -1));
    fishFlyInfo.targetColumn = result.column;
    fishFlyInfo.targetRow = result.row;
    return result;
}

// A fixed target overrides the exclusion grid and the struck marks; only the zone and validity of
// the cell are checked. The negative id has to be caught before the cast, since -1 would turn into
// a huge unsigned key.
FishControl::Cell FishControl::findFixedTarget(const FishFlyInfo& fishFlyInfo) {
    if (fishFixedTargetInfoMap.empty() || fishFlyInfo.fishPiecesID < 0) return std::nullopt;
    auto found = fishFixedTargetInfoMap.find(static_cast<uint64_t>(fishFlyInfo.fishPiecesID));
    if (found == fishFixedTargetInfoMap.end()) return std::nullopt;
    // Copied out first, because the erase below invalidates the iterator.
    const int32_t code = found->second;
    // Used once, whether or not it still lies in play.
    fishFixedTargetInfoMap.erase(found);
    int32_t column = 0;
    int32_t row = 0;
    MatchDataPool::getDecodeColumnRow(code, column, row);
    if (!level->isMatchZoneColumnRow(column, row, true) || !level->isMatchValidAtColumnRow(column, row)) return std::nullopt;
    return CoordinateInt(column, row);
}

// Collects the unfinished missions, shuffles them, sorts them by priority and takes the first one
// that yields a cell. With ice (1), colour A (3) and jam (4) open and none of them named as top
// mission, ice is tried first, then colour A, then jam.
FishControl::Cell FishControl::findTargetPosWithMission(FishFlyInfo& fishFlyInfo) {
    // A coin level looks at no other mission. The mission is recorded even if no coin can be
    // targeted, and the empty result then sends findTargetPos on to the curtain search.
    if (level->CoinLevel) {
        fishFlyInfo.targetForMission = Mission_Coin;
        return findTargetPosWithMission(Mission_Coin);
    }
    std::vector<std::pair<MissionTypeEnum, int32_t>> openMissions;
    for (const auto& [missionType, target] : level->missionTargetList) {
        const int32_t* progress = level->missionProgressList.get(missionType);
        // A mission without a progress entry counts as 0 done, so a target of 0 is closed from the
        // start.
        if ((progress ? *progress : 0) >= target) continue;
        // Only a fish that carries jam can help the jam mission.
        if (missionType == Mission_Jam && !fishFlyInfo.attachJam) continue;
        openMissions.emplace_back(missionType, missionPriority(missionType, level->MissionMaxPriority));
    }
    if (openMissions.empty()) return std::nullopt;
    // Missions of equal priority keep the random order of the shuffle.
    auto ordered = MatchDataPool::GetRandomList(openMissions);
    // The sort has to be stable: std::sort may reorder equal elements, and the same shuffle could
    // then give another order with another standard library.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [missionType, priority] : ordered) {
        if (Cell cell = findTargetPosWithMission(missionType)) {
            // Written only once a cell is found, so missions that were tried in vain leave no
            // trace in the record.
            fishFlyInfo.targetForMission = missionType;
            return cell;
        }
    }
    return std::nullopt;
}

// Sends one mission to its search. Both collectable missions share a search that does not tell the
// two kinds apart, and a mission without an element gives an empty result, so the caller moves on
// to the next mission.
FishControl::Cell FishControl::findTargetPosWithMission(MissionTypeEnum missionType) {
    switch (missionType) {
        case Mission_CollectA:
        case Mission_CollectB: return findTargetPosWithMissionCollect();
        case Mission_Chocolate: return findWithElementKinds({Ele_Chocolate, Ele_WhiteChoc});
        case Mission_Jam: return findTargetPosWithNoneJam();
        default: break;
    }
    const MyElement element = elementOfMission(missionType);
    return element == Ele_None ? std::nullopt : findTargetPosWithElement(element);
}

// Goes through the curtains in record order and stops at the first whose colour has a free piece.
// Curtains with nothing left to collect are passed over.
FishControl::Cell FishControl::findTargetPosWithCurtain() {
    for (const auto& block : elementRecord(*level, Ele_Curtain)) {
        const auto* curtain = dynamic_cast<const ItemCurtain*>(block.get());
        if (!curtain || curtain->CollectCount <= 0) continue;
        if (Cell cell = findTargetPosWithPiecesType(curtain->CollectType)) return cell;
    }
    return std::nullopt;
}

FishControl::Cell FishControl::findTargetPosWithOtherFixedEle() {
    std::vector<MyElement> kinds;
    for (MyElement kind : level->findTargetFixedOtherElementList) {
        // Kinds with no element on the board are dropped here, so the scan only deals with kinds
        // that can have a candidate.
        if (level->getElementCount(kind) > 0) kinds.push_back(kind);
    }
    return findWithElementKinds(kinds);
}

FishControl::Cell FishControl::findWithElementKinds(const std::vector<MyElement>& kinds) {
    Cell cell;
    // The test itself stores the result, which saves a second search for the winning kind. If all
    // kinds fail, the last assignment leaves the cell empty; if the list is empty, it was never
    // set.
    rotatingScan(kinds.size(), [&](std::size_t i) {
        cell = findTargetPosWithElement(kinds[i]);
        return cell.has_value();
    });
    return cell;
}

// Asked for each cell object of a multi-cell item, not for the item as a whole, so an item can
// offer some of its cells and withhold others.
bool FishControl::isItemMultiLinkBeTargetEnable(const BlockBase& cellObject) {
    switch (cellObject.ElementType()) {
        case Ele_JellyCake:
        case Ele_FruitDish:
        case Ele_JellyBomb:
        case Ele_SafeBox:
        case Ele_Bowling: return cellObject.ItemLevel() > 0;
        case Ele_Potion: {
            const auto* potion = dynamic_cast<const ItemPotion*>(&cellObject);
            if (!potion) return false;
            const auto& colours = potion->getPotionTypeList();
            const auto slot = static_cast<std::size_t>(potion->SortIndex);
            // SortIndex selects this cell's slot in the colour list, and a slot of PiecesType_None
            // is no target. A negative index becomes a very large unsigned number in the cast and
            // fails the size test.
            return slot < colours.size() && colours[slot] != PiecesType_None;
        }
        case Ele_CollectionCreator: {
            const auto* creator = dynamic_cast<const ItemCollectionCreator*>(&cellObject);
            return creator && creator->getRemainCollectionCreateNum() > 0;
        }
        default: return true;
    }
}

// Decides whether a hit on this candidate would do anything. The tests for single kinds come first
// and can only refuse; after them itemNeedEffectMatch has the last word. The bear in honey is the
// exception and never reaches that final question.
bool FishControl::passesElementGate(const BlockBase& candidate, MyElement eleType) const {
    const auto* item = dynamic_cast<const ItemBase*>(&candidate);
    if (!item) return true;
    switch (eleType) {
        case Ele_Egg: {
            const auto* egg = dynamic_cast<const ItemEgg*>(item);
            if (egg && egg->FreezeRound > 0) return false;
            break;
        }
        case Ele_BearInHoney: {
            // The honey over the bear takes the hit.
            const MatchItem* items = cellItems(*level, candidate.Column, candidate.Row);
            const auto honey = items ? items->getFixedTypeItem(Ele_Honey) : nullptr;
            // The honey's answer replaces the bear's own. Without honey on the cell the bear is no
            // target.
            return honey && honey->itemNeedEffectMatch();
        }
        case Ele_Mushroom:
            // Stricter than the grid, which bars level 1 only: a mushroom search accepts level 2
            // and above.
            if (item->ItemLevel() < 2) return false;
            break;
        case Ele_CatNest: {
            const auto* nest = dynamic_cast<const ItemCatNest*>(item);
            if (!nest || !nest->ExistCat) return false;
            break;
        }
        default: break;
    }
    return item->itemNeedEffectMatch();
}

// Takes one of two routes. Piece kinds are handed to findTargetPosWithPiecesType; for the others
// the record is turned into candidates in elementInMatchZoneList, which are then scanned for one
// that passes the gate and stands on a free cell.
FishControl::Cell FishControl::findTargetPosWithElement(MyElement eleType) {
    if (const PiecesType piecesType = piecesTypeOfElement(eleType); piecesType != PiecesType_None) {
        Cell cell = findTargetPosWithPiecesType(piecesType);
        // Eggs hatch colour-B pieces.
        if (!cell && eleType == Ele_ColorB) cell = findTargetPosWithElement(Ele_Egg);
        return cell;
    }
    const auto& record = elementRecord(*level, eleType);
    if (record.empty()) return std::nullopt;
    elementInMatchZoneList.clear();
    for (const auto& object : record) {
        // For a bear the candidates are the ice items on the cells it holds, not the bear itself.
        // A cell whose ice is gone adds nothing, and the zone test is made per cell, so a bear
        // that is only partly in the zone still offers the part inside.
        if (eleType == Ele_BearBottomIce) {
            const auto* bear = dynamic_cast<const ItemBearBottomIce*>(object.get());
            if (!bear) continue;
            for (const CoordinateInt& cell : bear->getHoldPositionList()) {
                if (!level->isMatchZoneColumnRow(cell.column, cell.row, true) ||
                    !level->isMatchValidAtColumnRow(cell.column, cell.row))
                    continue;
                const MatchItem* items = cellItems(*level, cell.column, cell.row);
                if (auto ice = items ? items->getFixedTypeItem(Ele_Ice) : nullptr) elementInMatchZoneList.push_back(ice);
            }
            continue;
        }
        if (!level->isMatchZoneColumnRow(object->Column, object->Row, true) ||
            !level->isMatchValidAtColumnRow(object->Column, object->Row))
            continue;
        const auto* item = dynamic_cast<const ItemBase*>(object.get());
        // A multi-cell item is replaced by its cell objects, so that the fish aims at one definite
        // cell. The zone test above looks at the item's own cell only.
        if (item && item->IsMultiLinkItem) {
            const auto* multi = dynamic_cast<const ItemMultiLink*>(item);
            for (const auto& cellObject : multi ? multi->getAllObject() : std::vector<std::shared_ptr<ItemMultiLink>>{}) {
                if (isItemMultiLinkBeTargetEnable(*cellObject)) elementInMatchZoneList.push_back(cellObject);
            }
            continue;
        }
        elementInMatchZoneList.push_back(object);
    }
    const auto found = rotatingScan(elementInMatchZoneList.size(), [&](std::size_t i) {
        const BlockBase& candidate = *elementInMatchZoneList[i];
        // The gate applies to items alone; candidates of another block type only need a free cell.
        if (candidate.BlockType == Block_Item && !passesElementGate(candidate, eleType)) return false;
        return isFree(candidate.Column, candidate.Row);
    });
    Cell cell;
    if (found) cell = cellOf(*elementInMatchZoneList[*found]);
    // Cleared after the cell has been copied out. Leftover shared pointers would keep objects
    // alive after the board has dropped them.
    elementInMatchZoneList.clear();
    return cell;
}

FishControl::Cell FishControl::findTargetPosWithPiecesType(PiecesType piecesType) {
    std::vector<CoordinateInt> candidates;
    for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn; ++column) {
        for (int32_t row = MatchDataPool::MZ_StartRow; row <= MatchDataPool::MZ_EndRow; ++row) {
            const auto pieces = level->getPiecesWithPos(column, row);
            // Pieces already in a match, gifts and locked pieces are left out here; struck and
            // excluded cells are sorted out later by scanFreeCells.
            if (pieces && pieces->PiecesType == piecesType && pieces->MatchState == MatchState_None &&
                pieces->getEffectType() != PiecesEffect_Gift && !pieces->isBeEffectMatchLocked())
                candidates.emplace_back(column, row);
        }
    }
    return scanFreeCells(candidates);
}

FishControl::Cell FishControl::scanFreeCells(const std::vector<CoordinateInt>& cells) {
    const auto found = rotatingScan(cells.size(), [&](std::size_t i) { return isFree(cells[i].column, cells[i].row); });
    return found ? Cell(cells[*found]) : std::nullopt;
}

// Tries three things in turn: a collection creator in the zone, a covered collectable, and last a
// cell downstream of some collectable. The cells it excludes on the way stay barred for the
// remaining searches of this fish.
FishControl::Cell FishControl::findTargetPosWithMissionCollect() {
    if (level->getElementCountInMatchZone(Ele_CollectionCreator) > 0) {
        if (Cell cell = findTargetPosWithElement(Ele_CollectionCreator)) return cell;
    }
    std::vector<CoordinateInt> collectables;
    std::vector<CoordinateInt> covered;
    for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn; ++column) {
        for (int32_t row = MatchDataPool::MZ_StartRow; row <= MatchDataPool::MZ_EndRow; ++row) {
            const auto pieces = level->getPiecesWithPos(column, row);
            if (!pieces || !pieces->isCollectionTypePieces() || pieces->MatchState != MatchState_None) continue;
            collectables.emplace_back(column, row);
            // A covered collectable is freed by a hit on its cell; an uncovered one must not be hit.
            if (cellHasTopItem(*level, column, row))
                covered.emplace_back(column, row);
            else
                excludeCell(column, row);
        }
    }
    // By now all uncovered collectables found on the board are barred, so a path traced from one
    // of them cannot lead the fish onto another.
    if (Cell cell = scanFreeCells(covered)) return cell;
    Cell cell;
    // Covered collectables take part here too, which matters when their own cells are already
    // struck. The preferred cells of one path are weighed only against the plain cells of that
    // same path: the first collectable with any free cell wins.
    rotatingScan(collectables.size(), [&](std::size_t i) {
        std::vector<CoordinateInt> preferred;
        std::vector<CoordinateInt> plain;
        traceCollectablePath(collectables[i], preferred, plain);
        cell = scanFreeCells(preferred);
        if (!cell) cell = scanFreeCells(plain);
        return cell.has_value();
    });
    return cell;
}

// Follows the flow step by step from the collectable and sorts the cells it passes into the two
// lists; the start cell is not listed. The walk stops at the end of the line, at the edge of the
// zone, after a diagonal slide or when the flow closes a circle.
void FishControl::traceCollectablePath(const CoordinateInt& start, std::vector<CoordinateInt>& preferred,
                                       std::vector<CoordinateInt>& plain) {
    // A flow that runs in a circle ends the trace where it comes back to a cell.
    std::unordered_set<int32_t> visited{MatchDataPool::getEncodeColumnRow(start.column, start.row)};
    CoordinateInt current = start;
    while (true) {
        CoordinateInt next;
        bool slid = false;
        // True on the first step only, because the walk returns as soon as it reaches the end of a
        // line. So a slide is looked for only when the collectable already stands at such an end.
        if (level->isEndPosInMoveLine(current.column, current.row)) {
            const Cell slide = findValidSlatMoveTargetPos(current.column, current.row);
            if (!slide) return;
            next = *slide;
            slid = true;
        } else {
            if (!level->findTargetColumnRow(current.column, current.row, next.column, next.row)) return;
            if (!level->isMatchZoneColumnRow(next.column, next.row, true) ||
                !level->isMatchValidAtColumnRow(next.column, next.row))
                return;
        }
        const MatchItem* items = cellItems(*level, next.column, next.row);
        const auto pieces = level->getPiecesWithPos(next.column, next.row);
        // A cell with neither a piece nor an item worth hitting goes into neither list, but the
        // walk continues past it.
        if ((items && items->isHaveFishFirstMatchTarget()) || (pieces && pieces->isFishFirstMatchTarget()))
            preferred.push_back(next);
        else if (pieces || (items && items->isHaveNeedEffectMatchItem()))
            plain.push_back(next);
        // Checked after the cell has been sorted, so the end cell of the line is still offered as
        // a target.
        if (slid || level->isEndPosInMoveLine(next.column, next.row)) return;
        if (!visited.insert(MatchDataPool::getEncodeColumnRow(next.column, next.row)).second) return;
        current = next;
    }
}

// Finds the diagonal neighbour onto which a piece at the end of its line could slide, given the
// flow at its own cell.
FishControl::Cell FishControl::findValidSlatMoveTargetPos(int32_t column, int32_t row) {
    const CoordinateInt flow = level->getMoveDirection(column, row);
    const auto& diagonals = MatchDefine::FourSlatDirectionList;
    const auto found = rotatingScan(diagonals.size(), [&](std::size_t i) {
        const CoordinateInt& d = diagonals[i];
        const int32_t c = column + d.column;
        const int32_t r = row + d.row;
        if (!level->isMatchZoneColumnRow(c, r, true) || !level->isMatchValidAtColumnRow(c, r)) return false;
        const MatchTile* tile = cellTile(*level, c, r);
        if (!tile) return false;
        const CoordinateInt tileFlow = level->getMoveDirection(c, r);
        // A neighbour whose flow runs exactly against this one is refused, such as (0, -1) beside
        // (0, 1).
        if (tileFlow.column == -flow.column && tileFlow.row == -flow.row) return false;
        // The dot product keeps the diagonals that lead forward along the flow. With a flow of (0,
        // 1), the diagonal (1, 1) gives 1 and passes, while (1, -1) gives -1 and fails. A flow of
        // (0, 0) gives 0 throughout, so no slide is found.
        return d.column * flow.column + d.row * flow.row == 1;
    });
    if (!found) return std::nullopt;
    return CoordinateInt(column + diagonals[*found].column, row + diagonals[*found].row);
}

// Splits the free cells without jam into those that let jam spread and those that stop it, and
// draws from the second group only when the first is empty.
FishControl::Cell FishControl::findTargetPosWithNoneJam() {
    std::vector<CoordinateInt> spreadable;
    std::vector<CoordinateInt> blocked;
    for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn; ++column) {
        for (int32_t row = MatchDataPool::MZ_StartRow; row <= MatchDataPool::MZ_EndRow; ++row) {
            if (!cellTile(*level, column, row) || !isFree(column, row)) continue;
            const MatchItem* items = cellItems(*level, column, row);
            if (items && items->isHaveFixedItem(Ele_Jam)) continue;
            const auto pieces = level->getPiecesWithPos(column, row);
            const bool stopsJam = (items && items->isHaveBreakJamSpread()) || (pieces && pieces->isBreakJamSpread());
            (stopsJam ? blocked : spreadable).emplace_back(column, row);
        }
    }
    const auto& list = spreadable.empty() ? blocked : spreadable;
    if (list.empty()) return std::nullopt;
    // isFree was applied while gathering, so a single draw is enough and no scan is needed. The
    // upper bound is inclusive, hence the minus one: five cells draw from 0 to 4. An empty list
    // must have returned before this.
    return list[static_cast<std::size_t>(MatchDataPool::RandomInt(0, static_cast<int32_t>(list.size()) - 1))];
}

FishControl::Cell FishControl::randomTargetPosWhole() {
    std::vector<CoordinateInt> candidates;
    for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn; ++column) {
        for (int32_t row = MatchDataPool::MZ_StartRow; row <= MatchDataPool::MZ_EndRow; ++row) {
            // Only the exclusion grid is asked here, not isFree, so that struck cells stay in the
            // list as a reserve.
            if (!cellTile(*level, column, row) || isExcluded(column, row)) continue;
            const MatchItem* items = cellItems(*level, column, row);
            if (level->getPiecesWithPos(column, row) || (items && !items->isNotAnyOrderItem()))
                candidates.emplace_back(column, row);
        }
    }
    if (candidates.empty()) return std::nullopt;
    // Index 0 is valid as a starting value, because an empty list has already returned.
    std::size_t lastTried = 0;
    const auto found = rotatingScan(candidates.size(), [&](std::size_t i) {
        lastTried = i;
        return !level->getExistStateAtColumnRow(candidates[i].column, candidates[i].row, ChessBoardState_SingleMatch);
    });
    // Every candidate already struck: the last one tried still takes the fish.
    return candidates[found.value_or(lastTried)];
}

// Last resort: takes the first cell with a tile and without a pieces-order item, whether or not a
// piece stands there.
FishControl::Cell FishControl::forceRandomNotEmptyTargetPos() {
    const int32_t first = MatchDataPool::getEncodeColumnRow(MatchDataPool::MZ_StartColumn, MatchDataPool::MZ_StartRow);
    const int32_t last = MatchDataPool::getEncodeColumnRow(MatchDataPool::MZ_EndColumn, MatchDataPool::MZ_EndRow);
    // An empty zone would give a count of zero or less and break the modulo below.
    if (last < first) return std::nullopt;
    const int32_t count = last - first + 1;
    const int32_t start = MatchDataPool::RandomInt(0, last - first);
    for (int32_t i = 0; i < count; ++i) {
        int32_t column = 0;
        int32_t row = 0;
        // Walks the packed codes once from a random start and wraps round at the end. With first
        // 10, last 19 and start 7 it visits 17, 18, 19 and then 10 to 16.
        MatchDataPool::getDecodeColumnRow(first + (start + i) % count, column, row);
        const MatchItem* items = cellItems(*level, column, row);
        if (cellTile(*level, column, row) && !(items && items->isHavePiecesOrderItem())) return CoordinateInt(column, row);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- marking

void FishControl::strikeTargetPos(int32_t column, int32_t row, float duration) {
    // No cell was found: nothing to mark.
    if (!level->isValidColumnRow(column, row)) return;
    // The mark is a count, not a flag, which is why the loop below must not touch this cell a
    // second time.
    level->increaseStateAtColumnRow(column, row, ChessBoardState_SingleMatch, 1);
    const MatchItem* items = cellItems(*level, column, row);
    const auto target = items ? items->getPiecesOrderItem() : nullptr;
    if (!target) return;
    const MyElement kind = target->ElementType();
    // For these kinds one strike closes the whole item to isFree, so the next fish looks
    // elsewhere. With other multi-cell kinds, such as the jelly cake, only the cell that was hit
    // is marked and further fish can take the rest.
    if (kind != Ele_JellyBomb && kind != Ele_SafeBox && kind != Ele_CollectionCreator && kind != Ele_Bowling) return;
    const auto* multi = dynamic_cast<const ItemMultiLink*>(target.get());
    if (!multi) return;
    TaskControl* tasks = ControlLinks::taskControl();
    for (const auto& cell : multi->getAllObject()) {
        if (cell.get() == target.get()) continue;
        level->increaseStateAtColumnRow(cell->Column, cell->Row, ChessBoardState_SingleMatch, 1);
        // The extra marks are handed to the task control together with the flight time. The struck
        // cell itself gets no such task here.
        if (tasks) tasks->addTaskChangeState(duration, cell->Column, cell->Row, ChessBoardState_SingleMatch, true);
    }
}

}  // namespace MatchThree
