// The timeline's combinations of two specials and the timed effects of board elements: line plus
// line, bomb plus line, bomb plus bomb, the three fish pairs, colour bomb plus special, colour
// bomb plus colour bomb, balloon, jelly cake and jelly bomb, magic stone, magic box and rocket
// shell.

#include <array>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemMagicStone.h"
#include "engine/elements/kinds/ItemRocketShell.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/JellyBombControl.h"
#include "engine/elements/controls/JellyCakeControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchEffectTimeline.h"

namespace MatchThree {

namespace {

// Runs the timed combinations and board-element effects as small step machines. A handler counts
// its record down, performs one phase when the wait is over, stores the next wait in DelayTime,
// and sets MatchComplete once its last phase is done. Progress lives in the record's step counters
// and flags, since a call keeps nothing between frames. Pairs built from lines and fish start
// further effects through the timeline's own start methods, while colour, balloon, jelly and stone
// effects strike cells directly. Fill holds, piece locks and the global swap lock must be given
// back on the path that ends the record.
void post(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) { MsgDispatch::getInstance().postMsg(type, msg); }

// The eight neighbours of a balloon, in the order of the engine's direction list.
const std::array<CoordinateInt, 8>& balloonNeighbours() {
    // A function-local static is built on the first call, so the MatchDefine directions are not
    // read while this file's own statics are being initialised.
    static const std::array<CoordinateInt, 8> list{
        MatchDefine::CoorDirection_Top,     MatchDefine::CoorDirection_Bottom,   MatchDefine::CoorDirection_Left,
        MatchDefine::CoorDirection_Right,   MatchDefine::CoorDirection_TopLeft,  MatchDefine::CoorDirection_TopRight,
        MatchDefine::CoorDirection_BottomLeft, MatchDefine::CoorDirection_BottomRight};
    return list;
}

// Each comparison counts as 0 or 1, so -7 gives 0 - 1 = -1, 7 gives 1 and 0 gives 0.
int32_t signOf(int32_t value) { return (value > 0) - (value < 0); }

}  // namespace

// ---------------------------------------------------------------- line and bomb pairs

void MatchEffectTimeline::handleLineWithLineDelayMatch(LineWithLineMatchDelay& d, float dTime) {
    // Two phases: the first starts a horizontal and a vertical line from the origin, the second
    // gives back the fill holds of the two swapped cells once the lines have had time to run.
    if (!d.countDown(dTime)) return;
    const CoordinateInt partner(d.OtherColumn, d.OtherRow);
    if (d.MatchStep == 0) {
        // Both lines carry the partner cell on their skip list, so neither strikes the other half
        // of the swap. The start can return null, in which case there is no record to hand the ids
        // to.
        if (auto line = effectHorizontalPiecesMatch(d.OriginalColumn, d.OriginalRow, EffectSwap_LineWithLine, MatchWay_None)) {
            line->addNeedSkipPos(partner);
            line->LeftUUID = d.left_id;
            line->RightUUID = d.right_id;
        }
        if (auto line = effectVerticalPiecesMatch(d.OriginalColumn, d.OriginalRow, EffectSwap_LineWithLine, MatchWay_None)) {
            line->addNeedSkipPos(partner);
            line->TopUUID = d.top_id;
            line->BottomUUID = d.bottom_id;
        }
        d.MatchStep = 1;
        // This wait keeps the two swapped cells held while the lines spread; a shorter one would
        // let the fill reach them earlier.
        d.DelayTime = MatchConfig::Cof_HorizontalMatchWaitTime_1 + 0.2f;
        return;
    }
    releaseFill(partner.column, partner.row);
    releaseFill(d.OriginalColumn, d.OriginalRow);
    d.MatchStep = 2;
    d.MatchComplete = true;
}

// Three rows are started first, three columns one wait later, and the holds of the centre block
// are released last. The jam timer runs beside these steps on its own clock, which is why it is
// advanced before the countdown can return.
void MatchEffectTimeline::handleBombWithLineDelayMatch(BombWithLineMatchDelay& d, float dTime) {
    // The timer fires once. With 0.010 left and a frame of 0.016 it drops to -0.006, which passes
    // the inner test in this frame and fails the outer test in later ones. Whether the origin
    // holds jam is looked up only at that moment, not when the record was made.
    if (d.centerRoundMatchRemainTime > -0.001f) {
        d.centerRoundMatchRemainTime -= dTime;
        if (d.centerRoundMatchRemainTime < -0.001f && level._items(d.OriginalColumn, d.OriginalRow)->isHaveFixedItem(Ele_Jam))
            control.tryCreateJamWithPos(d.centerRoundPosList);
    }
    if (!d.countDown(dTime)) return;
    const std::vector<CoordinateInt> skip{CoordinateInt(d.OriginalColumn, d.OriginalRow),
                                          CoordinateInt(d.OtherColumn, d.OtherRow)};
    if (d.MatchStep == 0) {
        // Refreshed once per step and outside the loop, so the three rows are handed the same
        // eliminate id. The column step refreshes again before its own loop.
        d.refreshMatchUUID();
        const std::array<std::pair<uint64_t, uint64_t>, 3> ids{
            {{d.left_1_id, d.right_1_id}, {d.left_2_id, d.right_2_id}, {d.left_3_id, d.right_3_id}}};
        for (int32_t i = -1; i <= 1; ++i) {
            const int32_t row = d.OriginalRow + i;
            // At the edge of the zone a row can be missing. The id pair is picked by offset, not
            // by how many lines were started, so the others keep theirs: offset -1 uses slot 0,
            // offset 0 slot 1 and offset 1 slot 2.
            if (!inMatchZone(d.OriginalColumn, row)) continue;
            auto line = effectHorizontalPiecesMatch(d.OriginalColumn, row, EffectSwap_BombWithLine, MatchWay_None);
            if (!line) continue;
            // Both swapped cells go on the skip list of every line, because any of the three may
            // run across them.
            line->addNeedSkipPos(skip, false);
            line->setEliminateMatchID(d.getMatchUUID());
            line->LeftUUID = ids[static_cast<std::size_t>(i + 1)].first;
            line->RightUUID = ids[static_cast<std::size_t>(i + 1)].second;
        }
        d.MatchStep = 1;
        d.DelayTime = MatchConfig::Cof_BombWithLineWaitTime_2;
        return;
    }
    if (d.MatchStep == 1) {
        d.refreshMatchUUID();
        const std::array<std::pair<uint64_t, uint64_t>, 3> ids{
            {{d.top_1_id, d.bottom_1_id}, {d.top_2_id, d.bottom_2_id}, {d.top_3_id, d.bottom_3_id}}};
        for (int32_t j = -1; j <= 1; ++j) {
            const int32_t column = d.OriginalColumn + j;
            // Same rule as for the rows: a column outside the zone is left out and the remaining
            // columns keep the id pair of their offset.
            if (!inMatchZone(column, d.OriginalRow)) continue;
            auto line = effectVerticalPiecesMatch(column, d.OriginalRow, EffectSwap_BombWithLine, MatchWay_None);
            if (!line) continue;
            line->addNeedSkipPos(skip, false);
            line->setEliminateMatchID(d.getMatchUUID());
            line->TopUUID = ids[static_cast<std::size_t>(j + 1)].first;
            line->BottomUUID = ids[static_cast<std::size_t>(j + 1)].second;
        }
        d.MatchStep = 2;
        d.DelayTime = 0.5f;
        return;
    }
    // Last phase, reached 0.5 after the columns start. The list is not assumed to lie wholly
    // inside the zone, so each cell is tested before its hold is given back.
    for (const auto& cell : d.centerRoundPosList) {
        if (inMatchZone(cell.column, cell.row)) releaseFill(cell.column, cell.row);
    }
    d.MatchComplete = true;
}

// Only the countdown is done here; runBombPhases does the rest. MatchTimes and MatchProcessTag are
// passed by reference, so progress survives although the phase bundle is rebuilt on each call. The
// bundle is filled by position, so its order must follow the fields of BombPhases. The last entry
// names the two swapped cells, which the creator held besides the struck ones.
void MatchEffectTimeline::handleBombWithBombDelayMatch(BombWithBombMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    runBombPhases({d, d.MatchTimes, d.MatchProcessTag, d.bombMatchList, d.bombWithBombMatchOneByOneList,
                   MatchConfig::Cof_BombWithBombHandleType, MatchType_BombWithBomb,
                   MatchConfig::Cof_BombWithBombGapTime, MatchConfig::Cof_BombWithBombWaitTime_2, false,
                   {CoordinateInt(d.OriginalColumn, d.OriginalRow), d.otherPos}});
}

// ---------------------------------------------------------------- fish pairs

void MatchEffectTimeline::launchComboFish(const MatchEffectDelay& d, std::vector<FishFlyInfo> fishList,
                                          FishMixType ringMix) {
    // The ring record is created first because the flying fish are tied to it. The list is taken
    // by value: strikeFishFly wants a mutable reference, and whatever it changes stays in this
    // copy.
    strikeFishFly(fishList, fishRoundMatch(d.OriginalColumn, d.OriginalRow, ringMix));
}

namespace {

// Starts both pieces of a fish pair matching as one combination.
void matchPair(MatchControl& control, const std::shared_ptr<Pieces>& first, const std::shared_ptr<Pieces>& second,
               EffectSwapEnum effectSwapType) {
    // The process time is written after both pieces have entered the match, so 0.01 stands
    // whatever the match start put there.
    for (const auto& pieces : {first, second}) control.piecesIntoMatchOfSwapEffect(pieces, MatchType_SwapEffect, effectSwapType);
    for (const auto& pieces : {first, second}) pieces->MatchProcessTime = 0.01f;
}

// The fish starts from the record's origin cell, whichever of the two pieces it stands for.
// Callers pass -1 as the id for an extra fish that has no piece of the swap behind it.
FishFlyInfo fishFrom(const MatchEffectDelay& d, PiecesType piecesType, FishMixType mix, int64_t piecesId) {
    FishFlyInfo fish(piecesType, mix, d.OriginalColumn, d.OriginalRow);
    fish.fishPiecesID = piecesId;
    return fish;
}

}  // namespace

// The fish takes over the line: its mix value is chosen from the line piece's effect, and it keeps
// the id of the fish piece. With DoubleAmountFish a second fish is added with FishMix_None and no
// piece id. The whole effect is one phase, as the launched records carry on by themselves.
void MatchEffectTimeline::handleFishWithLineDelayMatch(FishWithLineMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    matchPair(control, d.fishPieces, d.linePieces, EffectSwap_FishWithLine);
    post(Msg_FishWithLineMatch, std::make_shared<MsgFishWithLineMatch>(d.fishPieces, d.linePieces, 2));
    std::vector<FishFlyInfo> fishList;
    const auto lineEffect = d.linePieces->getEffectType();
    const PiecesType fishType = d.fishPieces->PiecesType;
    const auto fishId = static_cast<int64_t>(d.fishPieces->ObjUUID());
    if (lineEffect == PiecesEffect_Horizontal) fishList.push_back(fishFrom(d, fishType, FishMix_LineHorizontal, fishId));
    if (lineEffect == PiecesEffect_Vertical) fishList.push_back(fishFrom(d, fishType, FishMix_LineVertical, fishId));
    if (level.DoubleAmountFish) fishList.push_back(fishFrom(d, fishType, FishMix_None, -1));
    launchComboFish(d, std::move(fishList), FishMix_LineVertical);
    d.MatchComplete = true;
}

void MatchEffectTimeline::handleFishWithFishDelayMatch(FishWithFishMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    matchPair(control, d.fishPiecesA, d.fishPiecesB, EffectSwap_FishWithFish);
    post(Msg_FishWithFishMatch, std::make_shared<MsgFishWithFishMatch>(d.fishPiecesA, d.fishPiecesB, 2));
    const PiecesType fishType = d.fishPiecesA->PiecesType;
    // The first two fish stand for the swapped pieces and use their ids; the rest get -1. That
    // makes one extra fish normally (3 - 2) and three with DoubleAmountFish (5 - 2).
    const int32_t count = level.DoubleAmountFish ? 5 : 3;
    std::vector<FishFlyInfo> fishList;
    for (int32_t index = 0; index < count; ++index) {
        int64_t id = -1;
        if (index == 0) id = static_cast<int64_t>(d.fishPiecesA->ObjUUID());
        if (index == 1) id = static_cast<int64_t>(d.fishPiecesB->ObjUUID());
        fishList.push_back(fishFrom(d, fishType, FishMix_FishFish, id));
    }
    launchComboFish(d, std::move(fishList), FishMix_FishFish);
    d.MatchComplete = true;
}

void MatchEffectTimeline::handleFishWithBombDelayMatch(FishWithBombMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    matchPair(control, d.fishPieces, d.bombPieces, EffectSwap_FishWithBomb);
    post(Msg_FishWithBombMatch, std::make_shared<MsgFishWithBombMatch>(d.fishPieces, d.bombPieces, 2));
    const PiecesType fishType = d.fishPieces->PiecesType;
    // Only this fish carries the bomb and the id of the fish piece; the DoubleAmountFish one flies
    // without a mix, so the bomb effect is not doubled.
    std::vector<FishFlyInfo> fishList{fishFrom(d, fishType, FishMix_Bomb, static_cast<int64_t>(d.fishPieces->ObjUUID()))};
    if (level.DoubleAmountFish) fishList.push_back(fishFrom(d, fishType, FishMix_None, -1));
    launchComboFish(d, std::move(fishList), FishMix_Bomb);
    d.MatchComplete = true;
}

// ---------------------------------------------------------------- colour bomb pairs

void MatchEffectTimeline::handleColorWithNormalEffectDelayMatch(ColorWithNormalEffectDelay& d, float dTime) {
    // Works through the recorded targets, giving each the partner's effect and queueing it for
    // auto-match, then closes the colour effect. An empty target list goes straight to the closing
    // steps.
    if (!d.countDown(dTime)) return;
    const auto count = static_cast<int32_t>(d.piecesRecrodList.size());
    // Undoes the locks of a target that will not be queued. It has to mirror what locking a colour
    // target takes, including the lock that depends on the config switch; otherwise the piece
    // would stay stuck or a lock count would be lowered too far.
    auto release = [](const std::shared_ptr<Pieces>& pieces) {
        pieces->NormalMatchEnable = true;
        pieces->decreaseSwapLock();
        pieces->decreaseDropLock(1);
        if (MatchConfig::Cof_ColorEffectMatchForbidTargetBeMatch) pieces->decreaseBeEffectMatchLock();
    };
    // checkIndex is advanced by postColorTargetAndMoveOn, not here. With three targets and a wait
    // of 0.1, targets 0 and 1 each end the call, and target 2 falls through to the closing steps
    // in the same frame. With a wait of 0.001 or less the loop handles all targets in one call.
    while (d.checkIndex < count) {
        const auto pieces = d.piecesRecrodList[static_cast<std::size_t>(d.checkIndex)];
        // Sent as the message's flag, so listeners can tell a target that will fire from one that
        // was passed over or released. A null entry posts nothing but still uses up its index.
        bool queued = false;
        // A target that left the board or is already being matched is passed over: queued, it could
        // never fire, and the auto-match queue would never empty.
        const bool onBoard = pieces && level.getPiecesWithPos(pieces->Column, pieces->Row) == pieces;
        if (onBoard && pieces->MatchState == MatchState_None) {
            const int32_t column = pieces->Column;
            const int32_t row = pieces->Row;
            if (d.matchInfo->attackJam) control.tryCreateJamAtColumnRow(column, row, true);
            bool releaseIt = false;
            const auto top = level._items(column, row)->getTopOrderItem();
            // An item on top of the piece takes the colour hit first. Its level is read after its
            // match has started, so a level above 0 means it still covers the piece.
            if (top && top->itemNeedEffectMatch()) {
                control.itemIntoMatchStart(top, std::make_shared<MatchInfoDef>(MatchType_Color));
                releaseIt = MatchConfig::Cof_ColorWithNormalEffectBreakWithTopEle || top->ItemLevel() > 0;
            }
            // With the break switch on, a hit top item ends it: the piece is neither changed nor
            // queued. With the switch off and a level still above 0, the piece gets its new effect
            // but is released instead of queued. With the switch off and level 0, it is changed
            // and queued.
            if (!(releaseIt && MatchConfig::Cof_ColorWithNormalEffectBreakWithTopEle)) {
                const auto effect = pieces->getEffectType();
                // A target that already has another effect keeps it and is queued as it is; only
                // plain and chameleon pieces are converted.
                if (effect == PiecesEffect_None || effect == PiecesEffect_Chameleon) {
                    PiecesEffectType given = PiecesEffect_None;
                    switch (d.EffectSwapType) {
                        case EffectSwap_ColorWithHor:
                        case EffectSwap_ColorWithVer:
                            // The direction is drawn anew for each target and does not follow the
                            // direction of the swapped line.
                            given = MatchDataPool::RandomInt(1, 100) <= 50 ? PiecesEffect_Horizontal : PiecesEffect_Vertical;
                            break;
                        case EffectSwap_ColorWithBomb: given = PiecesEffect_Bomb; break;
                        case EffectSwap_ColorWithFish: given = PiecesEffect_Fish; break;
                        default: break;
                    }
                    if (given != PiecesEffect_None) {
                        pieces->changePiecesEffect(given);
                        auto* director = GameDirector::getInstanceIfExists();
                        if (auto marks = director ? director->getCustomMarkControl() : nullptr)
                            marks->tryCollectMarkWithFixedPieces(pieces, CustomMarkCollect_ColorEffectChange);
                    }
                }
            }
            // Exactly one of the two happens: the locks are given back now, or they stay on while
            // the piece waits in the auto-match queue.
            if (releaseIt) {
                release(pieces);
            } else {
                pieces->BeColorEffectHit = true;
                control.piecesIntoAutoMatch(pieces);
                queued = true;
            }
        }
        if (postColorTargetAndMoveOn<MsgColorWithNormalEffectMatchInProcess>(
                Msg_ColorWithNormalEffectMatchInProcess, pieces, queued, d.ColorPiecesID, d.checkIndex, count,
                MatchConfig::Cof_EffectColorWithEffectEachWaitTime, d.DelayTime))
            return;
    }
    // Reached only after the last target, so the colour stays marked as aimed at while targets are
    // still being handed out.
    control.AutoMatchTimeGap(MatchConfig::Cof_EffectColorWithEffectWaitTime_2);
    if (d.aimPiecesType != PiecesType_None) level.normalPiecesTypeColorAim[d.aimPiecesType] = false;
    d.MatchComplete = true;
}

// Each side is half of the ring, open towards the other side. For a block at columns 3 and 4 in
// row 5, distance 1 gives side A (2,4), (2,5), (2,6), (3,6), (3,4) and side B (5,4), (5,5), (5,6),
// (4,6), (4,4): ten cells, none twice.
std::vector<CoordinateInt> MatchEffectTimeline::colorWithColorRingCells(const ColorWithColorMatchDelay& d, int32_t dist,
                                                                        bool sideA) {
    std::vector<CoordinateInt> cells;
    if (d.horizontalRelation) {
        const int32_t r = d.rowA;
        // Taking the smaller column makes side A the left one, whichever of the two pieces was
        // recorded as A.
        const int32_t l = std::min(d.columnA, d.columnB);
        const int32_t edge = sideA ? l - dist : l + 1 + dist;
        for (int32_t i = -dist; i <= dist; ++i) cells.emplace_back(edge, r + i);
        // Stops one short of dist, because the corner cells already came with the edge loop above.
        for (int32_t step = 0; step < dist; ++step) {
            const int32_t x = sideA ? l - step : l + 1 + step;
            cells.emplace_back(x, r + dist);
            cells.emplace_back(x, r - dist);
        }
        return cells;
    }
    const int32_t c = d.columnA;
    // In the upright case side A lies towards the larger rows. For rows 4 and 5 in column 3,
    // distance 1 puts its edge at row 6 and its two flank cells at (2,5) and (4,5).
    const int32_t t = std::max(d.rowA, d.rowB);
    const int32_t edge = sideA ? t + dist : t - 1 - dist;
    for (int32_t i = -dist; i <= dist; ++i) cells.emplace_back(c + i, edge);
    for (int32_t step = 0; step < dist; ++step) {
        const int32_t y = sideA ? t + step : t - 1 - step;
        cells.emplace_back(c - dist, y);
        cells.emplace_back(c + dist, y);
    }
    return cells;
}

// Model 2 strikes the whole zone in one go; any other model sends out one ring per wait. Both
// endings lower the global swap lock once, and an added exit that completes the record would have
// to do the same.
void MatchEffectTimeline::handleColorWithColorDelayMatch(ColorWithColorMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    if (MatchConfig::Cof_ColorWithColorMatchModel == 2) {
        for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn; ++column) {
            for (int32_t row = MatchDataPool::MZ_StartRow; row <= MatchDataPool::MZ_EndRow; ++row) {
                strike(d.matchInfo, column, row);
                hitFourFences(d.matchInfo, column, row);
            }
        }
        level.decreaseGlobalSwapLock();
        d.MatchComplete = true;
        return;
    }
    // MatchTimes counts the rings already struck, so a count of 0 means distance 1. The two
    // swapped cells are therefore never part of a ring.
    const int32_t dist = d.MatchTimes + 1;
    // Walking over pointers to the flags lets one body serve both sides; comparing the address
    // tells which side is meant.
    for (bool* sideComplete : {&d.completeA, &d.completeB}) {
        if (*sideComplete) continue;
        bool anyInZone = false;
        for (const auto& cell : colorWithColorRingCells(d, dist, sideComplete == &d.completeA)) {
            if (!inMatchZone(cell.column, cell.row)) continue;
            anyInZone = true;
            strike(d.matchInfo, cell.column, cell.row);
            hitFourFences(d.matchInfo, cell.column, cell.row);
        }
        // A side is finished at the first ring with no cell in the zone. A ring that is partly
        // outside still strikes the rest, so the two sides can end at different distances.
        if (!anyInZone) *sideComplete = true;
    }
    if (!d.completeA || !d.completeB) {
        d.MatchTimes += 1;
        d.DelayTime = MatchConfig::Cof_ColorWithColorMatchGapTime;
        return;
    }
    level.decreaseGlobalSwapLock();
    d.MatchComplete = true;
}

