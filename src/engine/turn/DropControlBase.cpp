/*
 * Decides what comes out of the spawners. Level rules become owed counts per kind, and each
 * spawner then yields a queued piece, an owed kind or a random colour. The counts are refreshed
 * once per batch and spent as pieces are made, so all spawners of a batch draw on one shared
 * budget, while gaps and totals are kept on each spawner. initData has to run first, because only
 * the kinds it lists receive an owed count.
 */
#include "engine/turn/DropControlBase.h"

#include <algorithm>

#include "engine/elements/kinds/ItemPiecesCreate.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/foundation/ElementDropControlData.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/GameDirector.h"

namespace MatchThree {

DropControlBase::DropControlBase(std::shared_ptr<MatchDataPool> level) : _level(std::move(level)) {}

// Kinds left out here read as owed 0 later. A kind listed twice does no harm, since
// updateRemainDropNum overwrites its entry.
void DropControlBase::initData() {
    existDropInfoElementList.clear();
    if (_level->CollectMinNum > 0) existDropInfoElementList.push_back(DropElementType_Collect);
    if (_level->ChameleonNum > 0) existDropInfoElementList.push_back(DropElementType_ChameleonPieces);
    for (const auto& [kind, rule] : _level->elementDropControlInfoMap) existDropInfoElementList.push_back(kind);
}

// ---------------------------------------------------------------- owed counts

int32_t DropControlBase::calculateRemainDropNum(DropElementTypeEnum dropType, MyElement elementType) const {
    // The shortfall against the wanted minimum, never negative: a minimum of 5 with 3 on the board
    // owes 2, and with 7 on the board owes 0. Without a rule the minimum is 0, so nothing is owed.
    const auto* rule = _level->elementDropControlInfoMap.get(dropType);
    const int32_t minimum = rule && *rule ? (*rule)->minNumOnChessboard : 0;
    return std::max(minimum - _level->getElementCountInMatchZone(elementType), 0);
}

// Replaces the counts instead of adding to them, so anything left over from the previous batch is
// dropped and worked out again from the board.
void DropControlBase::updateRemainDropNum() {
    auto director = GameDirector::getInstanceIfExists();
    for (const DropElementTypeEnum kind : existDropInfoElementList) {
        int32_t owed = 0;
        switch (kind) {
            case DropElementType_Collect:
                // Collect pieces are owed here only while the board holds no collection creator.
                owed = _level->getElementCount(Ele_CollectionCreator) <= 0 ? _level->NeedCreateCollectNum : 0;
                break;
            case DropElementType_Liquorice:
                // With this control setting on, liquorice stops being owed once
                // HavePiecesObstacleMatched is set.
                owed = MatchConfig::Cof_ObstacleControl == 1 && _level->HavePiecesObstacleMatched
                           ? 0
                           : calculateRemainDropNum(kind, Ele_Liquorice);
                break;
            case DropElementType_ChameleonPieces: owed = _level->NeedCreateChameleonNum; break;
            case DropElementType_Walnut: owed = calculateRemainDropNum(kind, Ele_Waltnut); break;
            case DropElementType_IceBox: owed = calculateRemainDropNum(kind, Ele_IceBox); break;
            case DropElementType_Coin: owed = calculateRemainDropNum(kind, Ele_Coin); break;
            // The large count keeps the owed test from holding boosters back, so a spawner's gap,
            // maximum and level draw limit them instead. Completing all missions turns them off;
            // without a director they stay on.
            case DropElementType_Booster: owed = director && director->checkAllMissionComplete() ? 0 : 99999; break;
            default: break;
        }
        remainDropCreateElementNum.insert_or_assign(kind, owed);
    }
}

int32_t DropControlBase::getRemainDropNum(DropElementTypeEnum dropType) const {
    const int32_t* owed = remainDropCreateElementNum.get(dropType);
    return owed ? *owed : 0;
}

void DropControlBase::decreaseRemainDropNum(DropElementTypeEnum dropType) {
    int32_t* owed = remainDropCreateElementNum.get(dropType);
    // Stops at zero, so a kind dropped without being owed cannot push the count negative.
    if (owed && *owed > 0) --*owed;
}

// ---------------------------------------------------------------- may a spawner drop a kind

namespace {

// The spawner's own limits of the kind, or else the rule's default ones.
const ElementDropExitData* exitDataFor(const ElementDropControlData& rule, int32_t posEncode) {
    // The result points into the rule itself and is valid only as long as the rule is.
    const ElementDropExitData* own = rule.fixedExitData.get(posEncode);
    return own ? own : &rule.defaultExitData;
}

int32_t encodeSpawner(const ItemPiecesCreate& spawner) {
    return MatchDataPool::getEncodeColumnRow(spawner.Column, spawner.Row);
}

}  // namespace

// Only limits set for this very spawner count; the rule's defaults are not consulted. A maximum of
// 0 or less means no limit.
bool DropControlBase::isDropElementHadToMax(const ItemPiecesCreate& itemDrop, DropElementTypeEnum dropType) const {
    const auto* rule = _level->elementDropControlInfoMap.get(dropType);
    if (!rule || !*rule) return false;
    const ElementDropExitData* own = (*rule)->fixedExitData.get(encodeSpawner(itemDrop));
    return own && own->maxCreateNum > 0 && itemDrop.getSumElementDrop(dropType) >= own->maxCreateNum;
}

// A gap of -1 means none has been drawn yet. The drawn value is stored on the spawner, so repeated
// checks compare against the same gap instead of rolling again; createOnePieces puts -1 back after
// a drop.
int32_t DropControlBase::getCreateElementInterval(ItemPiecesCreate& itemDrop, DropElementTypeEnum dropType) const {
    int32_t interval = itemDrop.getIntervalWithElementDrop(dropType);
    if (interval != -1) return interval;
    const auto* rule = _level->elementDropControlInfoMap.get(dropType);
    if (!rule || !*rule) return 0;
    const ElementDropExitData* limits = exitDataFor(**rule, encodeSpawner(itemDrop));
    interval = MatchDataPool::RandomInt(limits->minCreateGap, limits->maxCreateGap);
    itemDrop.setIntervalWithElementDrop(dropType, interval);
    return interval;
}

// createLevel is written even when the result is false, so it may be used only after true. A drawn
// level of 0 or less means the kind does not drop this time.
bool DropControlBase::getCreateElementLevel(int32_t posEncode, DropElementTypeEnum dropType, int32_t& createLevel) const {
    const auto* rule = _level->elementDropControlInfoMap.get(dropType);
    if (!rule || !*rule) return false;
    createLevel = MatchDataPool::randomGetLevelWithConfig(exitDataFor(**rule, posEncode)->levelProbability);
    return createLevel > 0;
}

bool DropControlBase::checkCreateElement(ItemPiecesCreate& itemDrop, DropElementTypeEnum dropType, int32_t& createLevel) {
    // A spawner reserved for this kind skips the owed count, availability, maximum and gap, but
    // must still draw a level.
    if (!itemDrop.checkDropElementOnly(dropType)) {
        if (getRemainDropNum(dropType) <= 0 || !itemDrop.checkDropAvailable(dropType) || isDropElementHadToMax(itemDrop, dropType))
            return false;
        const int32_t interval = getCreateElementInterval(itemDrop, dropType);
        // The gap counts this spawner's drops since the kind last came out. With a gap of 4 and
        // the last one at drop 9, a total of 12 is too early and 13 is enough.
        if (itemDrop.totalDropCount - itemDrop.getTotalDropWhenLastDrop(dropType) < interval) return false;
    }
    return getCreateElementLevel(encodeSpawner(itemDrop), dropType, createLevel);
}

// ---------------------------------------------------------------- new pieces

void DropControlBase::piecesCreateNew(std::vector<std::shared_ptr<ItemPiecesCreate>> piecesCreateList) {
    serveSpawners(piecesCreateList);
}

void DropControlBase::serveSpawners(std::vector<std::shared_ptr<ItemPiecesCreate>>& piecesCreateList) {
    // Done before the loop and not inside it: each piece made lowers the counts, and refreshing in
    // between would undo that shared bookkeeping.
    updateRemainDropNum();
    while (!piecesCreateList.empty()) {
        // A random order varies which spawner gets the last owed piece of a kind.
        const int32_t index = MatchDataPool::RandomInt(0, static_cast<int32_t>(piecesCreateList.size()) - 1);
        const auto spawner = std::move(piecesCreateList[static_cast<std::size_t>(index)]);
        piecesCreateList.erase(piecesCreateList.begin() + index);
        createOnePieces(*spawner);
    }
}

// Picks type, effect and level first, then creates the piece, and books the drop only at the end.
// Leaving early therefore spends no owed count.
void DropControlBase::createOnePieces(ItemPiecesCreate& spawner) {
    recordCreatedDropElement.clear();
    int32_t piecesLevel = 1;
    int32_t iceBoxLevel = 1;
    bool withIceBox = false;
    PiecesType type = PiecesType_None;
    PiecesEffectType effect = PiecesEffect_None;
    const int32_t column = spawner.Column;
    const int32_t row = spawner.Row;

    const int32_t cellCode = MatchDataPool::getEncodeColumnRow(column, row);
    auto* fixedQueue = _level->fixedDropOutDataList.get(cellCode);
    if (fixedQueue && !fixedQueue->empty()) {
        // A colour position the order does not hold drops nothing fixed: the rules choose.
        const auto [position, fixedEffect] = fixedQueue->front();
        // The entry is used up even if its position turns out to be unusable. Its values were
        // copied out, so they survive the erase, but the queue pointer must not be used once the
        // map entry is gone.
        fixedQueue->erase(fixedQueue->begin());
        if (fixedQueue->empty()) _level->fixedDropOutDataList.erase(cellCode);
        // Positions count from 1, so 3 reads index 2. A position of 0 wraps to the largest
        // unsigned value and fails the range test.
        const auto index = static_cast<std::size_t>(position) - 1;
        if (index < _level->NormalPiecesTypeOrder.size()) {
            type = _level->NormalPiecesTypeOrder[index];
            effect = fixedEffect;
        }
    }
    // A fixed piece skips all the rules and records no kind, so it leaves the owed counts as they
    // are.
    if (type == PiecesType_None) {
        int32_t drawn = 0;
        // A collect drop without a collect mission that lacks pieces falls through to a colour.
        bool colourOnly = false;
        if (getRemainDropNum(DropElementType_Collect) > 0 && spawner.checkDropAvailable(DropElementType_Collect)) {
            const MissionTypeEnum mission = _level->randomGetMissionCollectType();
            if (mission != Mission_None) {
                type = MatchDataPool::getPiecesTypeOfCollectMissionType(mission);
                recordCreatedDropElement.push_back(DropElementType_Collect);
            }
            colourOnly = mission == Mission_None;
        }
        if (type == PiecesType_None && !colourOnly) {
            const std::pair<DropElementTypeEnum, PiecesType> obstacles[] = {{DropElementType_Liquorice, PiecesType_Liquorice},
                                                                            {DropElementType_Walnut, PiecesType_Walnut},
                                                                            {DropElementType_Coin, PiecesType_Coin}};
            // The order is the priority: the first kind to pass wins, and its drawn level becomes
            // the piece's level.
            for (const auto& [kind, kindType] : obstacles) {
                if (checkCreateElement(spawner, kind, drawn)) {
                    type = kindType;
                    piecesLevel = drawn;
                    recordCreatedDropElement.push_back(kind);
                    break;
                }
            }
        }
        if (type == PiecesType_None) {
            const int32_t colour = _level->randomGetPiecesType(true);
            // A level that enables no colour has nothing for the spawner to drop.
            if (colour < 0) return;
            type = static_cast<PiecesType>(colour);
            // Chameleon and booster exclude each other because a piece has one effect. For a
            // booster the drawn level is itself the effect's value.
            if (getRemainDropNum(DropElementType_ChameleonPieces) > 0 &&
                spawner.checkDropAvailable(DropElementType_ChameleonPieces)) {
                effect = PiecesEffect_Chameleon;
                recordCreatedDropElement.push_back(DropElementType_ChameleonPieces);
            } else if (checkCreateElement(spawner, DropElementType_Booster, drawn)) {
                effect = static_cast<PiecesEffectType>(drawn);
                recordCreatedDropElement.push_back(DropElementType_Booster);
            }
            // Not tied to the choice above, so an ice box can also enclose a coloured piece that
            // carries an effect.
            if (checkCreateElement(spawner, DropElementType_IceBox, drawn)) {
                withIceBox = true;
                iceBoxLevel = drawn;
                recordCreatedDropElement.push_back(DropElementType_IceBox);
            }
        }
    }

    const auto pieces = _level->createPiecesAtColumnRow(column, row, type, effect, piecesLevel);
    if (!pieces) return;
    const CoordinateInt direction = _level->getMoveDirection(column, row);
    // The start lies one cell back against the move direction. For (4,8) moving by (0,-1) that is
    // the point of (4,9), one tile above. It must be set before the fall starts, since
    // piecesIntoDropping may replace it to line up behind the piece below.
    pieces->CurrentPos = _level->pointForColumnRow(column - direction.column, row - direction.row);
    if (DropVersionCode == 1)
        piecesIntoDropping(pieces, DropType_Vertical, false, true);
    else
        piecesStartingMove(pieces, direction);

    auto director = GameDirector::getInstanceIfExists();
    if (withIceBox) {
        // Reads the piece's position only now, after the start of the fall may have shifted it, so
        // box and piece begin together.
        if (auto iceBox = _level->createElementAtColumnRow(column, row, Ele_IceBox, iceBoxLevel, 0, 0, 0, 0))
            iceBox->CurrentPos = pieces->CurrentPos;
    } else if (director) {
        // A custom mark is tried only on pieces without an ice box.
        if (auto customMark = director->getCustomMarkControl()) customMark->tryAddMarkOnPieces(pieces);
    }

    spawner.increaseCreateEleCount(1);
    for (const DropElementTypeEnum kind : recordCreatedDropElement) {
        // Books each recorded kind: one less owed in this batch, one more for this spawner, and
        // the gap counted afresh from the current total.
        decreaseRemainDropNum(kind);
        spawner.increaseSumElementDrop(kind);
        spawner.setIntervalWithElementDrop(kind, -1);
        spawner.setTotalDropWhenLastDrop(kind, spawner.totalDropCount);
        // The owed count is recomputed from this level total in the next batch, so lowering only
        // the owed count would bring the same piece back.
        if (kind == DropElementType_ChameleonPieces) --_level->NeedCreateChameleonNum;
        if (kind == DropElementType_Collect) {
            --_level->NeedCreateCollectNum;
            _level->collectCurrentList[MatchDataPool::getCollectMissionTypeOfPiecesType(type)] += 1;
        }
    }
}

}  // namespace MatchThree
