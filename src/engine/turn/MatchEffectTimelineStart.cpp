// The starts of timed effects: each builds its record with the first wait, takes the holds that
// the record's last phase gives back, queues the record and posts the start message. Single
// specials and the bomb prop are started by the hit machinery, the balloon by the chain pass,
// the combinations by the swap of two specials.

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/controls/FishControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchEffectTimeline.h"
#include "engine/turn/MatchSwap.h"

namespace MatchThree {

namespace {

void post(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) { MsgDispatch::getInstance().postMsg(type, msg); }

// Treats both line directions as one kind, so that a colour bomb swapped with a vertical line also
// accepts horizontal lines as targets, and the other way round.
bool isLine(PiecesEffectType effect) { return effect == PiecesEffect_Vertical || effect == PiecesEffect_Horizontal; }

}  // namespace

// Off-board coordinates and cells without an items entry both answer false, so callers can pass a
// position unchecked. The bounds test has to come first because the items table is indexed right
// after it.
bool MatchEffectTimeline::cellHoldsJam(int32_t column, int32_t row) const {
    if (!level.isValidColumnRow(column, row)) return false;
    const auto& items = level._items(column, row);
    return items && items->isHaveFixedItem(Ele_Jam);
}

// Freezes a piece that a colour effect has chosen, so it neither matches normally, drops nor swaps
// before its strike. Each call raises the locks again, so a piece should go through here once per
// effect; the target lists are built with that in mind.
void MatchEffectTimeline::lockColorTarget(Pieces& pieces) {
    pieces.NormalMatchEnable = false;
    pieces.increaseDropLock(1);
    pieces.increaseSwapLock();
    // This lock depends on a config switch, so the code that releases a target has to follow the
    // same switch for the locks to balance.
    if (MatchConfig::Cof_ColorEffectMatchForbidTargetBeMatch) pieces.increaseBeEffectMatchLock();
}

// ---------------------------------------------------------------- fish

void MatchEffectTimeline::effectFishPiecesMatch(PiecesType piecesType, int32_t column, int32_t row, uint64_t piecesID) {
    // A fish match has two parts: the ring of cells around the fish, and one or two flights that
    // leave from the same cell. Both flights share the start position and piece type.
    std::vector<FishFlyInfo> flights;
    flights.emplace_back(piecesType, FishMix_None, column, row);
    flights.back().fishPiecesID = static_cast<int64_t>(piecesID);
    // The extra fish gets no piece id, because the id belongs to the one piece that really stood
    // on the cell; its field keeps the default.
    if (level.DoubleAmountFish) flights.emplace_back(piecesType, FishMix_None, column, row);
    // The ring is built while the arguments are evaluated, so its record is queued before the
    // flight record, and its cells are known when the targets are chosen.
    strikeFishFly(flights, fishRoundMatch(column, row, FishMix_None));
}

// Queues the ring around a fish and returns the record, whose matchPosList strikeFishFly later
// uses both as exclusions and in the start message. The ring is four neighbours, or eight when two
// fish are combined.
std::shared_ptr<FishRoundMatchDelay> MatchEffectTimeline::fishRoundMatch(int32_t column, int32_t row, FishMixType fishMixType) {
    auto record = std::make_shared<FishRoundMatchDelay>(column, row, fishMixType);
    record->matchInfo->attackJam = cellHoldsJam(column, row);
    control.increaseDelayMatch(record);
    // For a fish at column 3, row 5 these give (3,6), (3,4), (2,5) and (4,5); the fish-with-fish
    // mix adds the four diagonals (2,6), (4,6), (4,4) and (2,4).
    std::vector<CoordinateInt> offsets{{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    if (fishMixType == FishMix_FishFish) offsets.insert(offsets.end(), {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}});
    // The centre is held here but not added to matchPosList, so a release that walks the list
    // alone would leave this cell held.
    holdFill(column, row);
    for (const auto& offset : offsets) {
        const int32_t c = column + offset.column;
        const int32_t r = row + offset.row;
        // The zone test guards the list and the hold together, so each neighbour added to the list
        // has exactly one hold from this loop, and cells outside the zone have neither.
        if (!level.isExistTileMatchZone(c, r)) continue;
        record->matchPosList.emplace_back(c, r);
        holdFill(c, r);
    }
    return record;
}

// Chooses a target for each fish, reserves it, and queues one record for all the flights. The
// caller's list is changed on the way, since attachJam is written back into its entries.
std::shared_ptr<FishMatchDelay> MatchEffectTimeline::strikeFishFly(std::vector<FishFlyInfo>& fishFlyList,
                                                                   const std::shared_ptr<FishRoundMatchDelay>& ring) {
    // Cells of queued automatic matches and of the ring are due to be struck anyway, so they are
    // handed to the target search as places to leave out.
    std::vector<CoordinateInt> exclusions;
    for (const auto& queued : control._autoMatchList) {
        if (queued) exclusions.emplace_back(queued->Column, queued->Row);
    }
    exclusions.insert(exclusions.end(), ring->matchPosList.begin(), ring->matchPosList.end());
    // One flight time serves the whole record and is chosen by the ring's mix type, not by the mix
    // type of the single fish. The same value goes to the target reservation, which keeps the two
    // in step.
    const float flyTime =
        ring->FishMixType == FishMix_FishFish ? MatchConfig::Cof_FishWithFishFlyTime : MatchConfig::Cof_FishFlyWaitTime;
    auto record = std::make_shared<FishMatchDelay>(flyTime);
    control.increaseDelayMatch(record);
    for (auto& fish : fishFlyList) {
        // One fish starting on jam is enough to set the flag for the whole record, while attachJam
        // stays separate for each fish. Neither flag is cleared here, so a value set by the caller
        // survives.
        if (cellHoldsJam(fish.startColumn, fish.startRow)) {
            record->matchInfo->attackJam = true;
            fish.attachJam = true;
        }
        // The pair (-1, -1) stands for no target and also remains when there is no fishControl.
        // The bounds check below therefore doubles as the null check for the reservation.
        // Reserving inside the loop means that the next fish searches after the earlier targets
        // have been taken.
        CoordinateInt target(-1, -1);
        if (control.fishControl) target = control.fishControl->findTargetPos(fish, exclusions);
        // A fish without a target reserves nothing: its flight strikes nothing.
        if (level.isValidColumnRow(target.column, target.row))
            control.fishControl->strikeTargetPos(target.column, target.row, flyTime);
        // A flight is added even when its target is (-1, -1), so the record has one entry per
        // fish, in the caller's order. The assignments that follow use back() and so must stay
        // directly behind this call.
        record->increaseFishFly(fish.piecesType, fish.fishMixType, fish.startColumn, fish.startRow, target.column, target.row,
                                fish.attachJam);
        // The views tell the fish apart by the piece they came from.
        record->FishFlyList.back().fishPiecesID = fish.fishPiecesID;
        record->FishFlyList.back().targetForMission = fish.targetForMission;
    }
    // Posted after the loop, when each flight has its target, jam flag and piece id.
    post(Msg_FishStartFly, std::make_shared<MsgFishStartFly>(record->FishFlyList, ring->matchPosList));
    return record;
}

// ---------------------------------------------------------------- lines

void MatchEffectTimeline::handleHorVerMatchStart(int32_t column, int32_t row, MatchEffectDelay& matchDelay,
                                                 MatchWayEnum matchWay) {
    // Makes both halves of a line agree about jam. The record's type tag decides the cast, so the
    // tag must match the real class; a record of another type leaves second null and is not
    // touched.
    InfoPtr second;
    if (matchDelay.DelayMatchType == DelayMatch_Vertical) second = static_cast<VerticalMatchDelay&>(matchDelay).matchInfoBottom;
    if (matchDelay.DelayMatchType == DelayMatch_Horizontal)
        second = static_cast<HorizontalMatchDelay&>(matchDelay).matchInfoRight;
    if (!second) return;
    // This call works on the first half's info, and the flag is copied to the second half
    // afterwards. Copying earlier would miss whatever the call decides about jam.
    control.handleEffectMatchCreateJam(column, row, *matchDelay.matchInfo, matchWay == MatchWay_CrossProp);
    second->attackJam = matchDelay.matchInfo->attackJam;
}

namespace {

// The line's own message unless a combination or a prop announces it.
bool announcesItself(EffectSwapEnum effectSwapType, MatchWayEnum matchWay) {
    // With no swap and MatchWay_None the line posts its own message; a line started with
    // MatchWay_LineProp, MatchWay_CrossProp or any swap type stays silent here.
    return effectSwapType == EffectSwap_None && matchWay != MatchWay_CrossProp && matchWay != MatchWay_LineProp;
}

// The None values mean nothing to say, so they leave what the record's constructor put into the
// infos. The loop goes over pointers, so the writes reach the originals.
void describeHalves(MatchInfoDef& first, MatchInfoDef& second, EffectSwapEnum effectSwapType, MatchWayEnum matchWay) {
    for (MatchInfoDef* info : {&first, &second}) {
        if (effectSwapType != EffectSwap_None) info->effectSwapType = effectSwapType;
        if (matchWay != MatchWay_None) info->matchWay = matchWay;
    }
}

}  // namespace

// Starts a vertical line as one record with a top and a bottom half. The record is returned so
// that a caller that starts the line silently can still reach it and its ids.
std::shared_ptr<VerticalMatchDelay> MatchEffectTimeline::effectVerticalPiecesMatch(int32_t column, int32_t row,
                                                                                   EffectSwapEnum effectSwapType,
                                                                                   MatchWayEnum matchWay) {
    auto record = std::make_shared<VerticalMatchDelay>(column, row, MatchConfig::Cof_VerticalMatchWaitTime_1);
    control.increaseDelayMatch(record);
    holdFill(column, row);
    // The halves get their swap type and match way before the jam step, which receives the first
    // half's info and so sees it already filled in.
    describeHalves(*record->matchInfo, *record->matchInfoBottom, effectSwapType, matchWay);
    handleHorVerMatchStart(column, row, *record, matchWay);
    if (announcesItself(effectSwapType, matchWay)) {
        auto msg = std::make_shared<MsgVerticalMatch>(column, row, matchWay);
        // The message repeats the ids of the record's two halves, so a listener can tie what it
        // shows to the right half.
        msg->top_id = record->TopUUID;
        msg->bottom_id = record->BottomUUID;
        post(Msg_VerticalMatch, msg);
    }
    return record;
}

// The same steps as for the vertical line, with left and right halves in place of top and bottom.
// A change to the order of steps in one of them normally belongs in the other too.
std::shared_ptr<HorizontalMatchDelay> MatchEffectTimeline::effectHorizontalPiecesMatch(int32_t column, int32_t row,
                                                                                       EffectSwapEnum effectSwapType,
                                                                                       MatchWayEnum matchWay) {
    auto record = std::make_shared<HorizontalMatchDelay>(column, row, MatchConfig::Cof_HorizontalMatchWaitTime_1);
    control.increaseDelayMatch(record);
    holdFill(column, row);
    describeHalves(*record->matchInfo, *record->matchInfoRight, effectSwapType, matchWay);
    handleHorVerMatchStart(column, row, *record, matchWay);
    if (announcesItself(effectSwapType, matchWay)) {
        auto msg = std::make_shared<MsgHorizontalMatch>(column, row, matchWay);
        msg->left_id = record->LeftUUID;
        msg->right_id = record->RightUUID;
        post(Msg_HorizontalMatch, msg);
    }
    return record;
}

// ---------------------------------------------------------------- bombs

std::vector<std::vector<CoordinateInt>> MatchEffectTimeline::bombWaves(int32_t column, int32_t row,
                                                                       const std::vector<int32_t>& range,
                                                                       const CoordinateInt* skipped) const {
    // Turns a flat list of column and row offsets into groups of board cells, ordered from the
    // nearest to the farthest. Distance is the larger of the two absolute offsets, so a diagonal
    // neighbour counts as 1 and the offset (2,1) as 2.
    std::vector<CoordinateInt> offsets;
    // Numbers are read in pairs and a leftover last one is ignored: five numbers give two offsets.
    // Writing the test as i + 1 < size also avoids an unsigned wrap-around when the list is empty.
    for (std::size_t i = 0; i + 1 < range.size(); i += 2) offsets.emplace_back(range[i], range[i + 1]);
    // An empty range falls back to the five by five square without its centre, which is 24
    // offsets.
    if (offsets.empty()) {
        for (int32_t dc = -2; dc <= 2; ++dc) {
            for (int32_t dr = -2; dr <= 2; ++dr) {
                if (dc != 0 || dr != 0) offsets.emplace_back(dc, dr);
            }
        }
    }
    // The ordered map yields the distances in rising order. A distance with no usable cell gets no
    // entry, so the position of a wave is not its distance: if all cells at distance 1 drop out,
    // the first wave holds those at distance 2.
    std::map<int32_t, std::vector<CoordinateInt>> byDistance;
    for (const auto& offset : offsets) {
        const int32_t c = column + offset.column;
        const int32_t r = row + offset.row;
        // The skipped position is a board cell, not an offset, so it is compared after the centre
        // has been added.
        if (skipped && skipped->equal(c, r)) continue;
        if (!level.isExistTileMatchZone(c, r) || !level.isMatchValidAtColumnRow(c, r)) continue;
        byDistance[std::max(std::abs(offset.column), std::abs(offset.row))].emplace_back(c, r);
    }
    std::vector<std::vector<CoordinateInt>> waves;
    for (auto& entry : byDistance) waves.push_back(std::move(entry.second));
    return waves;
}

std::shared_ptr<BombMatchDelay> MatchEffectTimeline::effectBombPiecesMatch(int32_t column, int32_t row) {
    auto record = std::make_shared<BombMatchDelay>(column, row, MatchConfig::Cof_BombMatchWaitTime_1);
    control.increaseDelayMatch(record);
    holdFill(column, row);
    // The config picks one of two forms: a flat list struck together, or waves struck one after
    // another. This function fills just the one that applies.
    if (MatchConfig::Cof_BombMatchHandleType == 1)
        record->bombMatchList = control.getBombMatchList(column, row);
    else
        record->bombMatchOneByOneList = bombWaves(column, row, MatchConfig::Cof_Match_Bomb_Range, nullptr);
    if (cellHoldsJam(column, row)) {
        const auto pieces = level.getPiecesWithPos(column, row);
        const auto& items = level._items(column, row);
        // Jam spreads from the bomb unless the piece or the cell's items carry a break-jam mark.
        // The piece may be missing and is tested for null; items needs no test, because
        // cellHoldsJam has already found a jam item in it.
        if (!(pieces && pieces->isBreakJamSpread()) && !items->isHaveBreakJamSpread()) record->matchInfo->attackJam = true;
    }
    // The message carries bombMatchList in both modes, and in wave mode nothing has been added to
    // that list here.
    post(Msg_BombMatch, std::make_shared<MsgBombMatch>(column, row, record->bombMatchList));
    return record;
}

// The prop version of the bomb works on a fixed five by five square instead of a configured range.
// It posts no start message itself and returns the record to its caller.
std::shared_ptr<BombPropMatchDelay> MatchEffectTimeline::effectBombPropMatch(int32_t column, int32_t row) {
    auto record = std::make_shared<BombPropMatchDelay>(column, row, MatchConfig::Cof_BombPropMatchWaitTime_1);
    control.increaseDelayMatch(record);
    holdFill(column, row);
    // Collects the usable cells at exactly distance d, meaning the outline of a square: up to 8
    // cells for d = 1 and up to 16 for d = 2.
    auto ring = [&](int32_t d) {
        std::vector<CoordinateInt> cells;
        for (int32_t dc = -d; dc <= d; ++dc) {
            for (int32_t dr = -d; dr <= d; ++dr) {
                if (std::max(std::abs(dc), std::abs(dr)) != d) continue;
                const int32_t c = column + dc;
                const int32_t r = row + dr;
                if (level.isExistTileMatchZone(c, r) && level.isMatchValidAtColumnRow(c, r)) cells.emplace_back(c, r);
            }
        }
        return cells;
    };
    const CoordinateInt centre(column, row);
    if (MatchConfig::Cof_BombPropMatchHandleType == 1) {
        record->bombMatchList.push_back(centre);
        // The flat list runs centre, outer ring, inner ring, whereas the wave form below goes
        // outwards from the centre. The centre is put in without the zone and match tests that the
        // ring cells must pass.
        for (int32_t d : {2, 1}) {
            const auto cells = ring(d);
            record->bombMatchList.insert(record->bombMatchList.end(), cells.begin(), cells.end());
        }
    } else {
        // There are three waves here even if a ring comes out empty, unlike bombWaves, which
        // leaves empty distances out.
        record->bombPropMatchOneByOneList = {{centre}, ring(1), ring(2)};
    }
    record->matchInfo->attackJam = cellHoldsJam(column, row);
    return record;
}

// ---------------------------------------------------------------- colour bomb

std::shared_ptr<ColorMatchDelay> MatchEffectTimeline::effectColorPiecesMatch(const std::shared_ptr<Pieces>& colorPieces,
                                                                             PiecesType piecesType) {
    // The targets are chosen first and locked at once, before the record is built. A target
    // position without a piece is skipped for locking but stays in the list.
    auto targets = control.getColorMatchTargets(piecesType);
    for (const auto& target : targets) {
        if (auto pieces = level.getPiecesWithPos(target.column, target.row)) lockColorTarget(*pieces);
    }
    auto record = std::make_shared<ColorMatchDelay>(colorPieces->Column, colorPieces->Row, piecesType, colorPieces->ObjUUID(),
                                                    targets, MatchConfig::Cof_ColorEffectMatchWaitTime_1);
    record->matchInfo->attackJam = cellHoldsJam(colorPieces->Column, colorPieces->Row);
    control.increaseDelayMatch(record);
    // The record has received its targets by now, so the list can be given away. It must not be
    // read after this, which is why the time below counts the record's own list.
    auto msg = std::make_shared<MsgColorMatch>(colorPieces, std::move(targets));
    msg->targetPiecesType = piecesType;
    post(Msg_ColorMatch, msg);
    // The colour bomb stays on the board until its strikes are done.
    colorPieces->MatchProcessTime = MatchConfig::Cof_PiecesMatchNeedTime + MatchConfig::Cof_ColorEffectMatchWaitTime_2 +
                                    MatchConfig::Cof_ColorEffectMatchWaitTime_1 +
                                    MatchConfig::Cof_ColorEffectMatchEachWaitTime *
                                        static_cast<float>(record->willMatchRecordList.size());
    return record;
}

// ---------------------------------------------------------------- balloon

std::shared_ptr<BalloonMatchDelay> MatchEffectTimeline::createBalloonBombMatch(const std::shared_ptr<Pieces>& balloonPieces,
                                                                               float delayTime) {
    // Builds the balloon's record from its cell and from its current drawn position, both read at
    // the moment of the call. No message is posted here.
    const int32_t column = balloonPieces->Column;
    const int32_t row = balloonPieces->Row;
    auto record = std::make_shared<BalloonMatchDelay>(column, row, balloonPieces->CurrentPos.x, balloonPieces->CurrentPos.y,
                                                      delayTime);
    control.increaseDelayMatch(record);
    holdFill(column, row);
    // A balloon that also carries an effect is kept from dropping, and its id goes into the record
    // so that the lock can be given back to the same piece. For a plain balloon no lock is taken
    // and the id keeps its default.
    if (!balloonPieces->isEffectNone()) {
        balloonPieces->increaseDropLock(1);
        record->lockDropPiecesID = balloonPieces->ObjUUID();
    }
    record->matchInfo->attackJam = cellHoldsJam(column, row);
    return record;
}

// ---------------------------------------------------------------- swap combinations

void MatchEffectTimeline::startSwapCombination(EffectSwapEnum effectSwapType, const MatchSwap& swap,
                                               const std::shared_ptr<Pieces>& first, const std::shared_ptr<Pieces>& second,
                                               bool jamArmed) {
    // The two pairs of names have different jobs: first and second give the roles, with the colour
    // bomb as first in the colour cases, while PiecesA gives the centre for the line and fish
    // combinations. PiecesA must be one of the two pieces.
    const std::shared_ptr<Pieces> centrePieces = swap.PiecesA;
    const CoordinateInt centre(centrePieces->Column, centrePieces->Row);
    // If PiecesA is first, the partner is second, and otherwise it is first, so the role order
    // does not affect which cell is the centre.
    const std::shared_ptr<Pieces>& partner = centrePieces == first ? second : first;
    const CoordinateInt other(partner->Column, partner->Row);
    auto startMatching = [this, effectSwapType](const std::shared_ptr<Pieces>& pieces) {
        control.piecesIntoMatchOfSwapEffect(pieces, MatchType_SwapEffect, effectSwapType);
    };
    switch (effectSwapType) {
        case EffectSwap_LineWithLine: {
            startMatching(first);
            startMatching(second);
            auto record = std::make_shared<LineWithLineMatchDelay>(centre.column, centre.row, other.column, other.row);
            control.increaseDelayMatch(record);
            // Both swapped cells are held, since both pieces are leaving the board.
            holdFill(centre.column, centre.row);
            holdFill(other.column, other.row);
            auto msg = std::make_shared<MsgLineWithLineMatch>(first, second, centre.column, centre.row);
            msg->left_id = record->left_id;
            msg->right_id = record->right_id;
            msg->top_id = record->top_id;
            msg->bottom_id = record->bottom_id;
            post(Msg_LineWithLineMatch, msg);
            return;
        }
        // The fish combinations hand both pieces to their record, and this function neither starts
        // their matching nor takes a fill hold for them.
        case EffectSwap_FishWithLine:
            control.increaseDelayMatch(std::make_shared<FishWithLineMatchDelay>(first, second, centre.column, centre.row));
            post(Msg_FishWithLineMatch, std::make_shared<MsgFishWithLineMatch>(first, second, 1));
            return;
        case EffectSwap_FishWithFish:
            control.increaseDelayMatch(std::make_shared<FishWithFishMatchDelay>(first, second, centre.column, centre.row));
            post(Msg_FishWithFishMatch, std::make_shared<MsgFishWithFishMatch>(first, second, 1));
            return;
        case EffectSwap_FishWithBomb:
            control.increaseDelayMatch(std::make_shared<FishWithBombMatchDelay>(first, second, centre.column, centre.row));
            post(Msg_FishWithBombMatch, std::make_shared<MsgFishWithBombMatch>(first, second, 1));
            return;
        case EffectSwap_BombWithLine: {
            startMatching(first);
            startMatching(second);
            auto record = std::make_shared<BombWithLineMatchDelay>(centre.column, centre.row, other.column, other.row);
            // The three by three block is listed from the centre outwards to the corners.
            for (const CoordinateInt& offset : {CoordinateInt(0, 0), CoordinateInt(0, 1), CoordinateInt(0, -1),
                                                CoordinateInt(-1, 0), CoordinateInt(1, 0), CoordinateInt(-1, 1),
                                                CoordinateInt(-1, -1), CoordinateInt(1, 1), CoordinateInt(1, -1)}) {
                const CoordinateInt cell(centre.column + offset.column, centre.row + offset.row);
                record->centerRoundPosList.push_back(cell);
                // All nine cells go into centerRoundPosList, but those outside the zone are not
                // held. A release that walks the list needs the same zone test, or it would give
                // back holds that were not taken.
                if (inMatchZone(cell.column, cell.row)) holdFill(cell.column, cell.row);
            }
            control.increaseDelayMatch(record);
            auto msg = std::make_shared<MsgBombWithLineMatch>(first, second, centrePieces);
            msg->centerColumn = centre.column;
            msg->centerRow = centre.row;
            // The blast has three lines in each of the four directions, and each one has its own
            // id to link the view with the record.
            msg->left_1_id = record->left_1_id;
            msg->left_2_id = record->left_2_id;
            msg->left_3_id = record->left_3_id;
            msg->right_1_id = record->right_1_id;
            msg->right_2_id = record->right_2_id;
            msg->right_3_id = record->right_3_id;
            msg->top_1_id = record->top_1_id;
            msg->top_2_id = record->top_2_id;
            msg->top_3_id = record->top_3_id;
            msg->bottom_1_id = record->bottom_1_id;
            msg->bottom_2_id = record->bottom_2_id;
            msg->bottom_3_id = record->bottom_3_id;
            post(Msg_BombWithLineMatch, msg);
            return;
        }
        case EffectSwap_BombWithBomb: {
            startMatching(first);
            startMatching(second);
            // Here the blast is centred on first, not on PiecesA as in the line and fish
            // combinations. The cell of second is left out of the struck cells in both modes.
            const CoordinateInt a(first->Column, first->Row);
            const CoordinateInt b(second->Column, second->Row);
            auto record = std::make_shared<BombWithBombMatchDelay>(a.column, a.row, b.column, b.row,
                                                                   MatchConfig::Cof_BombWithBombWaitTime_1);
            std::vector<CoordinateInt> announced;
            if (MatchConfig::Cof_BombWithBombHandleType == 1) {
                const auto& range = MatchConfig::Cof_Match_BombWithBomb_Range;
                // The offsets are read in pairs as in bombWaves, but there is no fallback: an
                // empty range gives an empty list in this mode.
                for (std::size_t i = 0; i + 1 < range.size(); i += 2) {
                    const int32_t c = a.column + range[i];
                    const int32_t r = a.row + range[i + 1];
                    if (b.equal(c, r) || !level.isExistTileMatchZone(c, r) || !level.isMatchValidAtColumnRow(c, r)) continue;
                    record->bombMatchList.emplace_back(c, r);
                }
                announced = record->bombMatchList;
            } else {
                record->bombWithBombMatchOneByOneList = bombWaves(a.column, a.row, MatchConfig::Cof_Match_BombWithBomb_Range, &b);
                // The message takes a flat list, so the waves are joined in order and the nearest
                // cells still come first.
                for (const auto& wave : record->bombWithBombMatchOneByOneList)
                    announced.insert(announced.end(), wave.begin(), wave.end());
            }
            // The jam flag comes from the caller for this combination and for the colour ones
            // below, instead of being looked up on the cell.
            record->matchInfo->attackJam = jamArmed;
            control.increaseDelayMatch(record);
            holdFill(a.column, a.row);
            holdFill(b.column, b.row);
            post(Msg_BombWithBombMatch, std::make_shared<MsgBombWithBombMatch>(first, second, a.column, a.row, std::move(announced)));
            return;
        }
        // Just the colour bomb is started here. The colour to strike comes from the swap, and the
        // rest is the same path as a colour bomb on its own.
        case EffectSwap_ColorWithNormal:
            startMatching(first);
            effectColorPiecesMatch(first, swap.colorPiecesAimPiecesType);
            return;
        case EffectSwap_ColorWithHor:
        case EffectSwap_ColorWithVer:
        case EffectSwap_ColorWithBomb:
        case EffectSwap_ColorWithFish: {
            startMatching(first);
            const PiecesType aim = swap.colorPiecesAimPiecesType;
            const PiecesEffectType partnerEffect = second->getEffectType();
            // Decides which pieces of the aimed colour may join. Plain and chameleon pieces fit
            // any partner; a piece with another effect must match the partner's. With a horizontal
            // partner a vertical line fits, while with a bomb partner a fish is refused.
            auto suits = [partnerEffect](PiecesEffectType effect) {
                if (effect == PiecesEffect_None || effect == PiecesEffect_Chameleon) return true;
                return isLine(partnerEffect) ? isLine(effect) : effect == partnerEffect;
            };
            // The partner is the first target whatever the aimed colour is, so it is the sole one
            // when the aim is PiecesType_None. The scan skips it, which prevents a second entry
            // and a second set of locks.
            std::vector<std::shared_ptr<Pieces>> targets{second};
            if (aim != PiecesType_None) {
                // The scan goes from the end row back to the start row and through the columns in
                // rising order, which fixes the order of the targets in the list.
                for (int32_t r = MatchDataPool::MZ_EndRow; r >= MatchDataPool::MZ_StartRow; --r) {
                    for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c) {
                        const auto pieces = level.getPiecesWithPos(c, r);
                        if (!pieces || pieces == second || pieces->PiecesType != aim) continue;
                        if (pieces->getEffectType() == PiecesEffect_Gift || !suits(pieces->getEffectType())) continue;
                        if (control.isPiecesCouldAimedByColorEffect(pieces)) targets.push_back(pieces);
                    }
                }
            }
            // Locking waits until the scan is finished, so the aim test sees the pieces without
            // the locks of this combination.
            for (const auto& target : targets) lockColorTarget(*target);
            // The time grows with each target, the partner included: with four targets it is the
            // three fixed waits plus four times the per-target wait. It has to be computed before
            // the list is moved into the message.
            first->MatchProcessTime = MatchConfig::Cof_PiecesMatchNeedTime + MatchConfig::Cof_ColorEffectMatchWaitTime_2 +
                                      MatchConfig::Cof_ColorEffectMatchWaitTime_1 +
                                      MatchConfig::Cof_ColorEffectMatchEachWaitTime * static_cast<float>(targets.size());
            // Automatic matches wait until the record has handed over its last target.
            control.AutoMatchTimeGap(999999.0f);
            // The record gets the list before the message takes it over. Swapping these two steps
            // could leave the record without targets.
            auto record = std::make_shared<ColorWithNormalEffectDelay>(effectSwapType, first->ObjUUID(), targets, aim);
            record->matchInfo->attackJam = jamArmed;
            control.increaseDelayMatch(record);
            auto msg = std::make_shared<MsgColorWithNormalEffectMatch>(first, second, std::move(targets));
            msg->targetPiecesType = aim;
            post(Msg_ColorWithNormalEffectMatch, msg);
            return;
        }
        // Both colour bombs start matching and no targets are chosen or locked here; the record
        // gets just the two positions and its wait.
        case EffectSwap_ColorWithColor: {
            startMatching(first);
            startMatching(second);
            auto record = std::make_shared<ColorWithColorMatchDelay>(first->Column, first->Row, second->Column, second->Row,
                                                                     MatchConfig::Cof_ColorWithColorMatchWaitTime);
            record->matchInfo->attackJam = jamArmed;
            control.increaseDelayMatch(record);
            post(Msg_ColorWithColorMatch, std::make_shared<MsgColorWithColorMatch>(first, second));
            return;
        }
        // Any other swap type, including EffectSwap_None, starts nothing and posts nothing.
        default: return;
    }
}

}  // namespace MatchThree
