#pragma once
// The state of one battle: the board grids, bounds and match zone, the focus points of a board
// larger than the view window, limits, scores and step counters, colour tables, missions,
// element records, the per-turn flags the controls share and the two global locks; plus the
// two seeded random streams and the board geometry queries. Pure data with small queries: the
// rules live in the controls.
//
// Board size, bounds, match zone and random-stream states are class-wide (per engine thread),
// so one battle is in play per thread.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/BoardGrid.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/EngineRecords.h"
#include "engine/foundation/LiveCount.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MatchEnums.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/MatchRecords.h"
#include "engine/foundation/MatchTile.h"
#include "engine/foundation/MatchVec2.h"
#include "engine/foundation/OrderedMap.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/PiecesById.h"
#include "engine/foundation/SafeInt.h"
#include "engine/foundation/TrackedElements.h"

namespace MatchThree {

class BlockBase;
class ItemBase;
class ItemCurtain;
class ItemFence;
class MatchSwap;
class ElementDropControlData;

// The counters of one cell, each absent until first raised.
class CellStateCounters {
public:
    void increase(ChessBoardStateEnum state, int32_t times);
    // Nothing happens for a counter the cell never had.
    void decrease(ChessBoardStateEnum state, int32_t times);
    // Inline, as the cell state lookups: the drop walks ask them for every open cell of a frame.
    bool isSet(ChessBoardStateEnum state) const {
        const auto index = static_cast<std::size_t>(state);
        return index < kStateCount && counters[index] && *counters[index] > 0;
    }

private:
    static constexpr std::size_t kStateCount = 3;
    std::array<std::optional<int32_t>, kStateCount> counters;
};

class MatchDataPool {
public:
    using PiecesPtr = std::shared_ptr<Pieces>;
    using ItemPtr = std::shared_ptr<ItemBase>;
    using BlockPtr = std::shared_ptr<BlockBase>;

    MatchDataPool();

    // ---- class-wide board size, bounds and match zone (inclusive) ----
    static inline thread_local int32_t TotalNumColumns = 9;
    static inline thread_local int32_t TotalNumRows = 9;
    static inline thread_local int32_t S_StartColumn = 0;
    static inline thread_local int32_t S_EndColumn = 8;
    static inline thread_local int32_t S_StartRow = 0;
    static inline thread_local int32_t S_EndRow = 8;
    static inline thread_local int32_t MZ_StartColumn = 0;
    static inline thread_local int32_t MZ_EndColumn = 0;
    static inline thread_local int32_t MZ_StartRow = 0;
    static inline thread_local int32_t MZ_EndRow = 0;
    // Drawable kinds the level enables; for scripts.
    static inline thread_local int32_t S_TotalColor = 0;

    // A, B, C, D, E, F, Balloon: position i of a colour flag or weight refers to entry i.
    std::vector<PiecesType> NormalPiecesTypeOrder;

    Zeph::SafeInt TimeLimit;
    Zeph::SafeInt StepLimit;
    Zeph::SafeInt OneStarScore;
    Zeph::SafeInt TwoStarScore;
    Zeph::SafeInt ThreeStarScore;
    Zeph::SafeInt CurrentScore;
    Zeph::SafeInt MoveStep;
    Zeph::SafeInt RemainStepCompleteMission;
    Zeph::SafeInt RemainStep;
    Zeph::SafeFloat RemainTime;

