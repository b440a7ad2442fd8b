// The pass over the effect records, the shared services of the handlers and the single effects:
// single strike, fish flight, fish neighbour strike, lines, bomb, bomb prop, colour bomb and the
// random-hit prop.

#include "engine/turn/MatchEffectTimeline.h"

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/controls/DrillControl.h"
#include "engine/elements/controls/ItemFenceControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchControl.h"

namespace MatchThree {

namespace {

void post(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) { MsgDispatch::getInstance().postMsg(type, msg); }

}  // namespace

// The level is dereferenced here, so the control must already have its level set when it builds
// the timeline.
MatchEffectTimeline::MatchEffectTimeline(MatchControl& _control) : control(_control), level(*_control.level) {}

// ---------------------------------------------------------------- the pass

void MatchEffectTimeline::updateEffectDelayMatch(float dTime) {
    auto& list = control._effectMatchDelayList;
    // The length is read again before every record: records queued during the pass run in it.
    for (std::size_t index = 0; index < list.size();) {
        // The shared pointer is copied, not referenced: a handler may queue new records, and a
        // list that grows can move its elements while this record is still running. The copy also
        // keeps the record alive until its MatchComplete flag has been read.
        const std::shared_ptr<MatchEffectDelay> record = list[index];
        advance(*record, dTime);
        // Erasing shifts the later records down one place, so the index stays where it is. With A,
        // B, C at 0, 1, 2 and B complete, C moves to 1 and is the next one visited; advancing as
        // well would skip C for this frame. The order of the remaining records is kept.
        if (record->MatchComplete)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        else
            ++index;
    }
    // The drill strikes run in the drill control's own list; most frames it holds none.
    if (auto* director = GameDirector::getInstanceIfExists()) {
        if (auto drill = director->getDrillControl(); drill && !drill->drillMatchDelayList.empty())
            drill->handleDrillMatchDelay(dTime);
    }
}

// Hands the record to the handler of its kind. The casts are unchecked, so DelayMatchType must
// name the record's real class; a wrong kind would make a handler read fields that are not there.
// A new kind needs a case here, because a record reaching the default branch never gets
// MatchComplete and stays in the list.
void MatchEffectTimeline::advance(MatchEffectDelay& d, float dTime) {
    switch (d.DelayMatchType) {
        case DelayMatch_Single: return handleSingleDelayMatch(static_cast<SingleMatchDelay&>(d), dTime);
        case DelayMatch_Fish: return handleFishDelayMatch(static_cast<FishMatchDelay&>(d), dTime);
        case DelayMatch_FishRound: return handleFishRoundDelayMatch(static_cast<FishRoundMatchDelay&>(d), dTime);
        case DelayMatch_Vertical: return handleVerticalDelayMatch(static_cast<VerticalMatchDelay&>(d), dTime);
        case DelayMatch_Horizontal: return handleHorizontalDelayMatch(static_cast<HorizontalMatchDelay&>(d), dTime);
        case DelayMatch_Bomb: return handleBombDelayMatch(static_cast<BombMatchDelay&>(d), dTime);
        case DelayMatch_LineWithLine:
            return handleLineWithLineDelayMatch(static_cast<LineWithLineMatchDelay&>(d), dTime);
        case DelayMatch_BombWithLine:
            return handleBombWithLineDelayMatch(static_cast<BombWithLineMatchDelay&>(d), dTime);
        case DelayMatch_BombWithBomb:
            return handleBombWithBombDelayMatch(static_cast<BombWithBombMatchDelay&>(d), dTime);
        case DelayMatch_FishWithLine:
            return handleFishWithLineDelayMatch(static_cast<FishWithLineMatchDelay&>(d), dTime);
        case DelayMatch_FishWithFish:
            return handleFishWithFishDelayMatch(static_cast<FishWithFishMatchDelay&>(d), dTime);
        case DelayMatch_FishWithBomb:
            return handleFishWithBombDelayMatch(static_cast<FishWithBombMatchDelay&>(d), dTime);
        case DelayMatch_Color: return handleColorDelayMatch(static_cast<ColorMatchDelay&>(d), dTime);
        case DelayMatch_ColorWithNormalEffect:
            return handleColorWithNormalEffectDelayMatch(static_cast<ColorWithNormalEffectDelay&>(d), dTime);
        case DelayMatch_ColorWithColor:
            return handleColorWithColorDelayMatch(static_cast<ColorWithColorMatchDelay&>(d), dTime);
        case DelayMatch_JellyCakeBomb:
            return handleJellyCakeBombDelayMatch(static_cast<JellyCakeBombMatchDelay&>(d), dTime);
        case DelayMatch_JellyBombBomb:
            return handleJellyBombBombDelayMatch(static_cast<JellyBombBombMatchDelay&>(d), dTime);
        case DelayMatch_BalloonBomb: return handleBalloonMatchDelayMatch(static_cast<BalloonMatchDelay&>(d), dTime);
        case DelayMatch_MagicStone:
            return handleMagicStoneBombDelayMatch(static_cast<MagicStoneMatchDelay&>(d), dTime);
        case DelayMatch_BombProp: return handleBombPropDelayMatch(static_cast<BombPropMatchDelay&>(d), dTime);
        case DelayMatch_RandomMatchProp:
            return handleRandomMatchPropDelayMatch(static_cast<RandomPropMatchDelay&>(d), dTime);
        default:
            // Drill records run in the drill control's own list.
            return;
    }
}

// ---------------------------------------------------------------- shared services

bool MatchEffectTimeline::inMatchZone(int32_t column, int32_t row) const {
    return level.isMatchZoneColumnRow(column, row, true);
}

// Raises the ForbidFill state of the cell by 1. Effects can overlap on a cell, so each hold needs
// exactly one releaseFill for that cell: two holds and one release leave the state raised by 1.
void MatchEffectTimeline::holdFill(int32_t column, int32_t row) {
    level.increaseStateAtColumnRow(column, row, ChessBoardState_ForbidFill, 1);
}

void MatchEffectTimeline::releaseFill(int32_t column, int32_t row) {
    level.decreaseStateAtColumnRow(column, row, ChessBoardState_ForbidFill, 1);
}

void MatchEffectTimeline::releaseFill(const std::vector<CoordinateInt>& cells) {
    for (const auto& cell : cells) releaseFill(cell.column, cell.row);
}

// Takes back one SingleMatch state of the cell. The handlers here never raise it; it belongs to
// whoever chose the cell as a target, and it is dropped once the strike on that cell has been
// made.
void MatchEffectTimeline::releaseSingleMatch(int32_t column, int32_t row) {
    level.decreaseStateAtColumnRow(column, row, ChessBoardState_SingleMatch, 1);
}

std::shared_ptr<BlockBase> MatchEffectTimeline::strike(const InfoPtr& matchInfo, int32_t column, int32_t row,
                                                       bool ignoreDrop) {
    return control.fixedPosHappenEffectMatch(matchInfo, column, row, ignoreDrop);
}

// Strikes the fence on one side of the cell. Without a director or a fence control nothing
// happens, and no result is reported, so a fence cannot stop a line or a bomb through this call.
void MatchEffectTimeline::hitFence(const InfoPtr& matchInfo, int32_t column, int32_t row, const CoordinateInt& side) {
    auto* director = GameDirector::getInstanceIfExists();
    if (!director) return;
    if (auto fences = director->getItemFenceControl()) fences->tryMatchItemFence(matchInfo, column, row, side);
}

void MatchEffectTimeline::hitFourFences(const InfoPtr& matchInfo, int32_t column, int32_t row) {
    auto* director = GameDirector::getInstanceIfExists();
    if (!director) return;
    if (auto fences = director->getItemFenceControl())
        fences->tryMatchItemFence(matchInfo, column, row, MatchDefine::FourCoorDirectionList);
}

void MatchEffectTimeline::highLight(int32_t column, int32_t row, MatchTypeEnum matchType) {
    // One cached message object is refilled for every highlight, while the other messages posted
    // here are created anew. A receiver that keeps the pointer would later read another cell's
    // data, so it has to copy what it needs.
    const auto& msg = ObjectCache::INS()._MsgMatchPosHighLight;
    msg->setData(column, row, matchType);
    post(Msg_MatchPosHighLight, msg);
}

// ---------------------------------------------------------------- single strike and fish

void MatchEffectTimeline::handleSingleDelayMatch(SingleMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    strike(d.matchInfo, d.OriginalColumn, d.OriginalRow);
    // Only magic box strikes carry a SingleMatch state and a drop-locked piece to give back. Both
    // are released after the strike, so the target stays reserved until it has been hit. The piece
    // is looked up by id because it may no longer exist by then.
    if (d.matchInfo->matchType == MatchType_MagicBox) {
        releaseSingleMatch(d.OriginalColumn, d.OriginalRow);
        if (d.TargetPiecesID != 0) {
            if (auto pieces = level.getPiecesWithID(d.TargetPiecesID)) pieces->decreaseDropLock(1);
        }
    }
    d.MatchComplete = true;
}

// All fish of the record share one countdown and land in the same step. The match id is refreshed
// per fish, so the strikes of two fish do not run under one id. A fish mixed with a line or a bomb
// first strikes its target as a plain fish and then starts the carried effect from that cell.
void MatchEffectTimeline::handleFishDelayMatch(FishMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    for (const auto& fish : d.FishFlyList) {
        d.refreshMatchUUID();
        // A fish that found no target flies without a strike: nothing off the board is touched.
        if (!level.isValidColumnRow(fish.targetColumn, fish.targetRow)) continue;
        strike(d.matchInfo, fish.targetColumn, fish.targetRow);
        releaseSingleMatch(fish.targetColumn, fish.targetRow);
        std::shared_ptr<MatchEffectDelay> carried;
        switch (fish.fishMixType) {
            case FishMix_LineVertical:
                carried = effectVerticalPiecesMatch(fish.targetColumn, fish.targetRow, EffectSwap_None, MatchWay_None);
                break;
            case FishMix_LineHorizontal:
                carried = effectHorizontalPiecesMatch(fish.targetColumn, fish.targetRow, EffectSwap_None, MatchWay_None);
                break;
            case FishMix_Bomb: carried = effectBombPiecesMatch(fish.targetColumn, fish.targetRow); break;
            default: break;
        }
        // The carried effect is already queued and may take its first step later in this same
        // pass, so its match id is set at once. A plain fish carries nothing and leaves the
        // pointer null.
        if (carried) carried->setMatchUUID(d.getMatchUUID());
    }
    d.MatchComplete = true;
}

// Runs in two steps: step 0 strikes the cells and fences, and step 1 lifts the fill holds after
// the lock time. The holds on the origin and on matchPosList are not taken here, so the creator
// must have placed one on each of these cells.
void MatchEffectTimeline::handleFishRoundDelayMatch(FishRoundMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    const CoordinateInt origin(d.OriginalColumn, d.OriginalRow);
    if (d.matchStep == 0) {
        for (const auto& cell : d.matchPosList) {
            highLight(cell.column, cell.row, MatchType_FishRound);
            strike(d.matchInfo, cell.column, cell.row);
        }
        hitFourFences(d.matchInfo, origin.column, origin.row);
        if (d.FishMixType == FishMix_FishFish) {
            // The fences between the four neighbours and the diagonal cells.
            for (const auto& toNeighbour : MatchDefine::FourCoorDirectionList) {
                for (const auto& side : MatchDefine::FourCoorDirectionList) {
                    // A product other than zero means the side points back to the origin or
                    // straight away from it, and only the sides across the direction are hit. For
                    // the neighbour (1, 0), side (0, 1) gives 0 and is struck, while side (-1, 0)
                    // gives -1 and is skipped.
                    if (toNeighbour.column * side.column + toNeighbour.row * side.row != 0) continue;
                    hitFence(d.matchInfo, origin.column + toNeighbour.column, origin.row + toNeighbour.row, side);
                }
            }
        }
        d.matchStep = 1;
        d.DelayTime = MatchConfig::Cof_FishRoundLockFillTime;
        return;
    }
    releaseFill(origin.column, origin.row);
    releaseFill(d.matchPosList);
    d.MatchComplete = true;
}

// ---------------------------------------------------------------- lines

struct MatchEffectTimeline::LineHalf {
    // The hit info, the held cells and the complete flag refer to fields of the record itself. A
    // half is built anew on every call, so progress survives only because it is written through
    // these references.
    std::shared_ptr<MatchInfoDef>& info;
    std::vector<CoordinateInt>& locks;
    uint64_t viewId;
    bool& complete;
    CoordinateInt step;
    // The side of a reached cell through which the half enters it.
    CoordinateInt entrySide;
};

namespace {

// Tests only the axis along which the half moves; the other coordinate never changes from the
// origin's. The bounds are inclusive, so a half moving left still strikes MZ_StartColumn and ends
// one column further on.
bool beyondZoneBounds(int32_t column, int32_t row, const CoordinateInt& step) {
    if (step.column != 0) return column < MatchDataPool::MZ_StartColumn || column > MatchDataPool::MZ_EndColumn;
    return row < MatchDataPool::MZ_StartRow || row > MatchDataPool::MZ_EndRow;
}

}  // namespace

// Handles one cell of a half and returns true when the half must end there. The hold and the entry
// in locks come first and apply to every reached cell, also a skipped or blocking one, because the
// release phase walks exactly this list.
bool MatchEffectTimeline::spreadLineHalf(LineHalf& half, int32_t column, int32_t row,
                                         const std::vector<CoordinateInt>& skipList) {
    bool stopped = false;
    holdFill(column, row);
    half.locks.emplace_back(column, row);
    // A cell on the skip list gets jam handling but no highlight and no strike. With nothing
    // struck there, it cannot stop the half either.
    if (!skipList.empty() && MatchDataPool::isContainCoordinate(skipList, column, row)) {
        control.handleEffectMatchCreateJam(column, row, *half.info, false);
    } else {
        if (level.isExistTileMatchZone(column, row)) highLight(column, row, half.info->matchType);
        const auto reached = strike(half.info, column, row);
        const auto pieces = std::dynamic_pointer_cast<Pieces>(reached);
        if (pieces && pieces->PiecesType == PiecesType_Liquorice) {
            // Liquorice stops a half after being struck itself. Lines started by the line or cross
            // prop run on through it unless Cof_CrossMatchBreakEnable is set. The message carries
            // the view id of this half, as the other half keeps running.
            const bool propLine = half.info->matchWay == MatchWay_LineProp || half.info->matchWay == MatchWay_CrossProp;
            if (!propLine || MatchConfig::Cof_CrossMatchBreakEnable) {
                stopped = true;
                post(Msg_LineMatchBroken, std::make_shared<MsgLineMatchBroken>(half.viewId, column, row));
            }
        }
    }
    // The fence is hit on the side the half came through, also when the half ends in this cell.
    // The far side is left to the next cell, which has it as its own entry side, so a half that
    // stops here never reaches that fence.
    hitFence(half.info, column, row, half.entrySide);
    return stopped;
}

// Drives both halves through MatchProcessTag: 0 strikes outward, 1 releases the holds, 2 is
// finished. MatchTimes counts the steps within the current phase. The origin is not struck here,
// but its fill hold, placed by the creator, is released.
template <typename Line>
void MatchEffectTimeline::runLine(Line& d, float dTime, LineHalf& first, LineHalf& second, float releaseWait,
                                  bool releaseAllAtOnce) {
    if (d.countDown(dTime)) {
        if (d.MatchProcessTag == 0) {
            // The distance from the origin starts at 1. In a zone of columns 0 to 8 with the
            // origin at 3, the left half strikes 2, 1, 0 and ends at distance 4, while the right
            // half strikes 4 to 8 and ends at distance 6. A finished half waits for the other
            // before the phase changes.
            const int32_t k = d.MatchTimes + 1;
            for (LineHalf* half : {&first, &second}) {
                if (half->complete) continue;
                const int32_t column = d.OriginalColumn + half->step.column * k;
                const int32_t row = d.OriginalRow + half->step.row * k;
                half->complete = beyondZoneBounds(column, row, half->step) || spreadLineHalf(*half, column, row, d.needSkipPosList);
            }
            d.MatchTimes += 1;
            d.DelayTime = d.GapTimeEachSpread;
        } else if (d.MatchProcessTag == 1) {
            // The first release step frees the origin alone, or everything when releaseAllAtOnce
            // is set. Marking both halves complete there lets the check below end the record in
            // the same call.
            if (!d.OriginalPosUnlock) {
                releaseFill(d.OriginalColumn, d.OriginalRow);
                d.OriginalPosUnlock = true;
                if (releaseAllAtOnce) {
                    for (LineHalf* half : {&second, &first}) {
                        releaseFill(half->locks);
                        half->complete = true;
                    }
                }
            } else {
                for (LineHalf* half : {&first, &second}) {
                    // Holds are lifted in the order they were taken, one per half and step. With 3
                    // cells on the left and 5 on the right, the left completes after the third
                    // step and the right after the fifth. A half without held cells passes the
                    // size test on the first of these steps.
                    if (!half->complete && d.MatchTimes < static_cast<int32_t>(half->locks.size())) {
                        const auto& cell = half->locks[static_cast<std::size_t>(d.MatchTimes)];
                        releaseFill(cell.column, cell.row);
                    }
                }
                d.MatchTimes += 1;
                for (LineHalf* half : {&first, &second}) {
                    if (static_cast<int32_t>(half->locks.size()) <= d.MatchTimes) half->complete = true;
                }
            }
            d.DelayTime = d.GapTimeEachSpread;
        }
    }
    if (!first.complete || !second.complete) return;
    // Runs in the same call in which the second half ends. Counter and flags are reset because the
    // release phase uses them anew, and releaseWait replaces the spread gap set just above, so the
    // pause before the release is not the step gap.
    if (d.MatchProcessTag == 0) {
        d.MatchProcessTag = 1;
        d.MatchTimes = 0;
        first.complete = false;
        second.complete = false;
        d.DelayTime = releaseWait;
    } else if (d.MatchProcessTag == 1) {
        d.MatchProcessTag = 2;
        d.MatchComplete = true;
    }
}

void MatchEffectTimeline::handleHorizontalDelayMatch(HorizontalMatchDelay& d, float dTime) {
    // The left half uses the record's base hit info and the right half has its own. Moving left
    // enters a cell through its right side, hence the opposite direction as entry side. Swapping
    // these would hit the fence beyond the cell instead of the one crossed.
    LineHalf left{d.matchInfo, d.leftLockDropList, d.LeftUUID, d.LeftComplete, {-1, 0}, MatchDefine::CoorDirection_Right};
    LineHalf right{d.matchInfoRight, d.rightLockDropList, d.RightUUID, d.RightComplete, {1, 0},
                   MatchDefine::CoorDirection_Left};
    runLine(d, dTime, left, right, MatchConfig::Cof_HorizontalMatchWaitTime_2, false);
}

void MatchEffectTimeline::handleVerticalDelayMatch(VerticalMatchDelay& d, float dTime) {
    // Rows grow towards the top: the bottom half steps by -1 and enters each cell through its top
    // side. Here the top half is the one that uses the base hit info.
    LineHalf bottom{d.matchInfoBottom, d.bottomLockDropList, d.BottomUUID, d.BottomComplete, {0, -1},
                    MatchDefine::CoorDirection_Top};
    LineHalf top{d.matchInfo, d.topLockDropList, d.TopUUID, d.TopComplete, {0, 1}, MatchDefine::CoorDirection_Bottom};
    // Release modes other than 1 release cell by cell, as mode 0.
    runLine(d, dTime, bottom, top, MatchConfig::Cof_VerticalMatchWaitTime_2,
            MatchConfig::Cof_VerticalMatchUnlockType == 1);
}

// ---------------------------------------------------------------- bombs

void MatchEffectTimeline::runBombPhases(const BombPhases& p) {
    // The fill hold comes before the strike, so a cell emptied by it cannot be refilled until the
    // release phase. Only mode 1 highlights the cells here; waves are struck without it.
    auto strikeAndHold = [this, &p](const CoordinateInt& cell, bool withHighLight) {
        if (withHighLight) highLight(cell.column, cell.row, p.highLightType);
        holdFill(cell.column, cell.row);
        strike(p.record.matchInfo, cell.column, cell.row);
        hitFourFences(p.record.matchInfo, cell.column, cell.row);
    };
    // The parameter is const, yet the tag and the counter are assigned through it: they refer to
    // the record's own fields, so each step continues where the last one ended. Tag 0 strikes, any
    // other value releases.
    if (p.processTag == 0) {
        if (p.mode == 1) {
            for (const auto& cell : p.cells) strikeAndHold(cell, true);
            if (p.postPropMessage) post(Msg_BombPropMatch, std::make_shared<MsgBombPropMatch>(p.cells));
            p.processTag = 1;
            p.record.DelayTime = p.endWait;
            return;
        }
        // A record without waves (or past its last) goes straight to the release.
        if (p.matchTimes < static_cast<int32_t>(p.waves.size())) {
            const auto& wave = p.waves[static_cast<std::size_t>(p.matchTimes)];
            for (const auto& cell : wave) strikeAndHold(cell, false);
            if (p.postPropMessage) post(Msg_BombPropMatch, std::make_shared<MsgBombPropMatch>(wave));
            p.matchTimes += 1;
        }
        // With three waves, the steps leave matchTimes at 1, 2 and 3; the third sets the tag and
        // the end wait, and the fourth step releases. Testing right after the increment avoids an
        // empty step after the last wave.
        if (p.matchTimes >= static_cast<int32_t>(p.waves.size())) {
            p.processTag = 1;
            p.record.DelayTime = p.endWait;
        } else {
            p.record.DelayTime = p.waveGap;
        }
        return;
    }
    // These holds were placed before the record started and come on top of those taken by the
    // strikes. A cell that is in both groups is therefore released twice, once for each hold.
    releaseFill(p.creatorHolds);
    if (p.mode == 1) {
        releaseFill(p.cells);
    } else {
        // Only the waves actually struck were held.
        const auto struck = std::min(static_cast<std::size_t>(std::max(p.matchTimes, 0)), p.waves.size());
        for (std::size_t index = 0; index < struck; ++index) releaseFill(p.waves[index]);
    }
    p.record.MatchComplete = true;
}

void MatchEffectTimeline::handleBombDelayMatch(BombMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    runBombPhases({d, d.MatchTimes, d.MatchProcessTag, d.bombMatchList, d.bombMatchOneByOneList,
                   MatchConfig::Cof_BombMatchHandleType, MatchType_Bomb, MatchConfig::Cof_BombMatchGapTime,
                   MatchConfig::Cof_BombMatchWaitTime_2, false, {CoordinateInt(d.OriginalColumn, d.OriginalRow)}});
}

// Differs from the ordinary bomb in its mode and timing settings and in posting the struck cells
// with each strike step. Counting, holding and releasing are the same.
void MatchEffectTimeline::handleBombPropDelayMatch(BombPropMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    runBombPhases({d, d.MatchTimes, d.MatchProcessTag, d.bombMatchList, d.bombPropMatchOneByOneList,
                   MatchConfig::Cof_BombPropMatchHandleType, MatchType_Bomb, MatchConfig::Cof_BombPropMatchGapTime,
                   MatchConfig::Cof_BombPropMatchWaitTime_2, true, {CoordinateInt(d.OriginalColumn, d.OriginalRow)}});
}

// ---------------------------------------------------------------- colour bomb

void MatchEffectTimeline::handleColorDelayMatch(ColorMatchDelay& d, float dTime) {
    // Step 0 marks the targets one after another, step 1 can open them to ordinary chains, and the
    // last part strikes all of them together. Targets are kept as ids and looked up in each step,
    // since a piece may vanish or be taken while the record waits.
    if (!d.countDown(dTime)) return;
    auto& targets = d.willMatchRecordList;
    const auto count = static_cast<int32_t>(targets.size());
    auto finish = [this, &d] {
        // The colour is free for other colour bombs again, also when there was nothing to strike.
        if (d.PiecesType != PiecesType_None) level.normalPiecesTypeColorAim[d.PiecesType] = false;
        d.MatchComplete = true;
    };
    if (count == 0) return finish();
    if (d.matchStep == 0) {
        while (d.checkIndex < count) {
            const auto& target = targets[static_cast<std::size_t>(d.checkIndex)];
            auto pieces = level.getPiecesWithID(target.piecesID);
            bool covered = false;
            if (pieces && pieces->MatchState == MatchState_None) {
                const int32_t column = pieces->Column;
                const int32_t row = pieces->Row;
                if (d.matchInfo->attackJam) control.tryCreateJamAtColumnRow(column, row, true);
                // A fly on top is struck already while marking, not in the final strike. Covered
                // is read afterwards, so it is true only if the top item is still unmatched after
                // that attempt.
                if (const auto& top = level._items(column, row)->getTopOrderItem()) {
                    if (top->ElementType() == Ele_Fly) control.tryMatchFlyAtColumnRow(column, row, d.matchInfo);
                    covered = top->MatchState == MatchState_None;
                }
                pieces->BeColorEffectHit = true;
            } else {
                // Gone or taken by another effect: passed over silently.
                pieces.reset();
            }
            // This call has to advance checkIndex, as nothing else in the loop does. When it
            // returns true the work of this frame ends; when false, the next target is handled at
            // once, so passed-over targets need not cost a wait.
            if (postColorTargetAndMoveOn<MsgColorMatchInProcess>(Msg_ColorMatchInProcess, pieces, covered, d.ColorPiecesID,
                                                                 d.checkIndex, count,
                                                                 MatchConfig::Cof_ColorEffectMatchEachWaitTime, d.DelayTime))
                return;
        }
        d.matchStep = 1;
        // A wait of 0.001 seconds or less counts as none: 0.0005 becomes 0, while 0.2 is used as
        // it is.
        d.DelayTime = MatchConfig::Cof_ColorEffectMatchWaitTime_2 > 0.001f ? MatchConfig::Cof_ColorEffectMatchWaitTime_2 : 0.0f;
        return;
    }
    // When combining is disabled, matchStep stays 1 and the final strike below follows directly.
    // Otherwise step 2 with a zero wait puts that strike into the next pass.
    if (d.matchStep == 1 && MatchConfig::Cof_ColorEffectMatchCombineEnable) {
        // For one frame the targets may join ordinary chains.
        for (const auto& target : targets) {
            if (auto pieces = level.getPiecesWithID(target.piecesID)) pieces->NormalMatchEnable = true;
        }
        d.matchStep = 2;
        d.DelayTime = 0.0f;
        return;
    }
    std::vector<uint64_t> struckIds;
    for (const auto& target : targets) {
        auto pieces = level.getPiecesWithID(target.piecesID);
        // Checked again because another effect may have taken the piece since it was marked. Such
        // a piece is neither struck nor reported in the end message.
        if (!pieces || pieces->MatchState != MatchState_None) continue;
        struckIds.push_back(target.piecesID);
        // The locks come off before the match attempt, so the piece meets it unlocked. The effect
        // lock is lifted only under its setting, so whoever places it must follow the same setting
        // or the lock count goes wrong.
        pieces->decreaseDropLock(1);
        pieces->decreaseSwapLock();
        if (MatchConfig::Cof_ColorEffectMatchForbidTargetBeMatch) pieces->decreaseBeEffectMatchLock();
        pieces->NormalMatchEnable = true;
        // A piece already in a combination is left to it and not matched again. Its id is in the
        // end message all the same, since the list takes each target that was still free before
        // the attempt.
        if (!pieces->BeInCombining) control.tryMakePiecesMatch(pieces, d.matchInfo);
        // The mark from step 0 is cleared when the attempt did not take the piece, so a survivor
        // does not stay flagged as hit.
        if (pieces->MatchState == MatchState_None) pieces->BeColorEffectHit = false;
    }
    post(Msg_ColorMatchEnd, std::make_shared<MsgColorMatchEnd>(std::move(struckIds)));
    finish();
}

// ---------------------------------------------------------------- random-hit prop

void MatchEffectTimeline::handleRandomMatchPropDelayMatch(RandomPropMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    for (const auto& cell : d.randomMatchPosList) {
        if (!level.isValidColumnRow(cell.column, cell.row)) continue;
        // Drops are explicitly not ignored for this prop. Each valid entry gives back one
        // SingleMatch state, so a cell listed twice needs to have been reserved twice.
        strike(d.matchInfo, cell.column, cell.row, false);
        releaseSingleMatch(cell.column, cell.row);
    }
    d.MatchComplete = true;
}

}  // namespace MatchThree
