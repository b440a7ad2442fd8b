/*
 * Starts the matching of black candies that reached level 0 and spreads it to their neighbours, in
 * one of two ways. In group mode the whole connected group starts at once; otherwise each started
 * candy leaves a timed entry for its cell, and when that runs out the neighbours start and leave
 * entries of their own. Both ways collect the candies in handleBlackCandyList, which postMatch
 * announces and empties. Candies that have started leave the level's record at the end of update.
 * A separate search lists the pairs of adjacent candies.
 */
#include "engine/elements/controls/BlackCandyControl.h"

#include <algorithm>

#include "engine/elements/kinds/ItemBlackCandy.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

namespace {
// Mode 1 starts connected candies together; with other values the match travels step by step.
bool groupMode() { return MatchConfig::Cof_BlackCandyMatchMode == 1; }

template <typename List, typename T>
bool contains(const List& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

// Empty when the cell has no stack, no such fixed item, or one of a different class.
std::shared_ptr<ItemBlackCandy> BlackCandyControl::blackCandyAt(int32_t column, int32_t row) const {
    const MatchItem* items = cellItems(*level, column, row);
    return items ? std::dynamic_pointer_cast<ItemBlackCandy>(items->getFixedTypeItem(Ele_BlackCandy)) : nullptr;
}

void BlackCandyControl::startMatching(ItemBlackCandy& candy) const {
    candy.MatchState = MatchState_Matching;
    candy.MatchProcessTime = candy.itemMatchProcessTime();
}

void BlackCandyControl::postMatch() {
    MsgDispatch::getInstance().postMsg(Msg_BlackCandyMatch, std::make_shared<MsgBlackCandyMatch>(handleBlackCandyList));
    // The list must be empty before the next match: findAssociatedBlackCandy also reads it as the
    // set of candies already visited, and findRelatedMatchEnableWithRoundFour only appends.
    handleBlackCandyList.clear();
}

void BlackCandyControl::update(float dTime) {
    // No chain step pending and no candy on the board: the frame has nothing to do.
    if (blackCandyRelatedMatchList.empty() && elementRecord(*level, Ele_BlackCandy).empty()) return;
    // The chain goes before the search for new candies, so an entry added further down keeps its
    // full gap until the next update. Candies started here are no longer in state None and are
    // skipped by the loop below.
    if (!groupMode()) checkRelatedMatch(dTime);
    auto* candies = level->getElementList(Ele_BlackCandy);
    if (!candies) return;
    auto& record = *candies;
    for (const auto& block : record) {
        auto candy = std::dynamic_pointer_cast<ItemBlackCandy>(block);
        // Only a candy at level 0 that has not started sets off a match. In group mode this also
        // skips members already started through an earlier candy of the same group.
        if (!candy || candy->ItemLevel() != 0 || candy->MatchState != MatchState_None) continue;
        if (groupMode()) {
            handleBlackCandyList.push_back(candy);
            findAssociatedBlackCandy(candy, handleBlackCandyList);
            for (const auto& member : handleBlackCandyList) startMatching(*member);
        } else {
            startMatching(*candy);
            // The entry keeps the cell and not the candy, so the next step needs only the
            // position.
            blackCandyRelatedMatchList.push_back(
                {MatchDataPool::getEncodeColumnRow(candy->Column, candy->Row), MatchConfig::Cof_MatchTime_ItemBlackCandyGap});
            handleBlackCandyList.push_back(candy);
        }
        postMatch();
    }
    // Erasing waits until the loop is over because the loop walks this same list. It also removes
    // candies started by the chain or as group members.
    std::erase_if(record, [](const auto& candy) { return candy->MatchState != MatchState_None; });
}

// The start candy must already be in the list, or a neighbour's search would add it again. For a
// row A, B, C starting at A, B is added, then C from B; A and B are found listed and the search
// ends. Neighbours join whatever their level.
void BlackCandyControl::findAssociatedBlackCandy(const std::shared_ptr<ItemBlackCandy>& itemBlackCandy,
                                                 std::vector<std::shared_ptr<ItemBlackCandy>>& recordHadFindList) {
    for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList) {
        const int32_t column = itemBlackCandy->Column + direction.column;
        const int32_t row = itemBlackCandy->Row + direction.row;
        if (!level->isValidColumnRow(column, row)) continue;
        auto neighbour = blackCandyAt(column, row);
        if (!neighbour || contains(recordHadFindList, neighbour)) continue;
        recordHadFindList.push_back(neighbour);
        // Depth first: the search goes on from the new candy at once. A group is at most the
        // board's cells deep.
        findAssociatedBlackCandy(neighbour, recordHadFindList);
    }
}

void BlackCandyControl::findRelatedMatchEnableWithRoundFour(int32_t column, int32_t row,
                                                            std::vector<std::shared_ptr<ItemBlackCandy>>& findResultList) {
    for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList) {
        const int32_t neighbourColumn = column + direction.column;
        const int32_t neighbourRow = row + direction.row;
        // The chain stays inside the match zone and takes only candies with no match under way,
        // whereas the group search asks just for a valid cell. The level is not tested here
        // either, so a neighbour above 0 joins too.
        if (!level->isMatchZoneColumnRow(neighbourColumn, neighbourRow, true)) continue;
        auto candy = blackCandyAt(neighbourColumn, neighbourRow);
        if (candy && candy->isMatchStateNone()) findResultList.push_back(candy);
    }
}