    MatchVec2 CenterPos{0.0f, 0.0f};
    bool CoinLevel = false;
    OrderedMap<PiecesType, bool> normalPiecesTypeEnable;
    // Colours chosen as the target of a pending colour special.
    OrderedMap<PiecesType, bool> normalPiecesTypeColorAim;
    MissionLimitTypeEnum MissionLimitType = MissionLimit_None;
    MissionTypeEnum MissionMaxPriority = Mission_None;
    bool HavePiecesObstacleMatched = false;
    int32_t ChameleonStep = 0;
    int32_t ChameleonNum = 0;
    int32_t EggCreateNum = 0;
    int32_t MagicboxMatchNum = 0;
    bool FenceMatchEnable = false;
    bool FenceBreakMatch = false;
    int32_t NeedCreateChameleonNum = 0;
    int32_t CollectMinNum = 0;
    bool IsCollectMission = false;
    int32_t NeedCreateCollectNum = 0;
    bool HadChocolateMatched = false;
    bool HadMarshmallowMatched = false;
    int32_t CreateChocolateNum = 0;
    bool HadWhiteChocMatched = false;
    int32_t CreateWhiteChocNum = 0;
    bool NeedRemoveAllChocolate = false;
    int32_t CreateMarshmallowNum = 0;
    bool NeedRemoveAllMarshmallow = false;
    int32_t ExistJamNum = 0;
    bool ExistFenceThisRound = false;
    bool SkillStrikedThisRound = false;
    bool DoubleAmountFish = false;

    std::vector<RecordPiecesEffect> recordAddEffectList;
    std::vector<std::pair<PiecesEffectType, int32_t>> randomAddEffectList;
    std::vector<std::pair<PiecesEffectType, int32_t>> randomAddEffectCopyList;
    std::vector<CoordinateInt> recordEmptyList;
    std::vector<CoordinateInt> recordWellSetPiecesPosList;
    // Rows [from-step, weight of each NormalPiecesTypeOrder entry...], from-step descending.
    std::vector<std::vector<int32_t>> colorProbabilityList;
    OrderedMap<MissionTypeEnum, int32_t> missionTargetList;
    OrderedMap<MissionTypeEnum, int32_t> missionProgressList;
    OrderedMap<int32_t, int32_t> collectExpectList;
    OrderedMap<MissionTypeEnum, int32_t> collectCurrentList;
    std::vector<std::pair<MyElement, int32_t>> magicboxMatchPriorityList;
    // Per encoded spawner cell: a queue of fixed drops (1-based colour position, effect).
    OrderedMap<int32_t, std::vector<std::pair<PiecesType, PiecesEffectType>>> fixedDropOutDataList;
    std::vector<BlockPtr> transmitCopyList;
    std::vector<std::pair<int32_t, int32_t>> randomBearDataList;
    std::vector<CoordinateInt> couldRandomBearPosList;
    // Absent until the first such cell.
    std::optional<std::vector<CoordinateInt>> couldRandomCollectionCreatePosList;
    std::vector<GiftPiecesRandomEle> giftRandomDataList;
    OrderedMap<MyElement, std::vector<BlockPtr>> recordElementMap;
    std::vector<std::pair<int32_t, int32_t>> fishFixedTargetConfigList;
    std::vector<RecordScore> scoreRecordList;
    std::vector<std::shared_ptr<RecordMission>> missionRecordList;
    OrderedMap<StatisticTypeEnum, int32_t> statisticList;
    std::array<int32_t, MatchDefine::NumPiecesType> colorEnable{};
    PiecesById piecesNumberCache;
    OrderedMap<DropElementTypeEnum, std::shared_ptr<ElementDropControlData>> elementDropControlInfoMap;

    BoardGrid<PiecesPtr> _chessBoard;
    // An empty tile entry is a hole.
    BoardGrid<std::shared_ptr<MatchTile>> _tiles;
    BoardGrid<std::shared_ptr<MatchItem>> _items;
    BoardGrid<CellStateCounters> _stateInChessBoard;

    std::vector<PiecesPtr> giftPiecesMatchNoneHandleList;
    std::vector<CoordinateInt> totalFinalPosList;
    std::vector<std::vector<CoordinateInt>> totalMoveLineList;
    std::vector<MyElement> findTargetFixedOtherElementList;
    std::vector<std::shared_ptr<FenceRecord>> fenceRecordList;
    std::vector<PiecesType> randomPiecesEnableType;
    std::vector<CoordinateInt> focusPointWithOverSizeChessboard;
    std::vector<std::vector<MultiCBRandomEle>> multiCBRandomElementConfigList;
    int32_t skillStartCollectedPieces = 0;
    std::vector<CoordinateInt> skillLaunchAtFixedPos;

