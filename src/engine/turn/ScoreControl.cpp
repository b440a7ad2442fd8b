/*
 * Turns scoring events into points, adding each result to the pool's CurrentScore and to
 * scoreRecordList with the cell where it is shown. An ordinary chain is scored as a whole in
 * normalMatchGetScore, while elements and single pieces hit by an effect are scored one at a time
 * with the multiplier from getBonusOfMatchTyep. Swapped special pairs and leftover steps give
 * fixed points without that multiplier. All these paths end in addScore, so the total and the
 * popup list grow together.
 */
#include "engine/turn/ScoreControl.h"

#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/turn/MatchChain.h"

namespace MatchThree {

namespace {

// Multiplier for hits whose match type is MatchType_SwapEffect. Pairs without a case here keep the
// base score, since the default is 1.0.
float swapEffectBonus(EffectSwapEnum swapType) {
    switch (swapType) {
        case EffectSwap_BombWithLine: return 2.0f;
        case EffectSwap_BombWithBomb: return 2.5f;
        case EffectSwap_ColorWithNormal: return 2.5f;
        case EffectSwap_ColorWithHor:
        case EffectSwap_ColorWithVer:
        case EffectSwap_ColorWithBomb:
        case EffectSwap_ColorWithColor: return 3.0f;
        default: return 1.0f;
    }
}

// Multiplier for a hit that carries no swap pair. A plain piece worth 10 gives 15 under a line or
// fish, 20 under a bomb and 50 under MatchType_ColorWithColor.
float matchTypeBonus(MatchTypeEnum matchType) {
    switch (matchType) {
        case MatchType_Horizontal:
        case MatchType_Vertical:
        case MatchType_Fish:
        case MatchType_FishRound: return 1.5f;
        case MatchType_Bomb: return 2.0f;
        case MatchType_Color: return 2.5f;
        case MatchType_BombWithBomb: return 4.0f;
        case MatchType_ColorWithColor: return 5.0f;
        default: return 1.0f;
    }
}

// The score a removed special gives in place of its base, or 0.
int32_t specialPiecesScore(PiecesEffectType effect) {
    // The line and bomb values equal the extras in normalMatchGetScore. Change both places
    // together if a special is to stay worth the same in a chain and under an effect.
    switch (effect) {
        case PiecesEffect_Vertical:
        case PiecesEffect_Horizontal: return 200;
        case PiecesEffect_Bomb: return 250;
        case PiecesEffect_Color: return 300;
        default: return 0;
    }
}

// Fixed points for the swap itself, apart from what the pieces and elements it hits score later. A
// result of 0 makes swapEffectGetScore leave without a record.
int32_t swapScore(EffectSwapEnum swapType) {
    switch (swapType) {
        case EffectSwap_LineWithLine: return 500;
        case EffectSwap_BombWithLine: return 1000;
        case EffectSwap_BombWithBomb: return 1500;
        case EffectSwap_FishWithLine: return 500;
        case EffectSwap_FishWithBomb: return 1000;
        case EffectSwap_FishWithFish: return 500;
        case EffectSwap_ColorWithNormal: return 300;
        case EffectSwap_ColorWithHor:
        case EffectSwap_ColorWithVer:
        case EffectSwap_ColorWithFish: return 2000;
        case EffectSwap_ColorWithBomb: return 2500;
        case EffectSwap_ColorWithColor: return 5000;
        default: return 0;
    }
}

// The cast drops the fraction instead of rounding: 62.5 becomes 62.
int32_t wholePart(float value) { return static_cast<int32_t>(value); }

}  // namespace

CommonScoreControl::CommonScoreControl(std::shared_ptr<MatchDataPool> _dataPool) : dataPool(std::move(_dataPool)) {}

// The one place in this class that changes the score. The total and the record use the same value,
// so the popups add up to the points gained here, and the total never goes down through this path.
void CommonScoreControl::addScore(int32_t column, int32_t row, int32_t score, ScoreOrderEnum order) {
    if (score <= 0) return;
    dataPool->CurrentScore += score;
    dataPool->scoreRecordList.emplace_back(column, row, score, order);
}

float CommonScoreControl::getBonusOfMatchTyep(const MatchInfoDef& matchInfo) {
    if (matchInfo.matchType == MatchType_SwapEffect) return swapEffectBonus(matchInfo.effectSwapType);
    if (matchInfo.effectSwapType != EffectSwap_None) {
        if (matchInfo.effectSwapType == EffectSwap_LineWithLine) return 3.0f;
        if (matchInfo.effectSwapType == EffectSwap_BombWithLine) return 3.5f;
        return 1.0f;
    }
    if (matchInfo.matchWay == MatchWay_CrossProp) return 1.0f;
    return matchTypeBonus(matchInfo.matchType);
}

// Scores a whole chain as bonus + extra + matchBonus * size, where matchBonus multiplies only the
// size part. Four plain pieces that create a line special, with matchBonus 2, give 20 + 0 + 2 * 30
// = 80.
void CommonScoreControl::normalMatchGetScore(int32_t matchBonus, MatchChain& chain,
                                             const std::vector<std::shared_ptr<ItemBase>>& matchItems) {
    const auto& piecesList = chain.getPiecesList();
    int32_t size = 10 * static_cast<int32_t>(piecesList.size());
    int32_t bonus = 0;
    int32_t extra = 0;
    const auto& combined = chain.CombineEffectPieces;
    if (combined) {
        // The piece that becomes the new special gives up its 10 points, and the flat bonus for
        // the created kind stands in for them.
        size -= 10;
        switch (combined->getEffectType()) {
            case PiecesEffect_Fish:
            case PiecesEffect_Vertical:
            case PiecesEffect_Horizontal: bonus = 20; break;
            case PiecesEffect_Bomb: bonus = 30; break;
            case PiecesEffect_Color: bonus = 60; break;
            default: break;
        }
    }
    for (const auto& pieces : piecesList) {
        // The newly created special is skipped because its 10 points are already gone. Specials
        // that were in the chain before lose their 10 here and bring a flat extra: three pieces,
        // one of them a line, with matchBonus 2 and no new special give 200 + 2 * 20 = 240.
        if (!pieces || pieces == combined || pieces->getEffectType() == PiecesEffect_None) continue;
        size -= 10;
        switch (pieces->getEffectType()) {
            case PiecesEffect_Vertical:
            case PiecesEffect_Horizontal: extra += 200; break;
            case PiecesEffect_Bomb: extra += 250; break;
            case PiecesEffect_Chameleon: extra += 100; break;
            default: break;
        }
    }
    // Ice cake points go into size, so they are multiplied by matchBonus like the plain pieces.
    for (const auto& item : matchItems)
        if (item && item->ItemType == ItemType_IceCake) size += item->MatchBaseScore;
    const CoordinateInt at = chain.getShowScorePos();
    addScore(at.column, at.row, bonus + extra + matchBonus * size, ScoreOrder_Middle);
}

// Points are multiplier * base score * levels removed. A base of 100 hit by a line for two levels
// gives 1.5 * 100 * 2 = 300. A decrease of 0 levels gives 0 and leaves no record.
void CommonScoreControl::itemMatchGetScore(const MatchInfoDef& matchInfo, const std::shared_ptr<ItemBase>& item,
                                           int32_t column, int32_t row, int32_t matchDecreaseLevel) {
    if (!item) return;
    // A lamp still at level 1 or above after the caller's work gives nothing.
    if (item->ItemType == ItemType_Lamp && item->ItemLevel() >= 1) return;
    // Eggs and mailboxes give the same points whatever hit them.
    const bool plainBonus = item->ItemType == ItemType_Egg || item->ItemType == ItemType_MailBox;
    const float multiplier = plainBonus ? 1.0f : getBonusOfMatchTyep(matchInfo);
    const int32_t score = wholePart(multiplier * static_cast<float>(item->MatchBaseScore) * static_cast<float>(matchDecreaseLevel));
    const OrderTypeEnum order = item->OrderType();
    addScore(column, row, score, (order == OrderType_None || order == OrderType_Bottom) ? ScoreOrder_Bottom : ScoreOrder_Top);
}

// Scores one piece removed by an effect. Pieces of a MatchType_Normal hit leave early, which keeps
// them from being counted again beside the chain score of normalMatchGetScore.
void CommonScoreControl::singlePiecesMatchGetScore(const MatchInfoDef& matchInfo,
                                                   const std::shared_ptr<Pieces>& pieces) {
    if (!pieces) return;
    if (matchInfo.matchWay == MatchWay_SwapEffect || matchInfo.matchType == MatchType_Normal) return;
    const float multiplier = getBonusOfMatchTyep(matchInfo);
    int32_t score = 0;
    const PiecesType type = pieces->PiecesType;
    // The first matching kind wins, and a collection piece gets its 10000 without the multiplier.
    // A piece that fits no case stays at 0 and so leaves no record unless it is a special.
    if (type == PiecesType_Liquorice || type == PiecesType_Walnut || type == PiecesType_Shell)
        score = wholePart(100.0f * multiplier);
    else if (pieces->isCollectionTypePieces())
        score = 10000;
    else if (pieces->isEffectNone())
        score = wholePart(10.0f * multiplier);
    else if (pieces->getEffectType() == PiecesEffect_Chameleon)
        score = wholePart(100.0f * multiplier);
    // Runs last because a special's flat value replaces whatever the kind gave, and it is not
    // multiplied.
    if (const int32_t special = specialPiecesScore(pieces->getEffectType()); special > 0) score = special;
    addScore(pieces->Column, pieces->Row, score, ScoreOrder_Middle);
}

void CommonScoreControl::swapEffectGetScore(EffectSwapEnum effectSwapType, const std::shared_ptr<Pieces>& piecesA,
                                            const std::shared_ptr<Pieces>& piecesB) {
    const int32_t score = swapScore(effectSwapType);
    if (score <= 0) return;
    CoordinateInt at = piecesA ? CoordinateInt(piecesA->Column, piecesA->Row) : CoordinateInt(-1, -1);
    if (piecesB) {
        // One popup serves both pieces. It goes to the smaller column, or to the larger row within
        // the same column: cells (4, 2) and (3, 2) give (3, 2), while (4, 2) and (4, 3) give (4,
        // 3).
        if (piecesB->Column < at.column)
            at = CoordinateInt(piecesB->Column, piecesB->Row);
        else if (piecesB->Column == at.column && piecesB->Row > at.row)
            at.row = piecesB->Row;
    }
    addScore(at.column, at.row, score, ScoreOrder_Middle);
}

void CommonScoreControl::clearStepGetScore(int32_t column, int32_t row) { addScore(column, row, 2500, ScoreOrder_Middle); }

}  // namespace MatchThree
