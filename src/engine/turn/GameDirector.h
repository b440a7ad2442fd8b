#pragma once
// The engine's facade and its turn state machine: one instance per battle (per engine thread).
// It owns the battle data pool, the level reader and every engine control. The battle view steps
// it once per frame with matchGameLoop(dTime); in each step it advances the current GameState,
// runs the controls of that state, decides when a turn has settled, what happens between turns
// (element functions, level skills, shuffle), whether the level is won or lost, and runs the
// end-of-level bonus. It reports only through the message bus.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/elements/controls/BlackCandyControl.h"
#include "engine/elements/controls/CollectPiecesControl.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/ProfitItemControl.h"
#include "engine/elements/controls/SkillManager.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchEnums.h"
#include "engine/foundation/MatchVec2.h"
#include "engine/foundation/OrderedMap.h"
#include "engine/foundation/messages/MsgBase.h"

namespace MatchThree {

class AutoPlayAiControl;
class BaseControl;
class BearBottomIceControl;
class BearInHoneyControl;
class BlockBase;
class CatControl;
class ChocolateControl;
class CollectionCreatorControl;
class CupHolderControl;
class DrillControl;
class EliminatePropUseControl;
class EggControl;
class ItemBase;
class ItemControl;
class ItemCupHolder;
class ItemCurtainControl;
class ItemFenceControl;
class ItemTransBoard;
class JellyBombControl;
class JellyCakeControl;
class LampControl;
class LevelDataLoader;
class MailBoxControl;
class MarshmallowControl;
class MatchChain;
class MatchControl;
class MatchDataPool;
class MatchItem;
class MatchSwap;
class MissionControl;
class MoveLineTipsControl;
class MushroomControl;
class OverSizeChessboardControl;
class ParsedLevel;
class Pieces;
class PiecesOperateControl;
class PropHintControl;
class ScoreControl;
class StepClearControl;
class SwapTipsControl;
class TaskControl;
class TileControl;
class TimeControl;

class GameDirector {
public:
    using IntoNextStateHandler = std::function<void()>;
    using PiecesPtr = std::shared_ptr<Pieces>;
    using EffectCountList = std::vector<std::pair<PiecesEffectType, int32_t>>;

    // The singleton; built on first use.
    static GameDirector* getInstance();
    // The singleton when one exists; never builds one.
    static GameDirector* getInstanceIfExists();

    GameDirector(const GameDirector&) = delete;
    GameDirector& operator=(const GameDirector&) = delete;
    ~GameDirector();

    // ---- life cycle, level and state ----
    // Raises the level reader's error on a malformed level text.
    void loadLevelData(const std::string& levelText, const MatchVec2& centre);
    // The same from a level read once for many battles (the text's error, if any, is raised here).
    void loadParsedLevelData(const ParsedLevel& level, const MatchVec2& centre);
    void gameStart();
    void matchGameLoop(float dTime);
    // Ends the battle and drops the singleton: the director must not be used afterwards.
    void exitGame();
    GameState MatchState() const { return m_MatchState; }
    void MatchState(GameState value);
    void intoDelayToNextState(GameState nextState, float delayTime, IntoNextStateHandler handler);
    void setCurrentStateTime(float time) { stateKeepTime = time; }
    void increaseCurrentStateTime(float time) { stateKeepTime += time; }
    void increaseAllCompleteTime(float time);
    void setChessBoardSeed(uint64_t seed, bool fixedSeed);
    void setMoveAiSeed(uint64_t seed);
    void setMsgDispatchLimit(const std::vector<MsgDispatchType>& limitList);
    void loadElementTypeWithData(const std::string& levelText, OrderedMap<MyElement, int32_t>& elementTypeList) const;
    OrderedMap<MissionTypeEnum, int32_t> loadMissionWithData(const std::string& levelText) const;
    MatchVec2 getCenterPos() const;
    void createControlWithExistedElement();
    void createControlWithElement(MyElement eleType);
    // Obstacle skills (types 1 to 14) and special-creating skills (100 to 104).
    void increaseSkill(SkillTypeEnum skillType, int32_t roundStep, int32_t affectCount, const std::vector<std::string>& paramList);
    void increaseSkill(SkillTypeEnum skillType, PiecesType collectPiecesType, int32_t collectPiecesCount,
                       const std::vector<std::string>& paramList);
    void setCustomMarkInfo(float createProbability);
    void setSwapEnableInMatching(bool enable);