// ---------------------------------------------------------------- balloon

void MatchEffectTimeline::handleBalloonMatchDelayMatch(BalloonMatchDelay& d, float dTime) {
    if (!d.countDown(dTime)) return;
    // The cells are worked out again in each phase from the same centre, so the release phase
    // covers the same eight cells as the hold phase.
    auto neighbourCells = [&d] {
        std::vector<CoordinateInt> cells;
        for (const auto& dir : balloonNeighbours()) cells.emplace_back(d.column + dir.column, d.row + dir.row);
        return cells;
    };
    if (d.MatchProcessTag == 0) {
        for (const auto& cell : neighbourCells()) {
            // This test must stay the same as the one in the release phase: a cell held here but
            // skipped there would block the fill for good.
            if (level.isExistTileMatchZone(cell.column, cell.row)) holdFill(cell.column, cell.row);
        }
        post(Msg_BalloonBombMatch, std::make_shared<MsgBalloonBombMatch>(d.posX, d.posY));
        d.MatchProcessTag = 1;
        d.DelayTime = MatchConfig::Cof_BalloonStartToBombTime;
        return;
    }
    if (d.MatchProcessTag == 1) {
        for (const auto& cell : neighbourCells()) {
            // Stricter than the hold test. A cell with a tile that cannot be matched now is not
            // struck, yet it stays held and is released with the others.
            if (!level.isExistTileMatchZone(cell.column, cell.row) || !level.isMatchValidAtColumnRow(cell.column, cell.row))
                continue;
            highLight(cell.column, cell.row, MatchType_Balloon);
            strike(d.matchInfo, cell.column, cell.row);
            hitFourFences(d.matchInfo, cell.column, cell.row);
        }
        // The piece is looked up by id because it may have gone since the record was made. A piece
        // already being matched keeps its lock here; 0 means that no piece was locked.
        if (d.lockDropPiecesID != 0) {
            auto pieces = level.getPiecesWithID(d.lockDropPiecesID);
            if (pieces && pieces->MatchState == MatchState_None) pieces->decreaseDropLock(1);
        }
        d.MatchProcessTag = 2;
        d.DelayTime = MatchConfig::Cof_BalloonBombToEndTime;
        return;
    }
    // The balloon's own cell is not among those held in the first phase; this answers the hold
    // taken by the record's creator.
    releaseFill(d.column, d.row);
    for (const auto& cell : neighbourCells()) {
        if (level.isExistTileMatchZone(cell.column, cell.row)) releaseFill(cell.column, cell.row);
    }
    d.MatchProcessTag = 3;
    d.MatchComplete = true;
}