    // ---- life cycle ----
    void initData();
    void preHandleDataAfterLevelDataLoaded();
    void initGameStart();
    void deleteData();

    // ---- cell queries ----
    // Inline: asked for nearly every cell read of every frame.
    bool isValidColumnRow(int32_t column, int32_t row) const {
        return column >= S_StartColumn && column <= S_EndColumn && row >= S_StartRow && row <= S_EndRow;
    }
    // Inline: the chain and move searches ask it of every cell they step to.
    bool isMatchZoneColumnRow(int32_t column, int32_t row, bool includeOverLap = true) const {
        if (column < MZ_StartColumn || column > MZ_EndColumn || row < MZ_StartRow || row > MZ_EndRow) return false;
        return includeOverLap || !inPlayedFocusWindow(column, row);
    }
    bool isExistTileMatchZone(int32_t column, int32_t row) const;
    bool isInFixedFocusZoneColumnRow(int32_t column, int32_t row, int32_t focusIndex) const;
    // Inline: asked of most cells a frame, on boards that mostly have no curtain.
    bool isUnderCurtain(int32_t column, int32_t row) const {
        return LiveCount<ItemCurtain>::anyAlive() && anyCurtainCovers(column, row);
    }
    // Whether any curtain is on the board: a whole-board scan asks once instead of per cell.
    bool anyCurtain() const;
    bool isMatchValidAtColumnRow(int32_t column, int32_t row) const { return !isUnderCurtain(column, row); }
    bool isEmptyPiecesAtColumnRow(int32_t column, int32_t row) const;
    PiecesPtr getPiecesWithPos(int32_t column, int32_t row) const;
    // The same piece read in place (an empty handle off the board), for the per-frame scans.
    const PiecesPtr& piecesInCell(int32_t column, int32_t row) const {
        return isValidColumnRow(column, row) ? _chessBoard(column, row) : BoardGrid<PiecesPtr>::empty;
    }
    // Answers piecesInCell's question (does the cell hold a piece?) for a cell given by its index
    // in flowLineCells, with the grid's storage read once: for walks over every flow-line cell in a
    // frame. The storage changes only when a level is loaded; the cells are read live.
    class PiecesPresence {
    public:
        explicit PiecesPresence(const MatchDataPool& pool) : cells(pool._chessBoard.columnCells(0)) {}
        bool at(int32_t gridIndex) const { return gridIndex >= 0 && cells[static_cast<std::size_t>(gridIndex)] != nullptr; }

    private:
        const PiecesPtr* cells;
    };
    // Inline: asked for every moving piece of every frame.
    MatchVec2 pointForColumnRow(int32_t column, int32_t row) const { return pointFromCorner(boardCorner(), column, row); }
    // The two halves of pointForColumnRow, for a walk that places many cells: the board's corner,
    // the same for every cell, and a cell's centre from it.
    MatchVec2 boardCorner() const {
        const float w = MatchConfig::Cof_TileWidth;
        const float h = MatchConfig::Cof_TileHeight;
        return CenterPos + MatchVec2(-w * static_cast<float>(TotalNumColumns) * 0.5f, -h * static_cast<float>(TotalNumRows) * 0.5f);
    }
    static MatchVec2 pointFromCorner(const MatchVec2& corner, int32_t column, int32_t row) {
        const float w = MatchConfig::Cof_TileWidth;
        const float h = MatchConfig::Cof_TileHeight;
        return corner + MatchVec2(w * static_cast<float>(column) + w * 0.5f, h * static_cast<float>(row) + h * 0.5f);
    }
    // Visits the match zone column by column, rows upward, with each cell's piece (as piecesInCell
    // reads it) and cell stack (as _items reads it), read in place: the per-frame whole-zone scans.
    template <typename Visit>
    void forEachZoneCell(Visit visit) const {
        forEachZoneCellWhile([&](int32_t c, int32_t r, const PiecesPtr& pieces, const std::shared_ptr<MatchItem>& items) {
            visit(c, r, pieces, items);
            return true;
        });
    }
    // The same walk, ended by the first visit that answers false.
    template <typename Visit>
    void forEachZoneCellWhile(Visit visit) const;

