/*
 * Turns lists of reward items into moves, the double-fish bonus and special pieces on the board.
 * addProfitItem either applies a list at once or queues it with a countdown that
 * handleProfitItemPutIn works off. Both paths run parseProfitItem first and the two takeEffect
 * methods after it. Moves and bonus travel in local variables, while specials gather in
 * needChangeToEffectPiecesList, which outlives the call.
 */
#include "engine/elements/controls/ProfitItemControl.h"

#include <algorithm>

#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/GameDirector.h"

namespace MatchThree {

void ProfitItemControl::parseProfitItem(const ProfitItemList& profitItemList, bool& existDoubleFish, int32_t& addStepNum) {
    // The two outputs are reset here but the pending specials are not, so several lists can be
    // parsed one after another before anything is placed.
    existDoubleFish = false;
    // Counts come from outside: negative ones add nothing and the total stops at a cap instead of
    // overflowing.
    int64_t steps = 0;
    const auto addLine = [this](int32_t count) {
        // One draw decides for the whole entry: 1 to 50 gives horizontal, 51 to 100 vertical. A
        // count of 3 is three lines of one direction, never a mix.
        const PiecesEffectType line = MatchDataPool::RandomInt(1, 100) > 50 ? PiecesEffect_Vertical : PiecesEffect_Horizontal;
        needChangeToEffectPiecesList.emplace_back(line, count);
    };
    for (const auto& [kind, count] : profitItemList) {
        switch (kind) {
            case ProfitItem_BombAndLine:
                // The count applies to both halves: 2 gives two bombs and two lines.
                needChangeToEffectPiecesList.emplace_back(PiecesEffect_Bomb, count);
                addLine(count);
                break;
            case ProfitItem_Line: addLine(count); break;
            case ProfitItem_Color: needChangeToEffectPiecesList.emplace_back(PiecesEffect_Color, count); break;
            case ProfitItem_Bomb: needChangeToEffectPiecesList.emplace_back(PiecesEffect_Bomb, count); break;
            case ProfitItem_Fish: needChangeToEffectPiecesList.emplace_back(PiecesEffect_Fish, count); break;
            case ProfitItem_DoubleFish: existDoubleFish = true; break;
            case ProfitItem_AddStep1:
            case ProfitItem_AddStep2:
            case ProfitItem_AddStep3:
            case ProfitItem_AddStep4:
            case ProfitItem_AddStep5:
                // The kind's distance from AddStep1 gives the moves per item, so the five values
                // must stay consecutive: AddStep3 with a count of 4 adds 12.
                steps = std::min<int64_t>(steps + int64_t{std::max(count, 0)} * (kind - ProfitItem_AddStep1 + 1), MaxAddedSteps);
                break;
            default: break;
        }
    }
    addStepNum = static_cast<int32_t>(steps);
}

void ProfitItemControl::takeEffectDoubleFishAndAddStep(bool existDoubleFish, int32_t addStepNum) {
    GameDirector* director = GameDirector::getInstanceIfExists();
    // With neither a bonus nor moves to give, no message goes out.
    if (!director || (!existDoubleFish && addStepNum <= 0)) return;
    if (existDoubleFish) director->useDoubleFishProp();
    if (addStepNum > 0) director->increaseStep(addStepNum);
    MsgDispatch::getInstance().postMsg(Msg_ProfitItemTakeEffect,
                                       std::make_shared<MsgProfitItemTakeEffect>(existDoubleFish, addStepNum));
}

void ProfitItemControl::takeEffectPiecesChangeToEffect() {
    GameDirector* director = GameDirector::getInstanceIfExists();
    if (!director || needChangeToEffectPiecesList.empty()) return;
    // The director takes what it places off the pending entries.
    director->randomChangeToEffectPieces(needChangeToEffectPiecesList, {});
}

void ProfitItemControl::addProfitItem(const ProfitItemList& addList, bool takeEffectDirectly, int32_t putInWaitRound) {
    if (!takeEffectDirectly) {
        waitPutInProfitItemList.push_back(ProfitItemRecord{addList, putInWaitRound});
        return;
    }
    bool doubleFish = false;
    int32_t steps = 0;
    // Specials left pending by earlier calls are still in the list, so the placement below tries
    // them together with the new ones.
    parseProfitItem(addList, doubleFish, steps);
    takeEffectDoubleFishAndAddStep(doubleFish, steps);
    takeEffectPiecesChangeToEffect();
}

void ProfitItemControl::handleProfitItemPutIn() {
    bool doubleFish = false;
    int32_t steps = 0;
    for (auto it = waitPutInProfitItemList.begin(); it != waitPutInProfitItemList.end();) {
        // A wait of 2 lets two calls pass and applies on the third; 0 or less applies on the next
        // call.
        if (it->putInRoundRemain > 0) {
            --it->putInRoundRemain;
            ++it;
            continue;
        }
        bool recordDoubleFish = false;
        int32_t recordSteps = 0;
        parseProfitItem(it->profitItemList, recordDoubleFish, recordSteps);
        doubleFish = doubleFish || recordDoubleFish;
        // Both terms are at most MaxAddedSteps, so the sum fits before it is capped.
        steps = std::min(steps + recordSteps, MaxAddedSteps);
        it = waitPutInProfitItemList.erase(it);
    }
    // Applied once after the loop, so all records due together share one cap and one message.
    takeEffectDoubleFishAndAddStep(doubleFish, steps);
    // Runs even when no record was due, which is how leftover specials get another try.
    takeEffectPiecesChangeToEffect();
}

}  // namespace MatchThree