// ---------------------------------------------------------------- jelly cake and jelly bomb

std::vector<CoordinateInt> MatchEffectTimeline::jellyQuarterRingCells(const CoordinateInt& corner,
                                                                      const CoordinateInt& spread, int32_t dist) {
    // For corner (4,4), spread (1,1) and distance 2 this yields (4,6), (5,6), then (6,4), (6,5),
    // then the tip (6,6): 2 * dist + 1 cells. With diagonal unit spreads the four corners of a 2x2
    // item join without overlap, giving 12 cells at distance 1.
    const int32_t x0 = dist * spread.column;
    const int32_t y0 = dist * spread.row;
    const int32_t sx = signOf(x0);
    const int32_t sy = signOf(y0);
    std::vector<CoordinateInt> cells;
    // Stepping by the sign lands exactly on x0 in either direction. A spread of 0 gives both a
    // zero step and a zero end, so the loop does not run at all.
    for (int32_t x = 0; x != x0; x += sx) cells.emplace_back(corner.column + x, corner.row + y0);
    for (int32_t y = 0; y != y0; y += sy) cells.emplace_back(corner.column + x0, corner.row + y);
    cells.emplace_back(corner.column + x0, corner.row + y0);
    return cells;
}

// Strikes the next ring for each corner that is still open. It returns true only in the call that
// finds all corners finished, so callers can hang their closing work on it.
bool MatchEffectTimeline::jellySquareStep(JellySquareBombMatchDelay& d, MyElement sparedElement) {
    const int32_t dist = d.MatchTimes + 1;
    std::vector<SquareCornerTypeEnum> leftZone;
    for (const auto& [corner, cornerPos] : d.cornerPosList) {
        // The result is dereferenced without a test, so each corner in cornerPosList needs an
        // entry in completeList and in spreadBaseList too.
        if (*d.completeList.get(corner)) continue;
        bool anyInZone = false;
        for (const auto& cell : jellyQuarterRingCells(cornerPos, *d.spreadBaseList.get(corner), dist)) {
            if (!inMatchZone(cell.column, cell.row)) continue;
            anyInZone = true;
            // Cells holding the spared element are not struck, which keeps the explosion from
            // hitting items of its own kind; the fences around them are still hit.
            if (!level._items(cell.column, cell.row)->isHaveFixedItem(sparedElement)) strike(d.matchInfo, cell.column, cell.row);
            hitFourFences(d.matchInfo, cell.column, cell.row);
        }
        if (!anyInZone) leftZone.push_back(corner);
    }
    // Finished corners are written back only after the pass, so completeList does not change while
    // the corners are being walked.
    for (auto corner : leftZone) d.completeList.insert_or_assign(corner, true);
    // One open corner is enough to go on: the ring count rises and the next ring waits for the
    // gap, which both jelly kinds share.
    for (const auto& entry : d.completeList) {
        if (!entry.second) {
            d.MatchTimes += 1;
            d.DelayTime = MatchConfig::Cof_JellyCakeBombMatchGapTime;
            return false;
        }
    }
    d.MatchComplete = true;
    return true;
}