    // ---- cell-state counters ----
    void increaseStateAtColumnRow(int32_t column, int32_t row, ChessBoardStateEnum state, int32_t times = 1);
    void decreaseStateAtColumnRow(int32_t column, int32_t row, ChessBoardStateEnum state, int32_t times = 1);
    bool getExistStateAtColumnRow(int32_t column, int32_t row, ChessBoardStateEnum state) const {
        return _stateInChessBoard.contains(column, row) && _stateInChessBoard(column, row).isSet(state);
    }

    // ---- global locks (counters without a lower bound) ----
    void increaseGlobalSwapLock() { ++globalLockSwapTimes; }
    void decreaseGlobalSwapLock() { --globalLockSwapTimes; }
    bool isGlobalSwapLocked() const { return globalLockSwapTimes > 0; }
    void increaseGlobalDropLock() { ++globalLockDropTimes; }
    void decreaseGlobalDropLock() { --globalLockDropTimes; }
    bool isGlobalDropLocked() const { return globalLockDropTimes > 0; }

    // ---- swaps ----
    bool isPiecesCouldSwap(const PiecesPtr& pieces) const;
    static bool checkTwoPosAdjacent(int32_t columnA, int32_t rowA, int32_t columnB, int32_t rowB);
    static bool checkTwoPosAdjacent(const CoordinateInt& posA, const CoordinateInt& posB);
    void performSwap(const PiecesPtr& piecesA, const PiecesPtr& piecesB);
    void performSwap(const PiecesPtr& piecesA, const CoordinateInt& B);
    void performSwap(MatchSwap& swap);
    // Exchanges the two coordinates the caller holds; the board is untouched.
    static void performSwap(CoordinateInt& A, CoordinateInt& B);

    // ---- match zone and focus points ----
    void addFocusPointInOverSizeChessboard(int32_t column, int32_t row);
    void changeFocusPoint(int32_t focusIndex);
    void expandMatchZoneToWholeChessbard();

    // ---- element records, placement and fence lookups ----
    void recordElement(const BlockPtr& object);
    void removeElementRecord(const BlockPtr& object);
    // How many objects were ever added to the records (never reset): a record fills only as it grows.
    uint64_t elementRecordAdditions() const { return recordAdditions; }
    // The live record list (changing it changes the records; add only through the pool, which
    // counts additions); null for an untracked kind.
    // Inline, the place found while compiling for a kind named in the code: the element controls
    // ask for their records every frame, mostly of kinds the level does not have.
    std::vector<BlockPtr>* getElementList(MyElement type) {
        return const_cast<std::vector<BlockPtr>*>(std::as_const(*this).getElementList(type));
    }
    const std::vector<BlockPtr>* getElementList(MyElement type) const {
        // A record is read by its place in the tracked kinds when the map holds it there (it does
        // from initData on), by its key otherwise.
        const int32_t place = trackedPlace(type);
        if (place >= 0 && recordElementMap.size() > static_cast<std::size_t>(place)) {
            const auto entry = recordElementMap.begin() + place;
            if (entry->first == type) return &entry->second;
        }
        return elementListByKey(type);
    }
    int32_t getElementCount(MyElement type) const;
    bool checkElementExistInRecord(MyElement type) const { return getElementCount(type) > 0; }
    void addItemAtColumnRow(const ItemPtr& item, int32_t column, int32_t row);
    void addItemsAtColumnRow(const std::vector<ItemPtr>& items, int32_t column, int32_t row);
    void addPiecesAtColumnRow(const PiecesPtr& pieces, int32_t column, int32_t row);
    // A fence between two cells may belong to either of them, facing the other.
    std::shared_ptr<ItemFence> getItemFence(int32_t column, int32_t row, const CoordinateInt& direction) const;
    bool checkItemFenceExist(int32_t column, int32_t row, const CoordinateInt& direction) const;
    // Grows with every cell mark applied (a hole, a flow direction, a noted cell): tiles and cell
    // stacks are otherwise made once, with the board.
    uint64_t cellMarkCount() const { return cellMarks; }

