// The match control's hit entries (which layer of a cell takes a hit, element levels, a piece's
// match, jam) and the start of the single specials.
//
// A start routine hands its effect to the effect timeline, which builds the record, takes the
// holds and locks the record gives back, and announces the effect.

#include <algorithm>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemCat.h"
#include "engine/elements/kinds/ItemCatNest.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemJam.h"
#include "engine/elements/kinds/ItemMagicStone.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/FishControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchEffectTimeline.h"
#include "engine/turn/MissionControl.h"
#include "engine/turn/ScoreControl.h"

namespace MatchThree {

namespace {

using PiecesPtr = MatchControl::PiecesPtr;
using ItemPtr = MatchControl::ItemPtr;

// Says only that no match has started. An obstacle that has just lost a level still counts as
// idle, so callers that must not hit it again have to ask isRecovering as well.
bool isIdle(const BlockBase& block) { return block.isMatchStateNone(); }
bool isRecovering(const BlockBase& block) { return !block.isMatchRecoverStateNone(); }

// Kinds whose bottom element a hit on the piece never reaches.
bool shieldsBottom(PiecesType type) {
    return type == PiecesType_Liquorice || type == PiecesType_Walnut || type == PiecesType_Shell || type == PiecesType_Coin;
}

// Kinds and specials whose hit gives no effect-neighbour record.
bool givesNoRoundRecord(const Pieces& pieces) {
    // Adds balloons to the kinds that shield their bottom element, and then rules out fish and
    // bomb specials whatever their kind.
    const PiecesType type = pieces.PiecesType;
    if (type == PiecesType_Liquorice || type == PiecesType_Walnut || type == PiecesType_Balloon ||
        type == PiecesType_Shell || type == PiecesType_Coin)
        return true;
    return pieces.getEffectType() == PiecesEffect_Fish || pieces.getEffectType() == PiecesEffect_Bomb;
}

// The listed match types count however the match came about. Any other type counts only when the
// hammer prop caused it, which is told by matchWay and not by matchType.
bool isEffectRoundCause(const MatchInfoDef& info) {
    switch (info.matchType) {
        case MatchType_Horizontal:
        case MatchType_Vertical:
        case MatchType_Fish:
        case MatchType_FishRound:
        case MatchType_Bomb:
        case MatchType_Color:
        case MatchType_BombWithBomb:
        case MatchType_Balloon:
        case MatchType_MagicStone:
        case MatchType_MagicBox: return true;
        default: return info.matchWay == MatchWay_HammerProp;
    }
}

// Multi-cell kinds whose hit is credited to their main part.
bool creditsReality(MyElement type) {
    // For these kinds itemIntoMatchStart lowers the level of the part that was hit, then swaps
    // that part for its RealityObject before scoring, missions and the hit message.
    return type == Ele_FruitDish || type == Ele_JellyBomb || type == Ele_SafeBox || type == Ele_Potion ||
           type == Ele_CollectionCreator || type == Ele_Bowling;
}

bool hasJam(const MatchDataPool& level, int32_t column, int32_t row) {
    const auto& cell = level._items(column, row);
    return cell && cell->isHaveFixedItem(Ele_Jam);
}

}  // namespace

// ---------------------------------------------------------------- hit on a piece's cell

ItemPtr MatchControl::tryMakePiecesMatch(const PiecesPtr& pieces, const InfoPtr& matchInfo) {
    // Returns the element that was offered the hit, not the piece: the bottom element if it was
    // reached, else a shielding top element, else null. Null therefore does not mean that nothing
    // was hit, since the piece alone may have taken it.
    if (!pieces) return nullptr;
    const MatchInfoDef& info = *matchInfo;
    // An obstacle that is recovering turns away further hits, so two blasts in the same recovery
    // cost it one level and not two. The drill is let through.
    if (isRecovering(*pieces) && info.matchType != MatchType_Drill) return nullptr;
    if (!isIdle(*pieces)) return nullptr;
    // A piece under the effect lock still takes normal matches and auto matches; other hits stop
    // here, before the top element is looked at.
    if (pieces->isBeEffectMatchLocked() && info.matchType != MatchType_Normal && info.matchWay != MatchWay_Auto)
        return nullptr;

    const int32_t column = pieces->Column;
    const int32_t row = pieces->Row;
    ItemPtr result;
    const auto cell = level->_items(column, row);
    const ItemPtr top = cell ? cell->getTopOrderItem() : nullptr;
    // Read before the hit, because itemIntoMatchStart may change the state of the top element. An
    // element that was idle when the hit came shields the piece even if this hit finishes it; one
    // already matching no longer shields. A locked or recovering top element turns the hit away
    // itself but still shields.
    const bool topShields = top && isIdle(*top);
    if (topShields) {
        itemIntoMatchStart(top, matchInfo);
        result = top;
    }
    // An auto match goes through a shielding top element, so in one call it can hit the top
    // element, the piece and the bottom element.
    if (!topShields || info.matchWay == MatchWay_Auto) {
        // A piece that is being combined is not started here, but the bottom element under it
        // still takes the hit.
        if (!pieces->BeInCombining) {
            piecesIntoMatchStart(pieces, matchInfo);
            if (pieces->PiecesType == PiecesType_Liquorice && info.matchType == MatchType_NormalRound && isFirstNormalMatch &&
                MatchConfig::Cof_ObstacleControl == 1)
                level->HavePiecesObstacleMatched = true;
        }
        if (!shieldsBottom(pieces->PiecesType) && cell) {
            const ItemPtr bottom = cell->getBottomOrderItem();
            if (bottom && isIdle(*bottom)) {
                itemIntoMatchStart(bottom, matchInfo);
                // Replaces a top element stored earlier, so an auto match that reaches both
                // reports the bottom one.
                result = bottom;
            }
        }
        // A balloon hit by anything but a normal match bursts with no delay. For normal matches
        // processBalloonBombInMatchChains starts the burst on the target balloon of the chain,
        // with its own delay, so starting one here too would double it.
        if (pieces->PiecesType == PiecesType_Balloon && info.matchType != MatchType_Normal)
            createBalloonBombMatch(pieces, 0.0f);
    }
    // Recorded even when the top element took the hit and the piece was left alone. The position
    // was read before the hit.
    if (!givesNoRoundRecord(*pieces) && isEffectRoundCause(info))
        effectRoundRecordList.emplace_back(column, row, info.matchType, pieces->PiecesType);
    return result;
}

// Ends in one of three ways: a gift is over at once and is listed for later handling, an obstacle
// with levels left loses one and recovers, and any other piece starts matching. Score, missions
// and messages below then depend on which of these happened.
void MatchControl::piecesIntoMatchStart(const PiecesPtr& pieces, const InfoPtr& matchInfo) {
    const MatchInfoDef& info = *matchInfo;
    if (!isIdle(*pieces) || (isRecovering(*pieces) && info.matchType != MatchType_Drill)) return;
    // A gift skips the matching phase: it goes straight to MatchOver and gets no process time.
    if (pieces->getEffectType() == PiecesEffect_Gift) {
        writePiecesFields(*pieces, [&] { pieces->MatchState = MatchState_MatchOver; });
        level->giftPiecesMatchNoneHandleList.push_back(pieces);
    } else if (pieces->isObstaclePieces() && pieces->ItemLevel() > 1 && info.matchType != MatchType_Drill) {
        // A walnut at level 3 drops to 2 here and keeps its idle MatchState; only the recover
        // state and its time hold off the next hit. At level 1, or under a drill at any level, the
        // branch below takes the whole piece.
        pieces->changePiecesLevel(pieces->ItemLevel() - 1);
        pieces->MatchRecoverState = MatchRecover_Ing;
        pieces->MatchRecoverTime = MatchConfig::Cof_MatchRecoverTime_Walnut;
    } else {
        pieces->ItemLevel(0);
        writePiecesFields(*pieces, [&] { pieces->MatchState = MatchState_Matching; });
        pieces->MatchProcessTime = pieces->piecesMatchNeedTime();
        // A swap effect replaces the piece's own match time with a fixed one, and colour swapped
        // with colour has a time of its own.
        if (info.matchWay == MatchWay_SwapEffect) {
            pieces->MatchProcessTime = info.effectSwapType == EffectSwap_ColorWithColor ? MatchConfig::Cof_ColorWithColorMatchTime
                                                                                       : MatchConfig::Cof_PiecesMatchNeedTime;
        }
        // A special hit this way is only queued; handleEffectPiecesMatchRecord fires it when it
        // next runs. Pieces matched by a swap effect are not queued.
        if (pieces->couldSwapMatchDirectly() && info.matchWay != MatchWay_SwapEffect) effectPiecesMatchRecordList.push_back(pieces);
    }
    // Called after the branches above, so it sees the state and times they have written.
    noteTimedPieces(*pieces);
    auto director = GameDirector::getInstanceIfExists();
    // Score is asked for in all three outcomes, also when an obstacle merely lost a level.
    if (director) director->getScoreControl()->singlePiecesMatchGetScore(info, pieces);
    if (info.matchType != MatchType_Normal) {
        // An obstacle with levels left is still idle here, so it is not counted as collected until
        // the hit that takes its last level. Gifts and matching pieces are no longer idle and
        // count at once.
        if (!isIdle(*pieces) && director) {
            director->getMissionControl()->completeNormalPiecesCollectMission(pieces, nullptr, info.matchWay);
            director->completeMatchCollectPieces(pieces);
            if (auto customMark = director->getCustomMarkControl())
                customMark->tryCollectMarkWithFixedPieces(pieces, CustomMarkCollect_SingleMatch);
        }
        if (info.matchWay != MatchWay_SwapEffect && pieces->getEffectType() != PiecesEffect_Color)
            MsgDispatch::getInstance().postMsg(Msg_PiecesMatch, std::make_shared<MsgPiecesMatch>(pieces, info.matchType, info.matchWay));
    }
    // Tag 1 marks a piece that waits in _autoMatchList. Once it has been hit it leaves the list,
    // and the tag is cleared together with the entry so that the two stay in step.
    if (pieces->Tag == 1) {
        const auto queued = std::find(_autoMatchList.begin(), _autoMatchList.end(), pieces);
        if (queued != _autoMatchList.end()) {
            pieces->Tag = 0;
            _autoMatchList.erase(queued);
        }
    }
}

// ---------------------------------------------------------------- hit on an element

void MatchControl::itemIntoMatchStart(ItemPtr item, const InfoPtr& matchInfo) {
    // The item is taken by value because it may be pointed at the main part of a multi-cell
    // element further down; the caller's pointer stays on the part that was hit.
    const MatchInfoDef& info = *matchInfo;
    if (!item || !isIdle(*item) || (isRecovering(*item) && info.matchType != MatchType_Drill)) return;
    if (item->ItemLevel() <= 0 || item->isBeMatchLocked()) return;
    // A step-to-effect or drill hit, or an auto match on a top element, asks for 999 levels at
    // once; other hits ask for one.
    const bool takesAll = info.matchType == MatchType_StepToEffect || info.matchType == MatchType_Drill ||
                          (info.matchWay == MatchWay_Auto && item->OrderType() == OrderType_Top);
    const int32_t levelBefore = item->ItemLevel();
    // When the element refuses the hit, nothing after this runs: no score, no mission progress, no
    // message and no level flags.
    if (!item->itemMatchDecreaseLevel(takesAll ? 999 : 1, matchInfo)) return;
    // Measured from the level itself and not from the amount asked for. An element that goes from
    // 3 to 0 under a request for 999 has lost 3, and that is what score and missions get.
    const int32_t lost = levelBefore - item->ItemLevel();
    // The cell that was hit, also when the main part of a multi-cell element answers for it.
    const int32_t column = item->Column;
    const int32_t row = item->Row;
    // The lost levels were measured on the part that was hit. From here on item may be the main
    // part, so the kind checks, the message and the record removal below work on that.
    if (creditsReality(item->ElementType())) {
        const auto part = std::dynamic_pointer_cast<ItemMultiLink>(item);
        if (part && !part->isReality()) item = part->RealityObject;
    }
    if (item->ElementType() == Ele_CatNest) {
        const auto nest = std::dynamic_pointer_cast<ItemCatNest>(item);
        if (nest && nest->ExistCat) {
            // Cleared on the first hit that lands, so later hits on the nest do not send the cat
            // into hiding again.
            nest->ExistCat = false;
            const auto& cell = level->_items(nest->Column, nest->Row);
            if (const auto cat = cell ? std::dynamic_pointer_cast<ItemCat>(cell->getFixedTypeItem(Ele_Cat)) : nullptr)
                cat->intoHide();
        }
    }
    // A bowling hit that took no level gives neither score nor mission progress, yet the message
    // below still goes out. Other kinds report even with a loss of 0.
    if (!(lost == 0 && item->ElementType() == Ele_Bowling)) {
        if (auto director = GameDirector::getInstanceIfExists()) {
            // An ice cake hit by a normal match gets no score from this place, but its mission
            // progress is still counted.
            if (!(item->ItemType == ItemType_IceCake && info.matchType == MatchType_Normal))
                director->getScoreControl()->itemMatchGetScore(info, item, column, row, lost);
            director->getMissionControl()->completeItemMatchMission(item, column, row, lost);
        }
    }
    // One cached message object serves all element hits. It is reset right after posting, so a
    // handler must take what it needs during postMsg and not keep the pointer.
    auto& msg = ObjectCache::INS()._MsgItemMatch;
    msg->matchItem = item;
    msg->matchType = info.matchType;
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, msg);
    msg->Reset();
    // Done after the message, so handlers run while the element is still on record. An element
    // with levels left, or not in the matching state, keeps its record.
    if (item->ItemLevel() == 0 && item->MatchState == MatchState_Matching) level->removeElementRecord(item);
    // The flags are raised by any hit that landed, not only by one that destroyed the element.
    // Both marshmallow kinds share one flag.
    switch (item->ItemType) {
        case ItemType_Chocolate: level->HadChocolateMatched = true; break;
        case ItemType_WhiteChoc: level->HadWhiteChocMatched = true; break;
        case ItemType_Marshmallow_Lump:
        case ItemType_Marshmallow_Net: level->HadMarshmallowMatched = true; break;
        case ItemType_MagicStone: checkMagicStoneShowMagic(std::dynamic_pointer_cast<ItemMagicStone>(item)); break;
        default: break;
    }
}