    // ---- player actions ----
    bool isCurrrentSwapPiecesEnable() const;
    bool trySwapPieces(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow);
    void useForceSwapItem(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow);
    bool tryClickEffectPiecesMatch(int32_t column, int32_t row);
    // Plays the move chooser's pick when input may start a swap; nothing when the board offers none.
    void operateWithAI();
    // Called by the swap input when a swap or tap is committed.
    void operatePiecesStrikeMatch(bool forceSwap);
    void useShuffleItem();
    int32_t getCouldChangeToEffectPiecesCount() const;
    // Takes what it placed off the list's entries; what is left stays for a later call.
    bool randomChangeToEffectPieces(EffectCountList& tempList, const std::vector<CoordinateInt>& disableRandomEffectPiecesList);
    bool fixedPosChangeToEffectPieces(EffectCountList tempList, const std::vector<CoordinateInt>& fixedPosList);
    void useDoubleFishProp();
    // Props aimed at the board (GameDirectorProps.cpp): refused outside the wait for a swap.
    bool checkUseHammerEnable(int32_t column, int32_t row) const;
    bool checkUseCrossMatchEnable(int32_t column, int32_t row) const;
    bool checkBombPropEnableAtColumnRow(int32_t column, int32_t row) const;
    bool checkUseHorPropEnableAtRow(int32_t row) const;
    bool checkUseVerPropEnableAtColumn(int32_t column) const;
    // The piece a hammer would strike: none when the hammer may not strike the cell or an element
    // there takes the hit instead.
    PiecesPtr checkHammerItemMatchPieces(int32_t column, int32_t row) const;
    void useHammerItem(int32_t column, int32_t row);
    void useCrossMatchItem(int32_t column, int32_t row);
    void useBombPropAtColumnRow(int32_t column, int32_t row);
    void useHorPropAtRow(int32_t row);
    void useVerPropAtColumn(int32_t column);
    // The struck cells; none outside the wait for a swap.
    std::optional<std::vector<CoordinateInt>> useRandomMatchProp();
    // The number of single hits that complete every open mission; 0 for no hint.
    int32_t findPosToCompleteMission();
    void useProfitItem(const ProfitItemControl::ProfitItemList& tempList, bool takeEffectDirectly, int32_t putInWaitRound);

    // ---- continue after a loss, level values changed by scripts ----
    bool checkHaveRebornCondition() const { return !missionImpossible; }
    void reborn(const ProfitItemControl::ProfitItemList& profitItemList);
    void increaseStepToContinue(int32_t step);
    void increaseTimeToContinue(int32_t time);
    void increaseStep(int32_t step);
    void increaseTime(int32_t time);
    void resetStepLimit(int32_t step);
    void resetStarScore(int32_t star1, int32_t star2, int32_t star3);
    bool checkCompleteButOneStarScore() const;
    void setStepFixedChangeToFly();
    void setStepFixedChangeToLine();
    void setStepChangeFirstPiecesType(PiecesType type);
    void increasePosNeverBeFishTarget(const std::vector<CoordinateInt>& posList);

    // ---- queries for drawing and hints; every cell query checks the board bounds ----
    bool isValidColumnRow(int32_t column, int32_t row) const;
    bool isMatchZoneColumnRow(int32_t column, int32_t row) const;
    bool tilesExistAtColumnRow(int32_t column, int32_t row) const;
    PiecesPtr piecesAtColumnRow(int32_t column, int32_t row) const;
    std::shared_ptr<MatchItem> itemsAtColumnRow(int32_t column, int32_t row) const;
    MatchVec2 pointForColumnRow(int32_t column, int32_t row) const;
    PiecesPtr getPiecesWithID(uint64_t id) const;
    std::shared_ptr<ItemBase> getFixedElement(MyElement eleType, int32_t column, int32_t row) const;
    bool isExistFixedElement(MyElement eleType, int32_t column, int32_t row, int32_t minLevel) const;
    bool isExistFixedElementWholeChessboard(MyElement eleType) const;
    MyElement getTopOrderElementTypeAtColumnRow(int32_t column, int32_t row) const;
    std::shared_ptr<ItemBase> getClickRespondItemAtColumnRow(int32_t column, int32_t row) const;
    PiecesPtr getClickRespondPiecesAtColumnRow(int32_t column, int32_t row) const;
    // (0, 0) off the board.
    CoordinateInt getMoveDiretionAtTile(int32_t column, int32_t row) const;
    void getTransBoardList(std::vector<std::shared_ptr<ItemTransBoard>>& transBoardList) const;
    bool isExistSwapEnablePieces(int32_t column, int32_t row);
    bool checkPiecesCouldSwap(const PiecesPtr& pieces);
    bool isPiecesCouldDoubleClickMatch(int32_t column, int32_t row) const;
    std::shared_ptr<MatchSwap> randomSwapOnce();
    std::shared_ptr<MatchSwap> randomSwapOnceAI();
    std::shared_ptr<MatchSwap> fixedMatchSwap(int32_t columnA, int32_t rowA, int32_t columnB, int32_t rowB);
    std::vector<std::shared_ptr<MatchChain>>& getMatchChainOfSwap(MatchSwap& swap);
    std::vector<std::shared_ptr<MatchSwap>>& getAllSwapEnableData();
    // The swap hint of this wait for a move, posted as a message.
    void getSwapMatchInfoMsg();
    bool isMoveWithMultiDirection();
    void startMoveLineTips();
    BlackCandyControl::TwinList getTwinBlackCandyList() const;
    const OrderedMap<int32_t, std::vector<std::shared_ptr<ItemCupHolder>>>* getAllCupHolders() const;
    bool isOverSizeChessboard() const;
    const std::vector<CoordinateInt>& getOverSizeChessboardFocusData() const;
    int32_t getCurChessboardTileCount() const;

