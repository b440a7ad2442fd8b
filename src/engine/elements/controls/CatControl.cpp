/*
 * Brings hidden cats back onto the board and keeps the nest each one lands in locked until its
 * appearance time has run out. An update first ages the running appearances and then looks at the
 * hidden cats, so an appearance begun in this frame loses no time before the next. bringBack
 * chooses the nest; appearInNest adds the lock together with the list entry, and
 * handleCatAppearComplete takes both away again.
 */
#include "engine/elements/controls/CatControl.h"

#include <algorithm>

#include "engine/elements/kinds/ItemCat.h"
#include "engine/elements/kinds/ItemCatNest.h"
#include "engine/elements/controls/CollectedElement.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/ElementMessages.h"

namespace MatchThree {

namespace {

std::shared_ptr<ItemCatNest> nestAt(MatchDataPool& level, int32_t column, int32_t row) {
    const MatchItem* stack = cellItems(level, column, row);
    return stack ? std::dynamic_pointer_cast<ItemCatNest>(stack->getFixedTypeItem(Ele_CatNest)) : nullptr;
}

}  // namespace

void CatControl::update(float dTime) {
    // Nothing appears and no cat is on the board: the frame has nothing to do.
    if (appearCatInCatNestList.empty() && elementRecord(*level, Ele_Cat).empty()) return;
    handleCatAppearComplete(dTime);
    handleCatAppearAgain(dTime);
}

// A cat still in hiding blocks completion even when its time is over, for instance while its cell
// lies outside the match zone.
bool CatControl::handleComplete() {
    if (!appearCatInCatNestList.empty()) return false;
    const auto cats = recordsOf<ItemCat>(*level, Ele_Cat);
    return std::none_of(cats.begin(), cats.end(), [](const auto& cat) { return cat->getIsHide(); });
}

void CatControl::handleCatAppearComplete(float dTime) {
    // With 0.10 left and frames of 0.04 the time goes to 0.06, 0.02 and -0.02, so the third frame
    // unlocks the nest. The erase hands back the next entry, which is why the loop steps on only
    // in the waiting branch.
    for (auto it = appearCatInCatNestList.begin(); it != appearCatInCatNestList.end();) {
        it->second -= dTime;
        if (it->second > 0.0f) {
            ++it;
            continue;
        }
        it->first->decreaseBeMatchLock();
        it = appearCatInCatNestList.erase(it);
    }
}

void CatControl::getEmptyCatNestRoundFixedCat(int32_t column, int32_t row, std::vector<std::shared_ptr<ItemCatNest>>& list) {
    for (const auto& direction : MatchDefine::FourCoorDirectionList) {
        const int32_t c = column + direction.column;
        const int32_t r = row + direction.row;
        if (!level->isMatchZoneColumnRow(c, r, true) || !level->isMatchValidAtColumnRow(c, r)) continue;
        const MatchItem* stack = cellItems(*level, c, r);
        if (!stack || stack->isHaveFixedItem(Ele_Cat)) continue;
        if (auto nest = nestAt(*level, c, r); nest && nest->ItemLevel() > 0) list.push_back(nest);
    }
}

void CatControl::handleCatAppearAgain(float dTime) {
    for (const auto& cat : recordsOf<ItemCat>(*level, Ele_Cat)) {
        if (!cat->getIsHide()) continue;
        if (cat->getHideRemainTime() > 0.0f) {
            cat->decreaseHideRemainTime(dTime);
            // The frame that uses up the last of the time still stops here; the return is tried in
            // a later update.
            continue;
        }
        if (!level->isMatchZoneColumnRow(cat->Column, cat->Row, true) || !level->isMatchValidAtColumnRow(cat->Column, cat->Row))
            continue;
        bringBack(cat);
    }
}

void CatControl::bringBack(const std::shared_ptr<ItemCat>& cat) {
    searchCatNestList.clear();
    getEmptyCatNestRoundFixedCat(cat->Column, cat->Row, searchCatNestList);
    const auto own = nestAt(*level, cat->Column, cat->Row);
    // The cat's own nest is considered only when no neighbour qualifies. If it is still
    // recovering, nothing happens and the cat tries again in the next update.
    if (searchCatNestList.empty()) {
        if (!own || own->ItemLevel() <= 0) {
            collectElementWhole(*level, cat, false);
        } else if (own->isMatchRecoverStateNone()) {
            cat->cancleHide();
            appearInNest(cat, own);
        }
        return;
    }
    // Neighbours exist, but all may be busy. The scan then gives a negative index and the cat
    // stays hidden rather than falling back to its own nest.
    const int32_t index = rotatingScanOver(searchCatNestList, [this](const auto& nest) {
        return nest->isMatchRecoverStateNone() &&
               !level->getExistStateAtColumnRow(nest->Column, nest->Row, ChessBoardState_SingleMatch);
    });
    if (index >= 0) {
        const auto nest = searchCatNestList[static_cast<std::size_t>(index)];
        cat->cancleHide();
        // The old stack is found through the cat's own cell, so the cat leaves it before it is
        // added at the nest's cell.
        if (MatchItem* stack = cellItems(*level, cat->Column, cat->Row)) stack->removeItem(cat);
        level->addItemAtColumnRow(cat, nest->Column, nest->Row);
        appearInNest(cat, nest);
    }
    searchCatNestList.clear();
}

void CatControl::appearInNest(const std::shared_ptr<ItemCat>& cat, const std::shared_ptr<ItemCatNest>& nest) {
    nest->ExistCat = true;
    nest->increaseBeMatchLock();
    appearCatInCatNestList.emplace_back(nest, MatchConfig::Cof_Time_CatAppear);
    wake();
    MsgDispatch::getInstance().postMsg(Msg_CatAppear, std::make_shared<MsgCatAppear>(cat, nest));
}

}  // namespace MatchThree