// ---------------------------------------------------------------- blast on one cell

std::shared_ptr<BlockBase> MatchControl::fixedPosHappenEffectMatch(const InfoPtr& matchInfo, int32_t column, int32_t row,
                                                                   bool ignoreDrop) {
    // Only one layer answers the blast, tried in the order top element, piece-layer element,
    // piece, bottom element. The return value is what was found there, even if it refused the hit;
    // null means an invalid or empty cell.
    if (!level->isMatchZoneColumnRow(column, row, true) || !level->isMatchValidAtColumnRow(column, row)) return nullptr;
    setCBMatchTag(column, row, CBMatchTag_HadEffectMatch);
    // Comes before the hit, while whatever blocks jam is still in the cell. It may change
    // attackJam in the shared matchInfo, and a caller that passes the same object on carries that
    // to its next cell.
    handleEffectMatchCreateJam(column, row, *matchInfo, false);
    const auto cell = level->_items(column, row);
    const auto hitElement = [&](const ItemPtr& item) -> std::shared_ptr<BlockBase> {
        if (item->itemNeedEffectMatch()) itemIntoMatchStart(item, matchInfo);
        return item;
    };
    if (cell && cell->getTopOrderItem()) return hitElement(cell->getTopOrderItem());
    if (cell && cell->getPiecesOrderItem()) return hitElement(cell->getPiecesOrderItem());
    const auto pieces = level->getPiecesWithPos(column, row);
    // A piece still dropping is passed over unless ignoreDrop is set, and the blast then goes on
    // to the bottom element.
    if (pieces && (pieces->isDropStateNone() || ignoreDrop)) {
        if (pieces->couldMatchByEffect()) tryMakePiecesMatch(pieces, matchInfo);
        return pieces;
    }
    // Reached only when no piece took the blast. With a piece present, tryMakePiecesMatch decides
    // whether the bottom element is hit too.
    if (cell && cell->getBottomOrderItem()) return hitElement(cell->getBottomOrderItem());
    return nullptr;
}

