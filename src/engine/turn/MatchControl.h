#pragma once
// The matching engine of one battle: per-frame match and recovery timers, ordinary chains and
// the specials they create, the hit entries of pieces and elements, the neighbour hits that
// follow chains and effects, the firing of swapped and tapped specials, the auto-match queue,
// and the turn's completion test. Board shaping (starting board, possible moves, shuffle,
// end-of-level auto match, chameleons) lives in MatchControlBoardSetup.cpp.
//
// One control per battle, reachable as a per-thread singleton because element controls reach it
// without a reference.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/foundation/BaseControl.h"
#include "engine/foundation/BlockStateFields.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchEnums.h"
#include "engine/foundation/MatchRecords.h"
#include "engine/foundation/OrderedMap.h"
#include "engine/turn/EliminateChainRoundControl.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/ScratchVector.h"
#include "engine/turn/TimedCells.h"

namespace MatchThree {

class BlockBase;
class EliminatePropUseControl;
class FishControl;
class ItemBase;
class ItemFly;
class ItemMagicStone;
class ItemRocketShell;
class MatchDataPool;
class MatchEffectDelay;
class MatchInfoDef;
class MatchItem;
class MatchSwap;
class Pieces;

// Per-cell bits of the current frame.
enum CBMatchTagEnum : int32_t {
    CBMatchTag_None = 0,
    CBMatchTag_HadEffectMatch = 1,
    CBMatchTag_HadPiecesRoundMatch = 2,
};

class MatchControl : public BaseControl {
public:
    using PiecesPtr = std::shared_ptr<Pieces>;
    using ItemPtr = std::shared_ptr<ItemBase>;
    using ChainPtr = std::shared_ptr<MatchChain>;
    using SwapPtr = std::shared_ptr<MatchSwap>;
    using InfoPtr = std::shared_ptr<MatchInfoDef>;
    using DelayPtr = std::shared_ptr<MatchEffectDelay>;

    explicit MatchControl(std::shared_ptr<MatchDataPool> level);
    ~MatchControl() override;
    MatchControl(const MatchControl&) = delete;
    MatchControl& operator=(const MatchControl&) = delete;

    static MatchControl* getInstance() { return s_MatchControl; }

    // ---- control contract ----
    void initData() override;
    void deleteData() override;
    void update(float dTime) override;
    bool handleComplete() override;

    FishControl* getFishControl() const { return fishControl.get(); }
    EliminatePropUseControl* getEliminatePropUseControl() const { return eliminatePropUseControl.get(); }

    bool IntoFinalMatching() const { return intoFinalMatching; }
    void IntoFinalMatching(bool value) { intoFinalMatching = value; }
    int32_t MatchBonus() const { return matchBonus; }
    void MatchBonus(int32_t value) { matchBonus = value; }
    float AutoMatchTimeGap() const { return _autoMatchTimeGap; }
    void AutoMatchTimeGap(float value) { _autoMatchTimeGap = value; }

    // ---- cell tags of the frame ----
    void setCBMatchTag(int32_t column, int32_t row, CBMatchTagEnum state);
    bool getCBMatchTagExist(int32_t column, int32_t row, CBMatchTagEnum state) const;
    void clearCurrentCBMatchState();

    // ---- match timers ----
    void updateElementMatchState(float dTime);
    void updatePiecesMatchState(const PiecesPtr& pieces, float dTime);
    void updateItemMatchState(MatchItem& matchItem, const ItemPtr& item, float dTime);
    // The timer steps of a cell's layered elements.
    void updateCellItemsMatchState(MatchItem& cell, float dTime);
    void updatePiecesCombineState(float dTime);