    // ---- random streams (class-wide; scripts draw from the same streams) ----
    // Inline, as the draws below: the drop walk draws at most empty cells of a frame.
    static int32_t Random() {
        ++boardDraws;
        return stepStream(random_next);
    }
    // lo to hi on the board stream; 0 without a draw when hi < lo.
    static int32_t RandomInt(int32_t lo, int32_t hi) {
        if (hi >= lo) ++boardDraws;
        return drawInRange(random_next, lo, hi);
    }
    static int32_t Random_Ai();
    static int32_t RandomInt_Ai(int32_t lo, int32_t hi);
    // Draws made from the board stream on this thread so far, and the same number of draws made
    // without their values: for a walk that knows it would draw that many and change nothing else.
    static uint64_t boardDrawCount() { return boardDraws; }
    static void skipBoardDraws(uint64_t draws);
    static bool getFixedSeed() { return fixedSeed; }
    static void setFixedSeed(bool value) { fixedSeed = value; }
    void setChessBoardSeed(uint64_t seed) { random_next = seed; }
    void setMoveAiSeed(uint64_t seed) { random_next_ai = seed; }

    // The input's elements in random order; n elements cost n draws of the board stream.
    template <typename T>
    static std::vector<T> GetRandomList(const std::vector<T>& inputList);

    // ---- cell and colour codes, neighbour and direction queries ----
    static int32_t getEncodeColumnRow(int32_t column, int32_t row) { return column * TotalNumRows + row; }
    static void getDecodeColumnRow(int32_t encode, int32_t& column, int32_t& row);
    static int32_t getEncodePiecesType(PiecesType type);
    // The neighbour queries append to getPosList and never empty it.
    void getSingleRoundPos(const CoordinateInt& fixedPos, std::vector<CoordinateInt>& getPosList,
                           bool checkFenceBlock = false) const;
    void getSingleTopDownPos(const CoordinateInt& fixedPos, std::vector<CoordinateInt>& getPosList,
                             bool checkFenceBlock = false) const;
    void getSingleLeftRightPos(const CoordinateInt& fixedPos, std::vector<CoordinateInt>& getPosList,
                               bool checkFenceBlock = false) const;
    void getMultipleRoundPos(const std::vector<CoordinateInt>& fixedPosList, std::vector<CoordinateInt>& getPosList,
                             bool checkFenceBlock = false) const;
    static DirectionTypeEnum getDirectionWithTwoPos(const CoordinateInt& posA, const CoordinateInt& posB);
    static bool isContainCoordinate(const std::vector<CoordinateInt>& list, int32_t column, int32_t row);
    static void removeSameCoordinate(std::vector<CoordinateInt>& operateList, const std::vector<CoordinateInt>& mirrorList);

    // ---- element factory and piece records ----
    // Options are the level file's per-kind values; returns the created (main) object or null.
    ItemPtr createElementAtColumnRow(int32_t column, int32_t row, MyElement type, int32_t level,
                                     int32_t optionProperty_1 = 0, int32_t optionProperty_2 = 0,
                                     int32_t optionProperty_3 = 0, int32_t optionProperty_4 = 0);
    PiecesPtr createPiecesAtColumnRow(int32_t column, int32_t row, PiecesType piecesType,
                                      PiecesEffectType effectType = PiecesEffect_None, int32_t level = 0);
    // A PiecesType value for a new random piece, or -1 when no kind can be drawn.
    int32_t randomGetPiecesType(bool controlProbability);
    void deletePieces(const PiecesPtr& pieces);
    PiecesPtr getPiecesWithID(uint64_t id) const;
    int32_t getElementCountInMatchZone(MyElement type) const;
    bool getCreateElementPossibleInGiftPieces(MyElement type) const;
    // Whether every cell the element would cover from (column, row) lies on the board.
    bool isElementAreaOnBoard(int32_t column, int32_t row, MyElement type, int32_t level, int32_t optionProperty_1) const;
    // Kinds that cover two by two cells from their top-left cell.
    static bool isFourCellKind(MyElement type);
    // The cells a bear under ice covers, column by column from its top-left cell.
    static void getBearBottomIceHoldPosList(const CoordinateInt& pos, int32_t level, bool rotate,
                                            std::vector<CoordinateInt>& holdPosList);
    // A weighted pick over (level, weight) pairs, or -1.
    static int32_t randomGetLevelWithConfig(const std::vector<std::pair<int32_t, int32_t>>& configList);