void MatchControl::piecesIntoMatchOfSwapEffect(const PiecesPtr& pieces, MatchTypeEnum matchType,
                                               EffectSwapEnum effectSwapType) {
    // The swap-effect way gives the piece its fixed match time, keeps it out of the special queue
    // and suppresses its Msg_PiecesMatch.
    tryMakePiecesMatch(pieces, std::make_shared<MatchInfoDef>(matchType, MatchWay_SwapEffect, effectSwapType));
}

std::shared_ptr<ItemFly> MatchControl::tryMatchFlyAtColumnRow(int32_t column, int32_t row, const InfoPtr& matchInfo) {
    if (!level->isValidColumnRow(column, row)) return nullptr;
    const auto& cell = level->_items(column, row);
    auto fly = cell ? std::dynamic_pointer_cast<ItemFly>(cell->getFixedTypeItem(Ele_Fly)) : nullptr;
    // The fly is returned whether or not it accepted the hit, so a non-null result only says that
    // one is there.
    if (fly) itemIntoMatchStart(fly, matchInfo);
    return fly;
}

// ---------------------------------------------------------------- jam

void MatchControl::handleEffectMatchCreateJam(int32_t column, int32_t row, MatchInfoDef& matchInfo,
                                              bool ignoreObstaclePieces) {
    if (!level->isMatchZoneColumnRow(column, row, true) || level->isUnderCurtain(column, row)) return;
    // attackJam is the jam a blast carries from cell to cell. Take a horizontal blast without jam
    // over columns 3 to 6, with jam in 4 and a blocker in 6, all using one matchInfo: 3 changes
    // nothing, 4 sets attackJam, 5 gets new jam, and 6 clears attackJam again.
    const bool jamHere = hasJam(*level, column, row);
    if (!matchInfo.attackJam && !jamHere) return;
    // A drill is not stopped by blockers: it can pick jam up or lay it in cells where other blasts
    // return here.
    if (matchInfo.matchType != MatchType_Drill) {
        const auto pieces = level->getPiecesWithPos(column, row);
        const auto& cell = level->_items(column, row);
        const bool piecesStops = !ignoreObstaclePieces && pieces && pieces->isBreakJamSpread();
        if (piecesStops || (cell && cell->isHaveBreakJamSpread())) {
            // Only line blasts lose their jam at a blocker. Other types skip the blocked cell and
            // keep it for the next one.
            if (matchInfo.attackJam &&
                (matchInfo.matchType == MatchType_Horizontal || matchInfo.matchType == MatchType_Vertical))
                matchInfo.attackJam = false;
            return;
        }
    }
    if (matchInfo.attackJam && level->_tiles(column, row) && !jamHere) {
        // The check is switched off because the tests above have already been made, and because
        // couldCreateJamAtColumnRow would refuse the blocked cells that a drill may cover.
        tryCreateJamAtColumnRow(column, row, false);
    } else if (!matchInfo.attackJam && jamHere) {
        // Only lines and the drill pick up jam on their way. Other types, such as a bomb, spread
        // it only if attackJam was set beforehand.
        const MatchTypeEnum type = matchInfo.matchType;
        if (type == MatchType_Horizontal || type == MatchType_Vertical || type == MatchType_Drill) matchInfo.attackJam = true;
    }
}