    // ---- ordinary chains ----
    void handleNormalMatches();
    // The reused enableMatchChainList: valid until the next detection.
    std::vector<ChainPtr>& checkEnableMatchChain();
    void processMatchChains(std::vector<ChainPtr>& chains);
    bool combineChain(MatchChain& chainA, MatchChain& chainB);
    static bool checkSamePiecesWithChain(const MatchChain& chainA, const MatchChain& chainB);
    bool piecesCouldMatchByNormal(const PiecesPtr& pieces, bool ignoreMove) const;
    // The same question for the piece as if it lay in (column, row).
    bool piecesCouldMatchByNormalAt(const Pieces& pieces, int32_t column, int32_t row, bool ignoreMove) const;
    bool isExistCouldMatchs();
    bool handleNormalMatchCreateJam(const std::vector<CoordinateInt>& checkPosList);
    void increaseCombineStatistic(PiecesEffectType effectType, int32_t number);
    static bool isTreatPiecesNoneWithMatch(const PiecesPtr& pieces);
    // The special a chain of this shape makes.
    static PiecesEffectType getChainCreateEffect(const MatchChain& chain);

    // ---- queues ----
    bool piecesIntoAutoMatch(const PiecesPtr& pieces);
    void updateWaitMatchPieces(float dTime);
    void resetCombieFirst();
    void increaseWaitBearBottomIceMatchPos(const CoordinateInt& pos) { _waitBearBottomIceMatchPosList.push_back(pos); }
    void handleWaitBearBottomIceMatch();

    // ---- hit entries ----
    ItemPtr tryMakePiecesMatch(const PiecesPtr& pieces, const InfoPtr& matchInfo);
    void piecesIntoMatchStart(const PiecesPtr& pieces, const InfoPtr& matchInfo);
    void itemIntoMatchStart(ItemPtr item, const InfoPtr& matchInfo);
    std::shared_ptr<BlockBase> fixedPosHappenEffectMatch(const InfoPtr& matchInfo, int32_t column, int32_t row,
                                                         bool ignoreDrop);
    void piecesIntoMatchOfSwapEffect(const PiecesPtr& pieces, MatchTypeEnum matchType, EffectSwapEnum effectSwapType);
    std::shared_ptr<ItemFly> tryMatchFlyAtColumnRow(int32_t column, int32_t row, const InfoPtr& matchInfo);
    void handleEffectMatchCreateJam(int32_t column, int32_t row, MatchInfoDef& matchInfo, bool ignoreObstaclePieces);
    void tryCreateJamAtColumnRow(int32_t column, int32_t row, bool checkCondition);
    void tryCreateJamWithPos(const std::vector<CoordinateInt>& checkPosList);
    bool isPiecesCouldAimedByColorEffect(const PiecesPtr& pieces) const;
    void increaseDelayMatch(const DelayPtr& matchDelay) { _effectMatchDelayList.push_back(matchDelay); }

    // ---- effect timeline (MatchControlEffects.cpp) ----
    void updateEffectDelayMatch(float dTime);
    void effectBombPropMatch(int32_t column, int32_t row);
    std::shared_ptr<MatchEffectDelay> createBalloonBombMatch(const PiecesPtr& balloonPieces, float delayTime);
    void processBalloonBombInMatchChains(std::vector<ChainPtr>& chains);
    void checkMagicStoneShowMagic(const std::shared_ptr<ItemMagicStone>& magicStone);
    // (cell, piece id or 0) per magic-box target.
    void eleStrikeMatch_MagicBox(const std::vector<std::pair<CoordinateInt, uint64_t>>& targetPosList);
    void eleStrikeMatch_RocketShell(const std::shared_ptr<ItemRocketShell>& rocketShell);

    // ---- single specials ----
    void handleEffectPiecesMatchRecord();
    void effectFishPiecesMatch(PiecesType piecesType, int32_t column, int32_t row, uint64_t piecesID);
    void effectVerticalPiecesMatch(int32_t column, int32_t row, EffectSwapEnum effectSwapType, MatchWayEnum matchWay);
    void effectHorizontalPiecesMatch(int32_t column, int32_t row, EffectSwapEnum effectSwapType, MatchWayEnum matchWay);
    void effectBombPiecesMatch(int32_t column, int32_t row);
    PiecesType getColorAimPiecesType(bool excludeMission, bool onlyBaseColorType);
    void effectColorPiecesMatch(const PiecesPtr& colorPieces, PiecesType piecesType);
    // The cells a bomb of the tuned range strikes around (column, row).
    std::vector<CoordinateInt> getBombMatchList(int32_t column, int32_t row) const;
    // The colour bomb's targets of that colour, top row first.
    std::vector<RecordColorMatch> getColorMatchTargets(PiecesType piecesType) const;