    // ---- flow lines ----
    void setTotalMoveLine();
    void clearStartEndTagInMatchTile();
    void setTansmitTagOnTile();
    void findFinalPosList(std::vector<CoordinateInt>& finalPosList) const;
    void findSourceColumnRow(int32_t fixedColumn, int32_t fixedRow, std::vector<CoordinateInt>& sourcePosList) const;
    // findSourceColumnRow's answer, kept per cell: it changes only with the tiles (made with the
    // board and its flow lines, or changed by a cell mark) and the cells' road ends (elements).
    // The kept answer is read inline: the fill walk asks for it at every empty cell of a frame.
    const std::vector<CoordinateInt>& sourceCells(int32_t column, int32_t row) const {
        const auto cellCount = static_cast<std::size_t>(_chessBoard.columns()) * static_cast<std::size_t>(_chessBoard.rows());
        if (isValidColumnRow(column, row) && _chessBoard.contains(column, row) && keptSources.size() == cellCount) {
            const KeptSources& kept = keptSources[static_cast<std::size_t>(column * _chessBoard.rows() + row)];
            if (kept.made && kept.cellMarks == cellMarks && kept.elementChanges == MatchItem::changeCount()) return kept.cells;
        }
        return keepSourceCells(column, row);
    }
    void findMoveLine(int32_t fixedColumn, int32_t fixedRow, std::vector<std::vector<CoordinateInt>>& moveLineList) const;
    // Every flow line holds the whole path from its final cell, so a comb-shaped flow repeats its
    // trunk in every tooth's line; a level whose lines together pass this many cells is refused
    // (LevelDataError naming "element") instead of filling memory.
    static constexpr std::size_t MaxMoveLineCells = std::size_t{1} << 20;
    bool findTargetColumnRow(int32_t fixedColumn, int32_t fixedRow, int32_t& targetColumn, int32_t& targetRow) const;
    void findSourceMoveLine(int32_t fixedColumn, int32_t fixedRow,
                            std::vector<std::vector<CoordinateInt>>& moveLineList) const;
    // What the drop walks read of every flow-line cell every frame, line by line beside
    // totalMoveLineList: each cell's index into the board grid's storage (-1 off the board), and
    // where the line first passes a line's start (the line's size when nowhere). Made again
    // whenever the lines are (only setTotalMoveLine changes totalMoveLineList) or the board's size
    // or its tiles (by a cell mark) no longer match.
    struct FlowLineCells {
        std::vector<std::vector<int32_t>> gridIndexes;
        std::vector<std::size_t> firstStart;
        // How many times they have been made: what a reader derived from them is stale once it moves.
        uint64_t made = 0;
    };
    const FlowLineCells& flowLineCells() const;
    // Inline: the drop walks ask them for every flow-line cell of every frame.
    CoordinateInt getMoveDirection(int32_t column, int32_t row) const {
        const MatchTile* tile = tileOnBoard(column, row);
        return tile ? tile->TileDirection : CoordinateInt(0, 0);
    }
    bool isEndPosInMoveLine(int32_t column, int32_t row) const {
        const MatchTile* tile = tileOnBoard(column, row);
        return tile && tile->IsEndPosInLine;
    }
    bool isStartPosInMoveLine(int32_t column, int32_t row) const {
        const MatchTile* tile = tileOnBoard(column, row);
        return tile && tile->IsStartPosInLine;
    }
    static bool isContainCoordinate(const std::vector<CoordinateInt>& coordinateList, const CoordinateInt& coordinate) {
        return isContainCoordinate(coordinateList, coordinate.column, coordinate.row);
    }