void MatchEffectTimeline::handleJellyCakeBombDelayMatch(JellyCakeBombMatchDelay& d, float dTime) {
    // The order of the two tests matters: the ring step has side effects and may run only when the
    // countdown is over. The lines below run once, after the last ring.
    if (!d.countDown(dTime) || !jellySquareStep(d, Ele_JellyCake)) return;
    auto* director = GameDirector::getInstanceIfExists();
    // The control is told while the record still holds the item; only then is the reference
    // dropped. Without a director or control the notice is skipped but the reference is dropped
    // all the same.
    if (auto jellyCakes = director ? director->getJellyCakeControl() : nullptr) jellyCakes->jellyCakeBombOver(d.JellyCake);
    d.JellyCake.reset();
}

void MatchEffectTimeline::handleJellyBombBombDelayMatch(JellyBombBombMatchDelay& d, float dTime) {
    if (!d.countDown(dTime) || !jellySquareStep(d, Ele_JellyBomb)) return;
    auto* director = GameDirector::getInstanceIfExists();
    // As with the cake, the item is handed over before the record lets go of it.
    if (auto jellyBombs = director ? director->getJellyBombControl() : nullptr) jellyBombs->jellyBombBombOver(d.JellyBomb);
    d.JellyBomb.reset();
}

// ---------------------------------------------------------------- magic stone, magic box, rocket shell

