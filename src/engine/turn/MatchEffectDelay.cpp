/*
 * Builds the records for matches that fire after a wait: each holds an anchor cell, a remaining
 * time, a kind and a match info carrying its own id. The base constructor fills these in, and the
 * derived constructors then set the match type or way and add what their kind needs, such as
 * spread ids, flights or pieces. After that, countDown is called with elapsed time until it
 * reports that the wait is over. Ids come from one shared creator, so the parts of a spreading
 * match can be told apart.
 */
#include "engine/turn/MatchEffectDelay.h"

#include "engine/elements/kinds/ItemJellyBomb.h"
#include "engine/elements/kinds/ItemJellyCake.h"
#include "engine/elements/kinds/ItemMagicStone.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchUUIDCreator.h"
#include "engine/foundation/Pieces.h"

namespace MatchThree {

namespace {

// Each call draws a new id from the shared creator, so calling it twice for what should be one
// match would split that match in two.
uint64_t freshId() { return MatchUUIDCreator::getInstance().getUUID(); }

// Starts from neutral values, which the derived constructors overwrite where their kind is known
// up front; a kind that sets nothing keeps MatchType_None and MatchWay_Normal.
std::shared_ptr<MatchInfoDef> newMatchInfo() {
    auto info = std::make_shared<MatchInfoDef>(MatchType_None, MatchWay_Normal, EffectSwap_None);
    info->matchUUID = freshId();
    return info;
}

}  // namespace

// The info is created here, before a derived constructor body runs, which is why those bodies can
// write through matchInfo without a null check.
MatchEffectDelay::MatchEffectDelay(int32_t column, int32_t row, float timeSet, DelayMatchTypeEnum type)
    : OriginalColumn(column), OriginalRow(row), DelayMatchType(type), DelayTime(timeSet), matchInfo(newMatchInfo()) {}

// Changes the id inside the existing info, so everyone holding that pointer sees the new one. This
// writes matchInfo alone; the second info of a horizontal or vertical delay is kept equal through
// setEliminateMatchID.
void MatchEffectDelay::refreshMatchUUID() { matchInfo->matchUUID = freshId(); }

// With reset the given cells replace the list, otherwise they are appended and duplicates stay.
// Adding three cells to a list of two gives five, or three with reset.
void MatchEffectDelay::addNeedSkipPos(const std::vector<CoordinateInt>& skipPosList, bool reset) {
    if (reset) needSkipPosList.clear();
    needSkipPosList.insert(needSkipPosList.end(), skipPosList.begin(), skipPosList.end());
}

// Reaching exactly zero counts as finished. The time is not clamped: 0.25 with steps of 0.1 goes
// to 0.15, 0.05 and then -0.05, so the third call returns true, and so would later calls with
// non-negative steps.
bool MatchEffectDelay::countDown(float dTime) {
    DelayTime -= dTime;
    return DelayTime <= 0.0f;
}

SingleMatchDelay::SingleMatchDelay(int32_t column, int32_t row, float timeSet)
    : MatchEffectDelay(column, row, timeSet, DelayMatch_Single) {}

// The cell -1, -1 stands for no anchor, since each flight brings its own start and target.
FishMatchDelay::FishMatchDelay(float flyTime) : MatchEffectDelay(-1, -1, flyTime, DelayMatch_Fish) {}

// Several flights can share this one delay; they then end on the same countdown and carry the same
// match info.
void FishMatchDelay::increaseFishFly(PiecesType piecesType, FishMixType fishMixType, int32_t startColumn,
                                     int32_t startRow, int32_t targetColumn, int32_t targetRow, bool attachJam) {
    FishFlyList.emplace_back(piecesType, fishMixType, startColumn, startRow, targetColumn, targetRow, attachJam);
}

// The parameter type needs its namespace because the class has a member of the same name, which
// hides the type in this scope.
FishRoundMatchDelay::FishRoundMatchDelay(int32_t column, int32_t row, MatchThree::FishMixType fishMixType)
    : MatchEffectDelay(column, row, MatchConfig::Cof_FishRoundWaitTime, DelayMatch_FishRound), FishMixType(fishMixType) {
    matchInfo->matchType = MatchType_FishRound;
}

// The two infos are separate objects that describe one match, so type and match id must agree
// between them. The left and right ids are distinct from that match id and from each other.
HorizontalMatchDelay::HorizontalMatchDelay(int32_t column, int32_t row, float timeSet)
    : MatchEffectDelay(column, row, timeSet, DelayMatch_Horizontal),
      LeftUUID(0),
      RightUUID(0),
      GapTimeEachSpread(MatchConfig::Cof_HorizontalMatchGapTime),
      matchInfoRight(std::make_shared<MatchInfoDef>(MatchType_None, MatchWay_Normal, EffectSwap_None)) {
    setMatchType(MatchType_Horizontal);
    // Copies the id drawn by the base constructor; drawing a fresh one here would make the two
    // directions count as different matches.
    matchInfoRight->matchUUID = matchInfo->matchUUID;
    LeftUUID = freshId();
    RightUUID = freshId();
}

// Change the type through this method, as writing to one info directly would leave the two
// directions disagreeing.
void HorizontalMatchDelay::setMatchType(MatchTypeEnum matchType) {
    matchInfo->matchType = matchType;
    matchInfoRight->matchType = matchType;
}

// Puts both directions under a match id chosen by the caller; LeftUUID and RightUUID stay as they
// were.
void HorizontalMatchDelay::setEliminateMatchID(uint64_t matchID) {
    matchInfo->matchUUID = matchID;
    matchInfoRight->matchUUID = matchID;
}

// Built like the horizontal delay, with top and bottom in place of left and right and its own gap
// time.
VerticalMatchDelay::VerticalMatchDelay(int32_t column, int32_t row, float timeSet)
    : MatchEffectDelay(column, row, timeSet, DelayMatch_Vertical),
      TopUUID(0),
      BottomUUID(0),
      GapTimeEachSpread(MatchConfig::Cof_VerticalMatchGapTime),
      matchInfoBottom(std::make_shared<MatchInfoDef>(MatchType_None, MatchWay_Normal, EffectSwap_None)) {
    setMatchType(MatchType_Vertical);
    // Keeps both directions in one match, as the base has already drawn the id.
    matchInfoBottom->matchUUID = matchInfo->matchUUID;
    TopUUID = freshId();
    BottomUUID = freshId();
}

void VerticalMatchDelay::setMatchType(MatchTypeEnum matchType) {
    matchInfo->matchType = matchType;
    matchInfoBottom->matchType = matchType;
}

// Both infos must change together here too; TopUUID and BottomUUID are untouched.
void VerticalMatchDelay::setEliminateMatchID(uint64_t matchID) {
    matchInfo->matchUUID = matchID;
    matchInfoBottom->matchUUID = matchID;
}

BombMatchDelay::BombMatchDelay(int32_t column, int32_t row, float timeSet)
    : MatchEffectDelay(column, row, timeSet, DelayMatch_Bomb) {
    matchInfo->matchType = MatchType_Bomb;
}

// The record list is taken by value and moved in, so a caller that passes a temporary pays for no
// copy. The colour piece is kept by id only, so this delay does not keep it alive.
ColorMatchDelay::ColorMatchDelay(int32_t column, int32_t row, MatchThree::PiecesType piecesType,
                                 uint64_t colorPiecesID, std::vector<RecordColorMatch> _willMatchRecordList,
                                 float timeSet)
    : MatchEffectDelay(column, row, timeSet, DelayMatch_Color),
      PiecesType(piecesType),
      ColorPiecesID(colorPiecesID),
      willMatchRecordList(std::move(_willMatchRecordList)) {
    matchInfo->matchType = MatchType_Color;
}

// Shares MatchType_Bomb with BombMatchDelay; the delay type is what tells the two apart.
BombPropMatchDelay::BombPropMatchDelay(int32_t column, int32_t row, float timeSet)
    : MatchEffectDelay(column, row, timeSet, DelayMatch_BombProp) {
    matchInfo->matchType = MatchType_Bomb;
}

// Has no anchor cell because the targets are in the list. It marks the match way, not the type,
// which stays MatchType_None.
RandomPropMatchDelay::RandomPropMatchDelay(std::vector<CoordinateInt> _randomMatchPosList)
    : MatchEffectDelay(-1, -1, MatchConfig::Cof_UsePropRandomMatchWaitTime, DelayMatch_RandomMatchProp),
      randomMatchPosList(std::move(_randomMatchPosList)) {
    matchInfo->matchWay = MatchWay_RandomPosProp;
}

// Each of the four arms gets its own id, all different from the id in matchInfo, whose type is
// left at MatchType_None.
LineWithLineMatchDelay::LineWithLineMatchDelay(int32_t centerColumn, int32_t centerRow, int32_t otherColumn,
                                               int32_t otherRow)
    : MatchEffectDelay(centerColumn, centerRow, MatchConfig::Cof_LineWithLineWaitTime_1, DelayMatch_LineWithLine),
      OtherColumn(otherColumn),
      OtherRow(otherRow),
      left_id(freshId()),
      right_id(freshId()),
      top_id(freshId()),
      bottom_id(freshId()) {}

// Three lines in each of four directions need twelve ids, besides the one in matchInfo. The centre
// blast has its own remaining time, which countDown does not lower; it has to be advanced
// separately.
BombWithLineMatchDelay::BombWithLineMatchDelay(int32_t centerColumn, int32_t centerRow, int32_t otherColumn,
                                               int32_t otherRow)
    : MatchEffectDelay(centerColumn, centerRow, MatchConfig::Cof_BombWithLineWaitTime_1, DelayMatch_BombWithLine),
      OtherColumn(otherColumn),
      OtherRow(otherRow),
      centerRoundMatchRemainTime(MatchConfig::Cof_BombWithLineCenterBombWaitTime),
      left_1_id(freshId()),
      left_2_id(freshId()),
      left_3_id(freshId()),
      right_1_id(freshId()),
      right_2_id(freshId()),
      right_3_id(freshId()),
      top_1_id(freshId()),
      top_2_id(freshId()),
      top_3_id(freshId()),
      bottom_1_id(freshId()),
      bottom_2_id(freshId()),
      bottom_3_id(freshId()) {}

BombWithBombMatchDelay::BombWithBombMatchDelay(int32_t centerColumn, int32_t centerRow, int32_t otherColumn,
                                               int32_t otherRow, float timeSet)
    : MatchEffectDelay(centerColumn, centerRow, timeSet, DelayMatch_BombWithBomb), otherPos(otherColumn, otherRow) {
    matchInfo->matchType = MatchType_BombWithBomb;
}

// Shared ownership keeps both pieces alive for as long as this delay exists, even if the board
// drops them first. The same holds for the other two fish combinations below.
FishWithLineMatchDelay::FishWithLineMatchDelay(std::shared_ptr<Pieces> _fishPieces, std::shared_ptr<Pieces> _linePieces,
                                               int32_t centerColumn, int32_t centerRow)
    : MatchEffectDelay(centerColumn, centerRow, MatchConfig::Cof_FishWithLineWaitTime_1, DelayMatch_FishWithLine),
      fishPieces(std::move(_fishPieces)),
      linePieces(std::move(_linePieces)) {}

FishWithFishMatchDelay::FishWithFishMatchDelay(std::shared_ptr<Pieces> _fishPiecesA,
                                               std::shared_ptr<Pieces> _fishPiecesB, int32_t centerColumn,
                                               int32_t centerRow)
    : MatchEffectDelay(centerColumn, centerRow, MatchConfig::Cof_FishWithFishWaitTime_1, DelayMatch_FishWithFish),
      fishPiecesA(std::move(_fishPiecesA)),
      fishPiecesB(std::move(_fishPiecesB)) {}

FishWithBombMatchDelay::FishWithBombMatchDelay(std::shared_ptr<Pieces> _fishPieces, std::shared_ptr<Pieces> _bombPieces,
                                               int32_t centerColumn, int32_t centerRow)
    : MatchEffectDelay(centerColumn, centerRow, MatchConfig::Cof_FishWithBombWaitTime_1, DelayMatch_FishWithBomb),
      fishPieces(std::move(_fishPieces)),
      bombPieces(std::move(_bombPieces)) {}

// The listed pieces are held by shared pointer, while the colour piece is known by id alone and
// has to be looked up when needed. There is no anchor cell.
ColorWithNormalEffectDelay::ColorWithNormalEffectDelay(EffectSwapEnum effectSwapType, uint64_t colorPiecesID,
                                                       std::vector<std::shared_ptr<Pieces>> _piecesRecrodList,
                                                       PiecesType _aimPiecesType)
    : MatchEffectDelay(-1, -1, MatchConfig::Cof_EffectColorWithEffectWaitTime_1, DelayMatch_ColorWithNormalEffect),
      EffectSwapType(effectSwapType),
      ColorPiecesID(colorPiecesID),
      piecesRecrodList(std::move(_piecesRecrodList)),
      aimPiecesType(_aimPiecesType) {}

// The base anchor is A's cell. The relation is horizontal when both rows are equal: cells 3,5 and
// 4,5 give true, while 3,5 and 3,6 give false.
ColorWithColorMatchDelay::ColorWithColorMatchDelay(int32_t _columnA, int32_t _rowA, int32_t _columnB, int32_t _rowB,
                                                   float timeSet)
    : MatchEffectDelay(_columnA, _rowA, timeSet, DelayMatch_ColorWithColor),
      columnA(_columnA),
      rowA(_rowA),
      columnB(_columnB),
      rowB(_rowB),
      horizontalRelation(_rowA == _rowB) {
    matchInfo->matchType = MatchType_ColorWithColor;
}

// The cell is stored both as the base anchor and in column and row; the float position is passed
// in separately and is not derived from the cell.
BalloonMatchDelay::BalloonMatchDelay(int32_t _column, int32_t _row, float _posX, float _posY, float timeSet)
    : MatchEffectDelay(_column, _row, timeSet, DelayMatch_BalloonBomb), column(_column), row(_row), posX(_posX), posY(_posY) {
    matchInfo->matchType = MatchType_Balloon;
}

// The given cell is the left top corner of a two by two square, and rows decrease downwards. For
// column 4, row 6 the corners are 4,6 and 5,6 on top, with 4,5 and 5,5 below.
JellySquareBombMatchDelay::JellySquareBombMatchDelay(int32_t column, int32_t row, float timeSet,
                                                     DelayMatchTypeEnum type, MatchTypeEnum matchType)
    : MatchEffectDelay(column, row, timeSet, type) {
    cornerPosList.insert_or_assign(SquareCorner_LeftTop, CoordinateInt(column, row));
    cornerPosList.insert_or_assign(SquareCorner_RightTop, CoordinateInt(column + 1, row));
    cornerPosList.insert_or_assign(SquareCorner_RightBottom, CoordinateInt(column + 1, row - 1));
    cornerPosList.insert_or_assign(SquareCorner_LeftBottom, CoordinateInt(column, row - 1));
    // Filled from the corner map so that both maps have the same keys, with each corner starting
    // as not complete.
    for (const auto& corner : cornerPosList) completeList.insert_or_assign(corner.first, false);
    // Diagonal steps pointing away from the square: one step from the right top corner at 5,6
    // leads to 6,7. They are offsets, not cells, so they must be added to a corner.
    spreadBaseList.insert_or_assign(SquareCorner_LeftTop, CoordinateInt(-1, 1));
    spreadBaseList.insert_or_assign(SquareCorner_RightTop, CoordinateInt(1, 1));
    spreadBaseList.insert_or_assign(SquareCorner_RightBottom, CoordinateInt(1, -1));
    spreadBaseList.insert_or_assign(SquareCorner_LeftBottom, CoordinateInt(-1, -1));
    matchInfo->matchType = matchType;
}

// Adds only the cake to the square; the base needs both the delay type and the match type, as it
// serves two kinds of item. The shared pointer keeps the cake alive during the wait.
JellyCakeBombMatchDelay::JellyCakeBombMatchDelay(int32_t column, int32_t row, std::shared_ptr<ItemJellyCake> jellyCake,
                                                 float timeSet)
    : JellySquareBombMatchDelay(column, row, timeSet, DelayMatch_JellyCakeBomb, MatchType_JellyCakeBomb),
      JellyCake(std::move(jellyCake)) {}

// Uses the same square layout as the cake, so a change to the corners or steps affects both.
JellyBombBombMatchDelay::JellyBombBombMatchDelay(int32_t column, int32_t row, std::shared_ptr<ItemJellyBomb> jellyBomb,
                                                 float timeSet)
    : JellySquareBombMatchDelay(column, row, timeSet, DelayMatch_JellyBombBomb, MatchType_JellyBombBomb),
      JellyBomb(std::move(jellyBomb)) {}

// Two separate times: timeSet is the wait that countDown lowers, while DurationTime is only stored
// and is not touched by it.
MagicStoneMatchDelay::MagicStoneMatchDelay(int32_t column, int32_t row, std::shared_ptr<ItemMagicStone> _magicStone,
                                           float durationTime, float timeSet)
    : MatchEffectDelay(column, row, timeSet, DelayMatch_MagicStone),
      magicStone(std::move(_magicStone)),
      DurationTime(durationTime) {
    matchInfo->matchType = MatchType_MagicStone;
}

// The anchor is the given cell, and the direction is kept apart from it, so neither is changed by
// counting down.
DrillMatchDelay::DrillMatchDelay(int32_t column, int32_t row, const CoordinateInt& moveDirection, float timeSet)
    : MatchEffectDelay(column, row, timeSet, DelayMatch_Drill), MoveDirection(moveDirection) {
    matchInfo->matchType = MatchType_Drill;
}

}  // namespace MatchThree