bool MatchControl::couldCreateJamAtColumnRow(int32_t column, int32_t row) const {
    if (!level->isMatchZoneColumnRow(column, row, true) || level->isUnderCurtain(column, row)) return false;
    const auto pieces = level->getPiecesWithPos(column, row);
    if (pieces && pieces->isBreakJamSpread()) return false;
    if (!level->_tiles(column, row)) return false;
    const auto& cell = level->_items(column, row);
    return cell && !cell->isHaveFixedItem(Ele_Jam) && !cell->isHaveBreakJamSpread();
}

std::shared_ptr<ItemBase> MatchControl::createJamAtColumnRow(int32_t column, int32_t row) {
    auto jam = level->createElementAtColumnRow(column, row, Ele_Jam, 1, 0, 0, 0, 0);
    if (jam) {
        // Mission progress is counted here for every successful creation, while the message is
        // left to the callers so that a batch can be announced once.
        if (auto director = GameDirector::getInstanceIfExists())
            director->getMissionControl()->completeFixedTypeMission(Mission_Jam, column, row);
    }
    return jam;
}

void MatchControl::tryCreateJamAtColumnRow(int32_t column, int32_t row, bool checkCondition) {
    if (checkCondition && !couldCreateJamAtColumnRow(column, row)) return;
    if (auto jam = std::dynamic_pointer_cast<ItemJam>(createJamAtColumnRow(column, row)))
        MsgDispatch::getInstance().postMsg(Msg_CreateJam, std::make_shared<MsgCreateJam>(jam));
}