void BlackCandyControl::checkRelatedMatch(float dTime) {
    for (std::size_t i = 0; i < blackCandyRelatedMatchList.size();) {
        auto& entry = blackCandyRelatedMatchList[i];
        // An entry fires in the update after its time runs out: with 0.1 left and a dTime of 0.2
        // it drops to -0.1 now and spreads next time.
        if (entry.remainTime > 0.0f) {
            entry.remainTime -= dTime;
            ++i;
            continue;
        }
        int32_t column = 0;
        int32_t row = 0;
        // The cell is decoded before the erase, which ends the validity of entry. The index then
        // stays put, as the following entry has moved into its place.
        MatchDataPool::getDecodeColumnRow(entry.encodedCell, column, row);
        blackCandyRelatedMatchList.erase(blackCandyRelatedMatchList.begin() + static_cast<std::ptrdiff_t>(i));
        findRelatedMatchEnableWithRoundFour(column, row, handleBlackCandyList);
        if (handleBlackCandyList.empty()) continue;
        for (const auto& candy : handleBlackCandyList) {
            // Starting the candies at once keeps a later entry in this pass from taking a
            // neighbour that both cells share.
            startMatching(*candy);
            tempRecordPosList.push_back(MatchDataPool::getEncodeColumnRow(candy->Column, candy->Row));
        }
        postMatch();
    }
    // New entries are added only after the loop, so they are neither counted down nor fired in the
    // pass that made them, and the match advances one ring of neighbours per gap.
    for (int32_t cell : tempRecordPosList) {
        blackCandyRelatedMatchList.push_back({cell, MatchConfig::Cof_MatchTime_ItemBlackCandyGap});
        wake();
    }
    tempRecordPosList.clear();
}

void BlackCandyControl::findTwinBlackCandy(const std::shared_ptr<ItemBlackCandy>& itemBlackCandy,
                                           TwinList& recordTwinList) const {
    for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList)
        tryFind(itemBlackCandy, itemBlackCandy->Column + direction.column, itemBlackCandy->Row + direction.row,
                recordTwinList);
}

void BlackCandyControl::tryFind(const std::shared_ptr<ItemBlackCandy>& itemBlackCandy, int32_t column, int32_t row,
                                TwinList& recordTwinList) const {
    if (!level->isValidColumnRow(column, row)) return;
    auto neighbour = blackCandyAt(column, row);
    if (!neighbour) return;
    // A pair is the same in either order, so A-B also covers B-A. This is what ends the recursion:
    // it goes on only after adding a new pair, and the board has a limited number of them.
    const bool listed = std::any_of(recordTwinList.begin(), recordTwinList.end(), [&](const auto& pair) {
        return (pair.first == itemBlackCandy && pair.second == neighbour) ||
               (pair.first == neighbour && pair.second == itemBlackCandy);
    });
    if (listed) return;
    recordTwinList.emplace_back(itemBlackCandy, neighbour);
    findTwinBlackCandy(neighbour, recordTwinList);
}

// All starts share one list, so a connected group is not listed twice. A row A, B, C gives A-B and
// B-C, and starting again from B or C adds nothing; a candy without a neighbour appears in no
// pair.
BlackCandyControl::TwinList BlackCandyControl::getTwinBlackCandyList() const {
    TwinList twins;
    for (const auto& block : elementRecord(*level, Ele_BlackCandy)) {
        if (auto candy = std::dynamic_pointer_cast<ItemBlackCandy>(block)) findTwinBlackCandy(candy, twins);
    }
    return twins;
}

}  // namespace MatchThree