    // ---- swaps and taps ----
    void increaseEffectSwapWaitMatch(const SwapPtr& swap);
    void setPiecesCombieFirst(const PiecesPtr& pieces);
    void handleEffectSwapMatches(bool& existMatch);
    void effectPiecesSwapToMatch(MatchSwap& swap);
    bool isPiecesCouldDoubleClickMatch(const PiecesPtr& pieces) const;
    bool tryClickEffectPiecesMatch(const PiecesPtr& pieces);
    void increaseEffectDoubleClickWaitMatch(const PiecesPtr& pieces);
    void handleEffectDoubleClickMatches(bool& existMatch);

    // ---- board shaping (MatchControlBoardSetup.cpp) ----
    void initPieces();
    bool randomInitialChessBoard(std::vector<PiecesPtr>& piecesList);
    bool hasChainAtColumnRow(int32_t column, int32_t row);
    bool hasSquareAtColumnRow(int32_t column, int32_t row, SquareCornerTypeEnum type);
    bool isCouldIntoChain(int32_t column, int32_t row, PiecesType piecesType);
    bool isCouldAddPiecesEffect(int32_t column, int32_t row);
    int32_t getCouldAddPiecesCount();
    std::vector<PiecesPtr> randomAddPiecesEffect(std::vector<std::pair<PiecesEffectType, int32_t>>& addEffectList,
                                                 const std::vector<CoordinateInt>* disableRandomEffectPiecesList);
    std::vector<PiecesPtr> fixedPosAddPiecesEffect(std::vector<std::pair<PiecesEffectType, int32_t>>& addEffectList,
                                                   const std::vector<CoordinateInt>& fixedPosList);
    void detectPossibleSwaps();
    bool isExistCouldSwaps() const;
    std::vector<SwapPtr>& getAllSwapEnableData();
    SwapPtr randomSwapOnce();
    SwapPtr randomSwapOnceAI();
    SwapPtr fixedMatchSwap(int32_t columnA, int32_t rowA, int32_t columnB, int32_t rowB);
    std::vector<ChainPtr>& getMatchChainOfSwap(MatchSwap& swap);
    bool shuffle(std::vector<PiecesPtr>& partakeShuffleList);
    bool checkNeedIntoShowTime();
    void checkCouldAutoMatchPiecesIntoWait();
    bool startMatchCouldAutoMatchPieces(bool resetDelayTime);
    void prepareIntoNextTurn();
    bool picesChameleon();
    void piecesChameleonType_1(std::vector<PiecesPtr>& chameleonPiecesList);
    void piecesChameleonType_2(std::vector<PiecesPtr>& chameleonPiecesList);