    // ---- missions, limits and steps ----
    void consumeStep();
    void decreaseRemainTime(float dTime);
    bool checkLimitOver() const;
    bool checkMissionComplete() const;
    bool checkMissionPossible() const;
    int32_t getFixedMissionTarget(MissionTypeEnum type) const;
    int32_t getCollectMissionTotalNeedNum() const;
    int32_t getCollectMissionCollectedNum() const;
    int32_t getCollectMissionCurrentNum() const;
    MissionTypeEnum randomGetMissionCollectType() const;
    static PiecesType getPiecesTypeOfCollectMissionType(MissionTypeEnum missionType);
    static MissionTypeEnum getCollectMissionTypeOfPiecesType(PiecesType piecesType);

private:
    // The record of a kind that is not at its place (before initData, or an untracked kind).
    const std::vector<BlockPtr>* elementListByKey(MyElement type) const;
    // Every addition to a record goes through here, to be counted.
    void addToRecord(std::vector<BlockPtr>& record, const BlockPtr& object);
    uint64_t recordAdditions = 0;

    static inline thread_local uint64_t random_next = 1102448343ULL;
    static inline thread_local uint64_t random_next_ai = 2233435ULL;
    static inline thread_local uint64_t boardDraws = 0;
    static inline thread_local bool fixedSeed = false;

    static int32_t stepStream(uint64_t& state) {
        state = state * 1103515245ULL + 12345ULL;
        return static_cast<int32_t>((state >> 16) & 0x7FFFULL);
    }
    static int32_t drawInRange(uint64_t& state, int32_t lo, int32_t hi) {
        if (hi < lo) return 0;
        const int64_t span = static_cast<int64_t>(hi) - static_cast<int64_t>(lo) + 1;
        const int32_t drawn = stepStream(state);
        // Many draws pick among one (a cell with a single source); a step value is below 2^15, so a
        // span that fits 32 bits divides it in 32 bits, as cheaply as it can.
        if (span == 1) return lo;
        if (span <= INT32_MAX) return lo + static_cast<int32_t>(static_cast<uint32_t>(drawn) % static_cast<uint32_t>(span));
        return static_cast<int32_t>(lo + drawn % span);
    }

    bool cellInGrids(int32_t column, int32_t row) const { return _items.contains(column, row); }
    // Whether the cell belongs to one of the focus windows already played.
    bool inPlayedFocusWindow(int32_t column, int32_t row) const;
    struct MadeFlowLineCells {
        FlowLineCells cells;
        // What they were made for.
        std::size_t lines = 0;
        uint64_t cellMarks = 0;
        int32_t columns = -1, rows = -1, firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
    };
    mutable MadeFlowLineCells madeFlowLineCells;
    // flowLineCells when what was made no longer matches (apart, so that the test every walk asks
    // stays small): makes them again.
    const FlowLineCells& makeFlowLineCells() const;
    struct KeptSources {
        std::vector<CoordinateInt> cells;
        bool made = false;
        uint64_t cellMarks = 0;
        uint64_t elementChanges = 0;
    };
    // By grid index; dropped with the flow lines.
    mutable std::vector<KeptSources> keptSources;
    // sourceCells when its kept answer is missing or stale: finds and keeps it.
    const std::vector<CoordinateInt>& keepSourceCells(int32_t column, int32_t row) const;
    uint64_t cellMarks = 0;
    const std::vector<BlockPtr>* curtainRecords() const;
    bool anyCurtainCovers(int32_t column, int32_t row) const;
    // The tile of a board cell; null for a hole or a cell off the board.
    MatchTile* tileOnBoard(int32_t column, int32_t row) const {
        return isValidColumnRow(column, row) ? _tiles(column, row).get() : nullptr;
    }
    // The cell stack holding the fence on the given side of a cell (its own, or the neighbour's
    // facing back) and that fence's side; null when there is none.
    const MatchItem* fenceHolder(int32_t column, int32_t row, const CoordinateInt& direction, CoordinateInt& side) const;
    bool holdsRoadFinal(int32_t column, int32_t row) const;
    // The factory's marks: a tile change or a noted cell. False for an id that is no mark.
    // cellMarks counts those applied.
    bool applyCellMark(int32_t column, int32_t row, MyElement type, int32_t optionProperty_1);
    ItemPtr createItemAtColumnRow(int32_t column, int32_t row, MyElement type, int32_t level, int32_t o1, int32_t o2,
                                  int32_t o3, int32_t o4);
    // Places a four-cell element from its top-left cell and links its parts to the main object.
    template <typename Kind, typename MakePart>
    ItemPtr placeSquareElement(int32_t column, int32_t row, MakePart makePart);
    // Whether the cell lies in the view window around a focus point (no clamping to the board).
    static bool isInFocusWindow(const CoordinateInt& focus, int32_t column, int32_t row);
    // The four-direction scan of the single-cell neighbour queries, limited to some directions.
    template <typename DirectionFilter>
    void appendRoundPos(const CoordinateInt& fixedPos, std::vector<CoordinateInt>& getPosList, bool checkFenceBlock,
                        DirectionFilter useDirection) const;
    bool fenceBlocks(const CoordinateInt& pos, const CoordinateInt& direction, bool checkFenceBlock) const;