void MatchControl::tryCreateJamWithPos(const std::vector<CoordinateInt>& checkPosList) {
    std::vector<std::shared_ptr<ItemJam>> created;
    for (const auto& pos : checkPosList) {
        // Each cell is checked just before its own creation, so the check sees the jam already
        // laid for earlier positions in the list.
        if (!couldCreateJamAtColumnRow(pos.column, pos.row)) continue;
        if (auto jam = std::dynamic_pointer_cast<ItemJam>(createJamAtColumnRow(pos.column, pos.row))) created.push_back(jam);
    }
    // The whole batch goes out as one message, and none is sent when no cell took jam.
    if (!created.empty()) MsgDispatch::getInstance().postMsg(Msg_CreateJam, std::make_shared<MsgCreateJam>(created));
}

// ---------------------------------------------------------------- single specials

bool MatchControl::isPiecesCouldAimedByColorEffect(const PiecesPtr& pieces) const {
    // Used both to count colours and to list targets, so the colour chosen and the pieces hit
    // follow the same rule. Change it for one and the other changes too.
    if (!pieces || !isIdle(*pieces) || pieces->BeInSwapping || pieces->BeInCombining || pieces->isBeEffectMatchLocked())
        return false;
    if (level->isUnderCurtain(pieces->Column, pieces->Row) || !pieces->isCouldNormalMatchType()) return false;
    const auto& cell = level->_items(pieces->Column, pieces->Row);
    return !(cell && cell->isHaveOverCoverPieces());
}