void MatchEffectTimeline::checkMagicStoneShowMagic(const std::shared_ptr<ItemMagicStone>& magicStone) {
    // NeedShowMagic is only read here; the handler clears it when the effect is over.
    if (!magicStone || !magicStone->NeedShowMagic) return;
    const int32_t column = magicStone->Column;
    const int32_t row = magicStone->Row;
    auto record = std::make_shared<MagicStoneMatchDelay>(column, row, magicStone, MatchConfig::Cof_MagicStoneBombGapTime,
                                                         MatchConfig::Cof_MagicStoneMatchWaitTime);
    // Each table is a triangle pointing the stone's way, without the stone's own cell. For a stone
    // at (4,4) facing top: (2,4), (3,4), (5,4), (6,4) in its row, (3,5), (4,5), (5,5) in the next
    // and the tip (4,6).
    static const std::vector<CoordinateInt> top{{-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 2}};
    static const std::vector<CoordinateInt> right{{0, 2}, {0, 1}, {0, -1}, {0, -2}, {1, 1}, {1, 0}, {1, -1}, {2, 0}};
    static const std::vector<CoordinateInt> down{{-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {-1, -1}, {0, -1}, {1, -1}, {0, -2}};
    static const std::vector<CoordinateInt> left{{0, 2}, {0, 1}, {0, -1}, {0, -2}, {-1, 1}, {-1, 0}, {-1, -1}, {-2, 0}};
    static const std::vector<CoordinateInt> none;
    // A direction without a table keeps the empty list, so the record is still queued and the
    // start message still posted, just without targets.
    const std::vector<CoordinateInt>* offsets = &none;
    switch (magicStone->Direction) {
        case Direction_Top: offsets = &top; break;
        case Direction_Right: offsets = &right; break;
        case Direction_Down: offsets = &down; break;
        case Direction_Left: offsets = &left; break;
        default: break;
    }
    for (const auto& offset : *offsets) {
        const int32_t c = column + offset.column;
        const int32_t r = row + offset.row;
        if (!level.isExistTileMatchZone(c, r) || !level.isMatchValidAtColumnRow(c, r)) continue;
        const auto& items = level._items(c, r);
        // A cell with occupying terrain counts as a target only if it holds an item that reacts to
        // effect matches.
        if (!items->isHaveOccupyTerrain() || items->isHaveNeedEffectMatchItem()) record->willMatchList.emplace_back(c, r);
    }
    control.increaseDelayMatch(record);
    post(Msg_MagicStoneBombStart, std::make_shared<MsgMagicStoneBombStart>(magicStone, record->willMatchList));
}

void MatchEffectTimeline::handleMagicStoneBombDelayMatch(MagicStoneMatchDelay& d, float dTime) {
    // The duration runs from the first frame, alongside the countdown to the strike, so it covers
    // the whole effect and not just the part after the strike.
    d.DurationTime -= dTime;
    // The strike comes before the duration test, so it takes place even if the duration has
    // already run out. The record then completes in a later call at the earliest.
    if (!d.BombComplete) {
        if (!d.countDown(dTime)) return;
        for (const auto& cell : d.willMatchList) strike(d.matchInfo, cell.column, cell.row);
        d.BombComplete = true;
        return;
    }
    if (d.DurationTime > 0.0f) return;
    d.MatchComplete = true;
    if (d.magicStone) d.magicStone->NeedShowMagic = false;
}

void MatchEffectTimeline::eleStrikeMatch_MagicBox(const std::vector<std::pair<CoordinateInt, uint64_t>>& targetPosList) {
    for (const auto& [cell, piecesId] : targetPosList) {
        // One record per target, each with its own countdown and match info, so one target going
        // away does not affect the others.
        auto record = std::make_shared<SingleMatchDelay>(cell.column, cell.row, MatchConfig::Cof_MagicBoxHandleMatchTime);
        record->matchInfo->matchType = MatchType_MagicBox;
        if (piecesId != 0) {
            // The drop lock and TargetPiecesID are set together, so a stored id means that a lock
            // was taken and has to be given back. If the id is 0 or the piece is gone, the record
            // still strikes its cell.
            if (auto pieces = level.getPiecesWithID(piecesId)) {
                pieces->increaseDropLock(1);
                record->TargetPiecesID = piecesId;
            }
        }
        control.increaseDelayMatch(record);
    }
}

void MatchEffectTimeline::eleStrikeMatch_RocketShell(const std::shared_ptr<ItemRocketShell>& rocketShell) {
    if (!rocketShell) return;
    const int32_t column = rocketShell->Column;
    const int32_t row = rocketShell->Row;
    // The shell reuses the ordinary line effects with no swap type and only replaces the spread
    // gap on the returned record. Any other PlaceType starts nothing.
    if (rocketShell->PlaceType == Place_Vertical) {
        if (auto line = effectVerticalPiecesMatch(column, row, EffectSwap_None, MatchWay_None))
            line->GapTimeEachSpread = MatchConfig::Cof_RocketGapTimeEachSpread;
    } else if (rocketShell->PlaceType == Place_Horizontal) {
        if (auto line = effectHorizontalPiecesMatch(column, row, EffectSwap_None, MatchWay_None))
            line->GapTimeEachSpread = MatchConfig::Cof_RocketGapTimeEachSpread;
    }
}

}  // namespace MatchThree