    // ---- state (fields in the order of the data model) ----
    std::shared_ptr<MatchDataPool> level;
    std::vector<ChainPtr> enableMatchChainList;
    std::vector<ChainPtr> threeMatchChainList;
    std::vector<ChainPtr> createEffectMatchChainList;
    std::shared_ptr<FishControl> fishControl;
    std::unique_ptr<EliminateChainRoundControl> eliminateChainRoundControl;
    std::unique_ptr<EliminateEffectRoundControl> eliminateEffectRoundControl;
    std::unique_ptr<EliminatePropUseControl> eliminatePropUseControl;
    std::vector<SwapPtr> possibleSwaps;
    // Column-major: index column * TotalNumRows + row.
    std::vector<int32_t> chessBoardMatchTag;
    // Whether any cell may hold a tag: most frames set none, and their clearing walk is skipped.
    bool anyCBMatchTag = false;
    std::vector<SwapPtr> effectSwapWaitMatchList;
    std::vector<PiecesPtr> effectDoubleClickWaitMatchList;
    bool isFirstNormalMatch = true;
    std::vector<EffectRoundRecord> effectRoundRecordList;
    OrderedMap<PiecesType, int32_t> colorAimPiecesCount;
    bool intoFinalMatching = false;
    int32_t matchBonus = 0;
    float _autoMatchTimeGap = 0.0f;
    std::vector<DelayPtr> _effectMatchDelayList;
    std::vector<PiecesPtr> _autoMatchList;
    std::vector<PiecesPtr> couldIntoAutoMatchList;
    std::vector<PiecesPtr> effectPiecesMatchRecordList;
    std::vector<uint64_t> combieFirstPiecesRecord;
    std::vector<CoordinateInt> _waitBearBottomIceMatchPosList;

private:
    // The cells of the pieces with a match or recovery timer running (as of the last timer walk,
    // and those hit since), and of the pieces combining (as of the last combine walk, and those
    // put into combining since).
    TimedCells timedCells;
    TimedCells combiningCells;
    // Notes the piece's cell among the timed ones when its hit left a field of it away from rest.
    void noteTimedPieces(const Pieces& pieces);
    // The frame's timer step of a plain board, when the pieces of the timed cells hold every block
    // field away from rest on the thread: it steps them alone and tells whether it did (if not,
    // the walk must).
    bool stepTimedPieces(float dTime);
    // Working lists of the chain pass.
    ScratchVector<CoordinateInt> chainCellsScratch;
    ScratchVector<CreateRoundMatch> roundMatchScratch;
    ScratchVector<ItemPtr> scoredItemScratch;
    ScratchVector<ChainPtr> horizontalScratch;
    ScratchVector<ChainPtr> verticalScratch;
    ScratchVector<ChainPtr> squareScratch;
    // Emptied records of earlier detections of the possible moves, held by no one else.
    std::vector<SwapPtr> spareSwaps;

    // Picks the piece that becomes the chain's special and puts it into combining.
    PiecesPtr chooseCombinePieces(MatchChain& chain, PiecesEffectType effect);
    // The checks of tryCreateJamAtColumnRow's guarded form, without the jam itself.
    bool couldCreateJamAtColumnRow(int32_t column, int32_t row) const;
    std::shared_ptr<ItemBase> createJamAtColumnRow(int32_t column, int32_t row);
    int32_t tagIndex(int32_t column, int32_t row) const;
    // Detection reads every zone cell once into zoneMatchKeys, then finds the runs and squares
    // there, appends their chains to the list (flagging their cells in detectedShapeCells) and
    // tells whether it found any. Without a list it stops at the first and makes no chain (enough
    // to tell whether there is one).
    void readZoneMatchKeys();
    bool detectHorizontalMatches(std::vector<ChainPtr>* chains);
    bool detectVerticalMatches(std::vector<ChainPtr>* chains);
    bool detectSquareMatches(std::vector<ChainPtr>* chains);

    // Whether the zone the keys were read from and the square rule are those of the last detection.
    bool detectedLikeNow() const;
    // Whether the keys just read, the zone and the square rule are those of the last detection (no
    // key has changed since). Detection is a function of them alone, so its answer (chain or none)
    // would be the same.
    bool keysAsDetected() const;
    // Whether detection would find nothing in the keys just read, known without detecting: the
    // last detection (same zone and square rule) found nothing, so any chain now would pass a cell
    // whose key has changed since, and no line of three or square passes one.
    bool knownChainless() const;
    // Whether a key changed since the last detection now lies in a line of three or (where squares
    // match) a square.
    bool changedKeyMakesShape() const;
    // Whether the kept waiting chains are the ones a detection on the keys just read would make:
    // since their detection (the last one remembered), no cell of a shape it found has changed its
    // key or been written in the grid (so holds the same piece), and no changed key makes a shape.
    bool waitingChainsStillFound() const;
    // Stores a key read at index at, noting the cell when its key changes (the rarer second step).
    void setZoneMatchKey(std::size_t at, int32_t key);
    void changeZoneMatchKey(std::size_t at, int32_t key);
    // Whether the keys just read hold a run (or a square, where squares match).
    bool keysHoldChain();
    void rememberKeys(bool holdChain);