void MatchControl::handleEffectPiecesMatchRecord() {
    // Asked every frame; most frames have no special to fire.
    if (effectPiecesMatchRecordList.empty()) return;
    // The count is fixed before the loop, so specials queued while others fire wait for the next
    // call. With two queued and a third added during the loop, two fire, the first two entries are
    // erased and the third stays.
    const std::size_t count = effectPiecesMatchRecordList.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, not referenced: the list may grow and move its storage while an effect starts.
        const PiecesPtr pieces = effectPiecesMatchRecordList[i];
        switch (pieces->getEffectType()) {
            case PiecesEffect_Fish:
                effectFishPiecesMatch(pieces->PiecesType, pieces->Column, pieces->Row, pieces->ObjUUID());
                break;
            case PiecesEffect_Vertical:
                effectVerticalPiecesMatch(pieces->Column, pieces->Row, EffectSwap_None, MatchWay_None);
                break;
            case PiecesEffect_Horizontal:
                effectHorizontalPiecesMatch(pieces->Column, pieces->Row, EffectSwap_None, MatchWay_None);
                break;
            case PiecesEffect_Bomb: effectBombPiecesMatch(pieces->Column, pieces->Row); break;
            case PiecesEffect_Color: {
                // Mark the colour as aimed so that a second colour bomb picks another one.
                const PiecesType aim = getColorAimPiecesType(false, false);
                if (aim != PiecesType_None) level->normalPiecesTypeColorAim.insert_or_assign(aim, true);
                // The effect is started even when no colour could be aimed at; aim is then
                // PiecesType_None and nothing has been marked.
                effectColorPiecesMatch(pieces, aim);
                break;
            }
            default: break;
        }
    }
    effectPiecesMatchRecordList.erase(effectPiecesMatchRecordList.begin(),
                                      effectPiecesMatchRecordList.begin() + static_cast<std::ptrdiff_t>(count));
}

void MatchControl::effectFishPiecesMatch(PiecesType piecesType, int32_t column, int32_t row, uint64_t piecesID) {
    MatchEffectTimeline(*this).effectFishPiecesMatch(piecesType, column, row, piecesID);
}

void MatchControl::effectVerticalPiecesMatch(int32_t column, int32_t row, EffectSwapEnum effectSwapType,
                                             MatchWayEnum matchWay) {
    MatchEffectTimeline(*this).effectVerticalPiecesMatch(column, row, effectSwapType, matchWay);
}

void MatchControl::effectHorizontalPiecesMatch(int32_t column, int32_t row, EffectSwapEnum effectSwapType,
                                               MatchWayEnum matchWay) {
    MatchEffectTimeline(*this).effectHorizontalPiecesMatch(column, row, effectSwapType, matchWay);
}