    int32_t globalLockDropTimes = 0;
    int32_t globalLockSwapTimes = 0;
    int32_t currentFocusIndex = 0;
};

template <typename T>
std::vector<T> MatchDataPool::GetRandomList(const std::vector<T>& inputList) {
    std::vector<T> working = inputList;
    std::vector<T> result;
    result.reserve(working.size());
    while (!working.empty()) {
        const int32_t index = RandomInt(0, static_cast<int32_t>(working.size()) - 1);
        T picked = working[static_cast<std::size_t>(index)];
        // The first equal element goes, not necessarily the one picked: the replayed order depends on it.
        for (auto it = working.begin(); it != working.end(); ++it) {
            if (*it == picked) {
                working.erase(it);
                break;
            }
        }
        result.push_back(std::move(picked));
    }
    return result;
}

template <typename Visit>
void MatchDataPool::forEachZoneCellWhile(Visit visit) const {
    // The zone is read once: no visit moves it (it changes only between turns). Cells on the board
    // and in both grids are read straight from their column; any other cell through the accessors.
    const int32_t firstColumn = MZ_StartColumn;
    const int32_t lastColumn = MZ_EndColumn;
    const int32_t firstRow = MZ_StartRow;
    const int32_t lastRow = MZ_EndRow;
    const int32_t insideFirstColumn = std::max(S_StartColumn, 0);
    const int32_t insideLastColumn = std::min({S_EndColumn, _chessBoard.columns() - 1, _items.columns() - 1});
    const int32_t insideFirstRow = std::max(S_StartRow, 0);
    const int32_t insideLastRow = std::min({S_EndRow, _chessBoard.rows() - 1, _items.rows() - 1});
    const int32_t insideFromRow = std::max(firstRow, insideFirstRow);
    const int32_t insideToRow = std::min(lastRow, insideLastRow);
    for (int32_t c = firstColumn; c <= lastColumn; ++c) {
        int32_t r = firstRow;
        if (c >= insideFirstColumn && c <= insideLastColumn && insideFromRow <= insideToRow) {
            const PiecesPtr* pieces = _chessBoard.columnCells(c);
            const std::shared_ptr<MatchItem>* items = _items.columnCells(c);
            for (; r < insideFromRow; ++r)
                if (!visit(c, r, piecesInCell(c, r), _items(c, r))) return;
            for (; r <= insideToRow; ++r)
                if (!visit(c, r, pieces[r], items[r])) return;
        }
        for (; r <= lastRow; ++r)
            if (!visit(c, r, piecesInCell(c, r), _items(c, r))) return;
    }
}

}  // namespace MatchThree