    // Runs write, which assigns fields of the piece alone, and notes the chain-key writes it made
    // with the piece's cell when the piece lies in its own cell (a piece lies in one cell only, so
    // no other cell's key depends on it).
    template <typename Write>
    void writePiecesFields(const Pieces& pieces, Write write) {
        const uint64_t writesBefore = ChainKeyWrites::count();
        write();
        noteChainKeyWrites(pieces, writesBefore);
    }
    void noteChainKeyWrites(const Pieces& pieces, uint64_t writesBefore);
    // The chain-key writes noted since the last key read, and their cells: a read that finds no
    // other chain-key write since reads again only these cells and those written in the grid.
    uint64_t notedChainKeyWrites = 0;
    std::vector<CoordinateInt> chainKeyWrittenCells;

    // Column-major over the match zone from zoneMatchStart, zoneMatchRows keys a column.
    std::vector<int32_t> zoneMatchKeys;
    CoordinateInt zoneMatchStart;
    int32_t zoneMatchRows = 0;
    // The indices of the keys that have changed since the last detection, each once (flagged in
    // keyChangedSinceDetection): a key that differs from what detection saw is among them, so the
    // tests after a change look at these cells only.
    std::vector<int32_t> keysChangedSinceDetection;
    std::vector<uint8_t> keyChangedSinceDetection;
    // What a whole-zone read of the pieces depended on, when it depended on the cells' pieces
    // alone (no curtain or top-layer element on the board): with the same grid and piece writes,
    // zone and wait rule, a new read would see every piece as the last one did. With the same
    // piece writes, zone and wait rule but other grid writes, it would see a change only in the
    // cells written since (BoardGrid::writtenSince).
    struct PiecesReadStamp {
        uint64_t stateWrites = 0;
        uint64_t gridWrites = 0;
        CoordinateInt zoneStart;
        CoordinateInt zoneEnd;
        bool ignoreMove = false;
        bool operator==(const PiecesReadStamp&) const = default;
        bool sameButGrid(const PiecesReadStamp& other) const { return stateWrites == other.stateWrites && sameZone(other); }
        // The same zone and wait rule, whatever was written since.
        bool sameZone(const PiecesReadStamp& other) const {
            return zoneStart == other.zoneStart && zoneEnd == other.zoneEnd && ignoreMove == other.ignoreMove;
        }
    };
    // The stamp of the board now, with the count of the piece writes the read depends on; none
    // when a read depends on more than the pieces.
    std::optional<PiecesReadStamp> piecesReadStamp(uint64_t stateWrites) const;
    // The stamp of the last key read (by the chain-key writes, see readZoneMatchKeys), and of the
    // last final-matching scan that found no piece to add (cleared when it found one).
    std::optional<PiecesReadStamp> keysReadFrom;
    std::optional<PiecesReadStamp> autoMatchScanFoundNone;
    // With autoMatchScanFoundNone: the zone cells holding a special that fires by itself, and the
    // count of effect writes, as they stood at that scan's end.
    std::vector<CoordinateInt> autoMatchSpecialCells;
    uint64_t autoMatchEffectWrites = 0;
    // The chains of the last detection, while none of them has been enabled (every one waits for a
    // dropping piece), are kept in threeMatchChainList and createEffectMatchChainList with the
    // read they were found in and the square rule: the same read finds the same chains.
    struct WaitingChainsRead {
        PiecesReadStamp read;
        bool squares = false;
        bool operator==(const WaitingChainsRead&) const = default;
    };
    std::optional<WaitingChainsRead> waitingChainsRead;
    // Enables the kept chains that wait for no dropping piece, top row first; forgets the kept
    // chains when it enables any.
    std::vector<ChainPtr>& enableChainsNotWaiting();
    // The zone and square rule of the last detection on these keys, and whether it found a chain.
    struct KeysDetection {
        CoordinateInt zoneStart;
        CoordinateInt zoneEnd;
        bool squares = false;
        bool foundChain = false;
    };
    std::optional<KeysDetection> lastDetection;
    // Counts the detections remembered; the kept waiting chains were found in waitingChainsDetection.
    uint64_t detectionsRemembered = 0;
    uint64_t waitingChainsDetection = 0;
    // The cells of every shape the last chain-making detection found, before joining, by key index.
    std::vector<uint8_t> detectedShapeCells;

    static inline thread_local MatchControl* s_MatchControl = nullptr;
};

}  // namespace MatchThree