    // ---- level values ----
    MissionLimitTypeEnum getMissionLimitType() const;
    int32_t getRemainStep() const;
    int32_t getStepLimit() const;
    int32_t getMoveStep() const;
    float getRemainTime() const;
    int32_t getTimeLimit() const;
    int32_t getCurrentScore() const;
    int32_t getOneStarScore() const;
    int32_t getTwoStarScore() const;
    int32_t getThreeStarScore() const;
    const OrderedMap<MissionTypeEnum, int32_t>& getMissionTarget() const;
    const OrderedMap<MissionTypeEnum, int32_t>& getMissionProgress() const;
    // Latched: once complete, complete for the battle.
    bool checkAllMissionComplete();
    SkillTypeEnum getSkillID() const { return skillID; }
    PiecesType getSkillCollectPiecesType() const { return skillCollectPiecesType; }
    int32_t getSkillCollectPiecesCount() const { return skillCollectPiecesCount; }
    int32_t getSkillPiecesCollectedCount() const;

    // ---- control accessors (none when the control does not exist) ----
    std::shared_ptr<MatchControl> getMatchControl() const { return _matchControler; }
    std::shared_ptr<ItemFenceControl> getItemFenceControl() const { return _itemFenceControler; }
    std::shared_ptr<ScoreControl> getScoreControl() const { return _scoreControler; }
    std::shared_ptr<MissionControl> getMissionControl() const { return _missionControl; }
    std::shared_ptr<TimeControl> getTimeControl() const { return _timeControl; }
    std::shared_ptr<JellyBombControl> getJellyBombControl() const { return _jellyBombControl; }
    std::shared_ptr<MailBoxControl> getMailBoxControl() const { return _mailBoxControl; }
    std::shared_ptr<JellyCakeControl> getJellyCakeControl() const { return _jellyCakeControl; }
    std::shared_ptr<CustomMarkControl> getCustomMarkControl() const { return _customMarkControl; }
    std::shared_ptr<TaskControl> getTaskControl() const { return _taskControl; }
    std::shared_ptr<TileControl> getTileControl() const { return _tileControler; }
    std::shared_ptr<DrillControl> getDrillControl() const { return _drillControl; }
    std::shared_ptr<OverSizeChessboardControl> getOverSizeChessboardControl() const { return _overSizeChessboardControl; }
    std::shared_ptr<BearInHoneyControl> getBearInHoneyControl() const { return _bearInHoneyControl; }
    std::shared_ptr<PiecesOperateControl> getPiecesOperateControl() const { return _piecesOperateControl; }
    std::shared_ptr<StepClearControl> getStepClearControl() const { return _stepClearControl; }
    std::shared_ptr<SwapTipsControl> getSwapTipsControl() const { return _swapTipsControl; }
    // Read in place, as the drop step asks for it every frame: no reference count pair on its handle.
    const std::shared_ptr<CollectPiecesControl>& getCollectPiecesControl() const { return _collectPiecesControl; }
    // The listed controls, in the order every pass walks them.
    const std::vector<std::shared_ptr<BaseControl>>& getControlerList() const { return controlerList; }
    std::shared_ptr<MatchDataPool> getLevel() const { return _level; }

    // ---- called by views and controls ----
    void completeCurtainDestroy(uint64_t curtainId);
    void drillStartStrike(uint64_t drillId);
    void updatePiecesMoveComplete();
    void completeMatchCollectPiecesWithChain(MatchChain& chain);
    void completeMatchCollectPieces(const PiecesPtr& pieces);
    void addMissionTargetNum(MissionTypeEnum eleType, int32_t count);
    bool triggerAfterHandleComplete();
    bool checkHandleElementWhenCompleteMissionOrBeforeChangeFocus();

private:
    // Continue operations act only on a lost level that was not found impossible.
    bool mayContinue() const;
    GameDirector();