std::vector<CoordinateInt> MatchControl::getBombMatchList(int32_t column, int32_t row) const {
    std::vector<CoordinateInt> cells;
    // Any handle type other than 1 gives an empty list.
    if (MatchConfig::Cof_BombMatchHandleType != 1) return cells;
    const auto& range = MatchConfig::Cof_Match_Bomb_Range;
    // Pairs of (column offset, row offset); a trailing odd value is not a pair.
    for (std::size_t i = 0; i + 1 < range.size(); i += 2) {
        // With the range {-1, 0, 0, 1} and a bomb at column 4, row 5, the cells are (3, 5) and (4,
        // 6). Cells outside the match zone, under a curtain or without a tile are dropped.
        const int32_t c = column + range[i];
        const int32_t r = row + range[i + 1];
        if (level->isMatchZoneColumnRow(c, r, true) && !level->isUnderCurtain(c, r) && level->_tiles(c, r)) cells.emplace_back(c, r);
    }
    return cells;
}

void MatchControl::effectBombPiecesMatch(int32_t column, int32_t row) { MatchEffectTimeline(*this).effectBombPiecesMatch(column, row); }

PiecesType MatchControl::getColorAimPiecesType(bool excludeMission, bool onlyBaseColorType) {
    // The counts are kept in a member and start again from 0 on each call, so nothing carries over
    // from the last choice.
    for (const PiecesType type : level->NormalPiecesTypeOrder) colorAimPiecesCount.insert_or_assign(type, 0);
    for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c) {
        for (int32_t r = MatchDataPool::MZ_StartRow; r <= MatchDataPool::MZ_EndRow; ++r) {
            const auto pieces = level->getPiecesWithPos(c, r);
            if (!isPiecesCouldAimedByColorEffect(pieces)) continue;
            const bool* aimed = level->normalPiecesTypeColorAim.get(pieces->PiecesType);
            // A colour already marked as aimed keeps the count 0 and so cannot win below.
            if (aimed && *aimed) continue;
            if (int32_t* count = colorAimPiecesCount.get(pieces->PiecesType)) ++*count;
        }
    }
    auto director = GameDirector::getInstanceIfExists();
    PiecesType best = PiecesType_None;
    int32_t bestCount = 0;
    for (const PiecesType type : level->NormalPiecesTypeOrder) {
        if (excludeMission && director && director->getMissionControl()->checkPiecesTypeInMission(type)) continue;
        if (onlyBaseColorType && type == PiecesType_Balloon) continue;
        const int32_t* count = colorAimPiecesCount.get(type);
        // Strictly greater, so on a tie the type that comes first in NormalPiecesTypeOrder wins:
        // counts of 5, 7 and 7 pick the second. A type with no piece to aim at never wins, and if
        // all are 0 the result is PiecesType_None.
        if (count && *count > bestCount) {
            best = type;
            bestCount = *count;
        }
    }
    return best;
}

std::vector<RecordColorMatch> MatchControl::getColorMatchTargets(PiecesType piecesType) const {
    std::vector<RecordColorMatch> targets;
    if (piecesType == PiecesType_None) return targets;
    // Targets are listed from the end row back to the start row, with columns ascending within a
    // row.
    for (int32_t r = MatchDataPool::MZ_EndRow; r >= MatchDataPool::MZ_StartRow; --r) {
        for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c) {
            const auto pieces = level->getPiecesWithPos(c, r);
            // The aimed mark is not looked at here, since handleEffectPiecesMatchRecord sets it
            // for the chosen colour before the effect starts; testing it would leave that colour
            // without targets.
            if (!pieces || pieces->PiecesType != piecesType || !isPiecesCouldAimedByColorEffect(pieces)) continue;
            const auto& cell = level->_items(c, r);
            targets.emplace_back(c, r, pieces->ObjUUID(), cell && cell->isHaveTopOrderItem());
        }
    }
    return targets;
}

void MatchControl::effectColorPiecesMatch(const PiecesPtr& colorPieces, PiecesType piecesType) {
    MatchEffectTimeline(*this).effectColorPiecesMatch(colorPieces, piecesType);
}

}  // namespace MatchThree