    // The matching frame's pass over the controls, in list order, resting ones left out.
    void updateMatchingControls(float dTime);
    void handleAfterMatchRunning();
    bool checkMatchComplete();
    bool checkHandleElementFunction();
    bool checkHandleSkill();
    bool checkExistCouldSwaps();
    void tryChessBoardShuffle();
    void completeCurrentTurn();
    void intoNextTurn();
    void intoMissionAllComplete();
    void intoShowTime();
    void handleGameOver();
    void consumeStep();
    // DelayToNext, then Matching again after w seconds.
    void waitThenMatching(float w);
    EliminatePropUseControl* propControl() const;
    // Posts the board-change message and waits, when the game waits for a swap and the target passes.
    bool acceptAimedProp(bool targetPasses, float wait);
    void flushStepRecords();
    void postPlainMessage(MsgDispatchType type);
    bool isCellOnBoard(int32_t column, int32_t row) const;
    template <typename T>
    void appendControl(const std::shared_ptr<T>& control);
    template <typename T>
    void createOnce(std::shared_ptr<T>& field);

    std::vector<std::shared_ptr<BaseControl>> controlerList;
    // Where in controlerList checkMatchComplete last met a busy control (it asks that one first).
    std::size_t busyControlAt = 0;
    std::shared_ptr<MatchDataPool> _level;
    std::shared_ptr<LevelDataLoader> _levelDataLoader;
    std::shared_ptr<MatchControl> _matchControler;
    std::shared_ptr<MissionControl> _missionControl;
    std::shared_ptr<ItemControl> _itemControler;
    std::shared_ptr<TileControl> _tileControler;
    std::shared_ptr<ItemFenceControl> _itemFenceControler;
    std::shared_ptr<StepClearControl> _stepClearControl;
    std::shared_ptr<TaskControl> _taskControl;
    std::shared_ptr<SkillManager> _skillControler;
    std::shared_ptr<SwapTipsControl> _swapTipsControl;
    std::shared_ptr<MoveLineTipsControl> _moveLineTipsControl;
    // Created on first use.
    std::shared_ptr<AutoPlayAiControl> _autoPlayAiControl;
    std::shared_ptr<MarshmallowControl> _marshmallowControler;
    std::shared_ptr<ScoreControl> _scoreControler;
    std::shared_ptr<ItemCurtainControl> _itemCurtainControl;
    std::shared_ptr<BlackCandyControl> _blackCandyControler;
    std::shared_ptr<EggControl> _eggControl;
    std::shared_ptr<TimeControl> _timeControl;
    std::shared_ptr<BearInHoneyControl> _bearInHoneyControl;
    std::shared_ptr<JellyBombControl> _jellyBombControl;
    std::shared_ptr<JellyCakeControl> _jellyCakeControl;
    std::shared_ptr<BearBottomIceControl> _bearBottomIceControl;
    std::shared_ptr<OverSizeChessboardControl> _overSizeChessboardControl;
    std::shared_ptr<PiecesOperateControl> _piecesOperateControl;
    std::shared_ptr<CollectPiecesControl> _collectPiecesControl;
    std::shared_ptr<ChocolateControl> _chocolateControl;
    std::shared_ptr<MushroomControl> _mushroomControl;
    std::shared_ptr<LampControl> _lampControl;
    std::shared_ptr<CatControl> _catControl;
    std::shared_ptr<MailBoxControl> _mailBoxControl;
    std::shared_ptr<ProfitItemControl> _profitItemControl;
    std::shared_ptr<PropHintControl> _propHintControl;
    std::shared_ptr<CustomMarkControl> _customMarkControl;
    std::shared_ptr<CollectionCreatorControl> _collectionCreatroControl;
    std::shared_ptr<DrillControl> _drillControl;
    std::shared_ptr<CupHolderControl> _cupHolderControl;
    float stateKeepTime = 0.0f;
    bool haveConsumeStepThisTurn = false;
    bool hadHandleTransBoard = false;
    bool hadHandleFlyJump = false;
    bool hadSkillHandle = false;
    bool hadSkillRestore = false;
    int32_t flagHandleElementFunctionOnce = 0;
    int32_t sectionForShowTime = 0;
    bool allMissionHadComplete = false;
    bool missionImpossible = false;
    SkillTypeEnum skillID = SkillType_None;
    PiecesType skillCollectPiecesType = PiecesType_None;
    int32_t skillCollectPiecesCount = 0;
    GameState m_MatchState = GameState_None;
    GameState m_MatchNextState = GameState_None;
    IntoNextStateHandler _intoNextStateHandler;

    static thread_local std::unique_ptr<GameDirector> s_GameDirector;
};

}  // namespace MatchThree
