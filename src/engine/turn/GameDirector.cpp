/*
 * Runs a level from loading to game over as a state machine that is stepped once per frame. The
 * constructor builds one shared level pool and the controls that work on it; those in
 * controlerList are initialised, updated and asked for completion in list order. While matching, a
 * frame updates the controls and, once they are all idle, walks a fixed chain of follow-ups that
 * ends in another wait, the next turn or the end of the level. Player actions and scripts enter
 * through thin methods that check the state and forward to a control. What a frame records is
 * posted as messages at its end.
 */
#include "engine/turn/GameDirector.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemTransBoard.h"
#include "engine/elements/controls/BearBottomIceControl.h"
#include "engine/elements/controls/BearInHoneyControl.h"
#include "engine/elements/controls/CatControl.h"
#include "engine/elements/controls/ChocolateControl.h"
#include "engine/elements/controls/CollectPiecesControl.h"
#include "engine/elements/controls/CollectionCreatorControl.h"
#include "engine/elements/controls/CupHolderControl.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/DrillControl.h"
#include "engine/elements/controls/EggControl.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/elements/controls/FishControl.h"
#include "engine/elements/controls/GiftPiecesControl.h"
#include "engine/elements/controls/ItemControl.h"
#include "engine/elements/controls/ItemCurtainControl.h"
#include "engine/elements/controls/ItemFenceControl.h"
#include "engine/elements/controls/JellyBombControl.h"
#include "engine/elements/controls/JellyCakeControl.h"
#include "engine/elements/controls/LampControl.h"
#include "engine/elements/controls/MagicBoxControl.h"
#include "engine/elements/controls/MailBoxControl.h"
#include "engine/elements/controls/MarshmallowControl.h"
#include "engine/elements/controls/MushroomControl.h"
#include "engine/elements/controls/OverSizeChessboardControl.h"
#include "engine/elements/controls/RocketShellControl.h"
#include "engine/foundation/LevelDataLoader.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchUUIDCreator.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/DropControl.h"
#include "engine/turn/DropControlV2.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/AutoPlayAiControl.h"
#include "engine/turn/MatchSwap.h"
#include "engine/turn/MissionControl.h"
#include "engine/turn/MoveLineTipsControl.h"
#include "engine/turn/PiecesOperateControl.h"
#include "engine/turn/PropHintControl.h"
#include "engine/turn/ScoreControl.h"
#include "engine/turn/StepClearControl.h"
#include "engine/turn/SwapTipsControl.h"
#include "engine/turn/TaskControl.h"
#include "engine/turn/TileControl.h"
#include "engine/turn/TimeControl.h"

namespace MatchThree {

// One director per thread: code on another thread that asks for the instance gets a separate game,
// not this one.
thread_local std::unique_ptr<GameDirector> GameDirector::s_GameDirector;

namespace {

constexpr float kFocusMoveWait = 0.01f;

void post(MsgDispatchType type, const std::shared_ptr<MsgBase>& message) { MsgDispatch::getInstance().postMsg(type, message); }

}  // namespace

// ---------------------------------------------------------------- construction and singleton

GameDirector* GameDirector::getInstance() {
    // The pointer is set only after the constructor returns. A control that called getInstance
    // while being constructed would start a second director, and so on without end.
    if (!s_GameDirector) s_GameDirector.reset(new GameDirector());
    return s_GameDirector.get();
}

// Returns null before the first getInstance and again once exitGame has begun, so callers must
// test the result.
GameDirector* GameDirector::getInstanceIfExists() { return s_GameDirector.get(); }

GameDirector::GameDirector() {
    ObjectCache::INS();
    // The pool comes first, since the loader and the controls below are all given a share of it.
    _level = std::make_shared<MatchDataPool>();
    _levelDataLoader = std::make_shared<LevelDataLoader>(_level);
    _matchControler = std::make_shared<MatchControl>(_level);
    _itemControler = std::make_shared<ItemControl>(_level);
    _itemFenceControler = std::make_shared<ItemFenceControl>(_level);
    _stepClearControl = std::make_shared<StepClearControl>(_level);
    _scoreControler = std::make_shared<CommonScoreControl>(_level);
    _skillControler = std::make_shared<SkillManager>(_level);
    // The tips control gets a raw pointer to the match control, so the match control must be built
    // earlier and released later; exitGame keeps to that order.
    _swapTipsControl = std::make_shared<SwapTipsControl>(_level, _matchControler.get());
    _moveLineTipsControl = std::make_shared<MoveLineTipsControl>(_level);
    _timeControl = std::make_shared<TimeControl>(_level);
    _piecesOperateControl = std::make_shared<PiecesOperateControl>(_level);
    _collectPiecesControl = std::make_shared<CollectPiecesControl>(_level);
    _missionControl = std::make_shared<MissionControl>(_level);
    _taskControl = std::make_shared<TaskControl>(_level);
    _tileControler = std::make_shared<TileControl>(_level);
    // The tuning at this moment picks the drop model; a tuning loaded later counts for the next director.
    const std::shared_ptr<BaseControl> dropControl =
        MatchConfig::Cof_DropModel == 1 ? std::shared_ptr<BaseControl>(std::make_shared<DropControl>(_level))
                                        : std::shared_ptr<BaseControl>(std::make_shared<DropControlV2>(_level));
    // The order here is the order of each pass over the controls: initialising, updating,
    // consuming a step and the steps after completion. Element controls are appended behind these,
    // so they run after the skill and mission controls.
    controlerList = {_taskControl,
                     _tileControler,
                     _piecesOperateControl,
                     _matchControler,
                     _itemFenceControler,
                     dropControl,
                     _itemControler,
                     _collectPiecesControl,
                     std::make_shared<GiftPiecesControl>(_level),
                     std::make_shared<MagicBoxControl>(_level),
                     std::make_shared<RocketShellControl>(_level),
                     _skillControler,
                     _missionControl};
    // These two stay outside controlerList, so the passes over the list do not reach them; they
    // act when called directly.
    _propHintControl = std::make_shared<PropHintControl>(_level);
    _profitItemControl = std::make_shared<ProfitItemControl>(_level);
}

GameDirector::~GameDirector() = default;

template <typename T>
void GameDirector::appendControl(const std::shared_ptr<T>& control) {
    // Growing the vector can move its storage, so this must not run while a loop is walking
    // controlerList, for instance from within a control's update.
    controlerList.push_back(control);
}

template <typename T>
void GameDirector::createOnce(std::shared_ptr<T>& field) {
    // The field doubles as the marker that the control exists, so a director that loads a second
    // level keeps its controls and the list gets no duplicates. initData is not called here; the
    // control receives it in the next loadParsedLevelData.
    if (field) return;
    field = std::make_shared<T>(_level);
    appendControl(field);
}

// ---------------------------------------------------------------- life cycle, level and state

void GameDirector::loadLevelData(const std::string& levelText, const MatchVec2& centre) {
    loadParsedLevelData(ParsedLevel(levelText), centre);
}

// Loads in dependent steps: the data first, then the element controls, then their initData, and
// the pieces and items only after the controls have prepared for them. Moving a step up would let
// it read data that the step before has yet to provide.
void GameDirector::loadParsedLevelData(const ParsedLevel& level, const MatchVec2& centre) {
    // Going to None first keeps matchGameLoop idle until gameStart, and lets receivers hear that
    // the former level ended if it was still in another state.
    MatchState(GameState_None);
    MatchUUIDCreator::getInstance().clearUUID();
    _level->CenterPos = centre;
    _levelDataLoader->loadLevelFromParsed(level);
    _level->preHandleDataAfterLevelDataLoaded();
    // Must come before the initData loop, so that controls created for this level are initialised
    // along with the older ones.
    createControlWithExistedElement();
    for (const auto& control : controlerList) control->initData();
    _level->initGameStart();
    for (const auto& control : controlerList) control->readyBeforeInitChessBoard();
    _matchControler->initPieces();
    _itemControler->setItemsBeforeStart();
    for (const auto& control : controlerList) control->readyAfterInitChessBoard();
    // The director outlives a level, so the turn flags, the verdicts and the bonus section are put
    // back by hand; a leftover allMissionHadComplete would win the new level at once.
    hadSkillRestore = false;
    haveConsumeStepThisTurn = false;
    hadHandleTransBoard = false;
    hadHandleFlyJump = false;
    hadSkillHandle = false;
    allMissionHadComplete = false;
    missionImpossible = false;
    flagHandleElementFunctionOnce = 0;
    sectionForShowTime = 0;
}

// Starts in Matching rather than in WaitSwap, so the opening board goes through the same settling,
// shuffle and limit checks as any turn before the player may move.
void GameDirector::gameStart() { MatchState(GameState_Matching); }

// Setting the current state again does nothing: no message, no waking of controls. Otherwise the
// state is stored before the message goes out, so a receiver that asks the director already sees
// the new one.
void GameDirector::MatchState(GameState value) {
    if (value == m_MatchState) return;
    const GameState last = m_MatchState;
    m_MatchState = value;
    post(Msg_GameStateChange, std::make_shared<MsgGameStateChange>(last, value));
    // These tests look at the value passed in, not at the field, so they still match this call if
    // a receiver has changed the state meanwhile.
    if (value == GameState_WaitSwap && _profitItemControl) _profitItemControl->handleProfitItemPutIn();
    if (value == GameState_Matching && _swapTipsControl) _swapTipsControl->clearDataIntoMatch();
    // Every stretch of matching frames starts with every control awake: whatever the states
    // between gave a control, it finds in its first update.
    if (value == GameState_Matching)
        for (const auto& control : controlerList) control->setResting(false);
}

// Only one delay can be pending. A call during a running delay replaces its target state, handler
// and time without adding to them; since the state is then already DelayToNext, no message is sent
// either. The handler may be null.
void GameDirector::intoDelayToNextState(GameState nextState, float delayTime, IntoNextStateHandler handler) {
    m_MatchNextState = nextState;
    _intoNextStateHandler = std::move(handler);
    MatchState(GameState_DelayToNext);
    stateKeepTime = delayTime;
}

void GameDirector::waitThenMatching(float w) { intoDelayToNextState(GameState_Matching, w, nullptr); }

void GameDirector::increaseAllCompleteTime(float time) {
    // stateKeepTime is shared by several states, so outside AllComplete the extra time would
    // stretch some unrelated wait.
    if (m_MatchState == GameState_AllComplete) stateKeepTime += time;
}

void GameDirector::setChessBoardSeed(uint64_t seed, bool fixedSeed) {
    // The seed belongs to this level's pool, while the fixed flag is set on the pool class and so
    // is not tied to this director.
    _level->setChessBoardSeed(seed);
    MatchDataPool::setFixedSeed(fixedSeed);
}

void GameDirector::setMoveAiSeed(uint64_t seed) { _level->setMoveAiSeed(seed); }

void GameDirector::setMsgDispatchLimit(const std::vector<MsgDispatchType>& limitList) {
    MsgDispatch::getInstance().setMsgDispatchLimit(std::make_shared<MsgDispatch::DispatchLimit>(limitList));
}

void GameDirector::loadElementTypeWithData(const std::string& levelText, OrderedMap<MyElement, int32_t>& elementTypeList) const {
    _levelDataLoader->loadElementTypeWithData(levelText, elementTypeList);
}

OrderedMap<MissionTypeEnum, int32_t> GameDirector::loadMissionWithData(const std::string& levelText) const {
    OrderedMap<MissionTypeEnum, int32_t> missions;
    _levelDataLoader->loadMissionWithData(levelText, missions);
    return missions;
}

MatchVec2 GameDirector::getCenterPos() const { return _level->CenterPos; }

void GameDirector::createControlWithExistedElement() {
    // Every level gets every element control (the pool lists every tracked kind, present or not);
    // only the view-window control depends on the level.
    for (const MyElement kind : {Ele_JellyBomb, Ele_JellyCake, Ele_BearBottomIce, Ele_Chocolate, Ele_Mushroom, Ele_Lamp,
                                 Ele_Marshmallow_Lump, Ele_BlackCandy, Ele_Egg, Ele_BearInHoney, Ele_CatNest, Ele_MailBox,
                                 Ele_Curtain, Ele_CollectionCreator, Ele_Drill, Ele_CupHolder})
        createControlWithElement(kind);
    // An empty focus list means an ordinary board, for which the field stays null; later code
    // tests the field to tell the two apart.
    if (!_level->focusPointWithOverSizeChessboard.empty()) createOnce(_overSizeChessboardControl);
}

void GameDirector::createControlWithElement(MyElement eleType) {
    // Kinds that belong together share a control: after Ele_Chocolate, a call with Ele_WhiteChoc
    // finds the field filled and adds nothing. Kinds without a control of their own are ignored.
    switch (eleType) {
        case Ele_Chocolate:
        case Ele_WhiteChoc: createOnce(_chocolateControl); break;
        case Ele_Egg: createOnce(_eggControl); break;
        case Ele_BearBottomIce: createOnce(_bearBottomIceControl); break;
        case Ele_JellyCake: createOnce(_jellyCakeControl); break;
        case Ele_Marshmallow_Lump:
        case Ele_Marshmallow_Net: createOnce(_marshmallowControler); break;
        case Ele_Honey:
        case Ele_BearInHoney: createOnce(_bearInHoneyControl); break;
        case Ele_BlackCandy: createOnce(_blackCandyControler); break;
        case Ele_Lamp: createOnce(_lampControl); break;
        case Ele_Mushroom: createOnce(_mushroomControl); break;
        case Ele_JellyBomb: createOnce(_jellyBombControl); break;
        case Ele_CatNest:
        case Ele_Cat: createOnce(_catControl); break;
        case Ele_MailBox: createOnce(_mailBoxControl); break;
        case Ele_CollectionCreator: createOnce(_collectionCreatroControl); break;
        case Ele_Drill: createOnce(_drillControl); break;
        case Ele_CupHolder: createOnce(_cupHolderControl); break;
        case Ele_Curtain: createOnce(_itemCurtainControl); break;
        default: break;
    }
}

namespace {

// The skill's extra number: the first text of the script's list as a decimal integer.
std::optional<int32_t> firstSkillParam(const std::vector<std::string>& paramList) {
    // An empty list gives no number, which the caller keeps apart from a readable zero.
    if (paramList.empty()) return std::nullopt;
    const std::string& text = paramList.front();
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up. "12" gives 12, while "12a" stops before the letter and gives
    // nothing, as do an empty text, a leading space or plus sign, and a number too large for 32
    // bits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void GameDirector::increaseSkill(SkillTypeEnum skillType, int32_t roundStep, int32_t affectCount,
                                 const std::vector<std::string>& paramList) {
    // This overload adds the skills counted in rounds. The other one, which takes a piece type and
    // a count, adds those charged by collecting pieces.
    SkillManager& skills = *_skillControler;
    // Skills that need the extra number are not added without a readable one.
    const auto param = firstSkillParam(paramList);
    switch (skillType) {
        case SkillType_Create_Vine: skills.increaseSkillHandlerVine(roundStep, affectCount); break;
        case SkillType_Upgrade_Snow:
            if (param) skills.increaseSkillHandlerSnow(roundStep, affectCount, *param);
            break;
        case SkillType_Upgrade_IceBrick:
            if (param) skills.increaseSkillHandlerIceBrick(roundStep, affectCount, *param);
            break;
        case SkillType_Create_Chocolate:
            // What the skill creates spreads like any chocolate.
            createControlWithElement(Ele_Chocolate);
            skills.increaseSkillHandlerChocolate(roundStep, affectCount);
            break;
        case SkillType_Create_ColourStone: skills.increaseSkillHandlerColourStone(roundStep, affectCount); break;
        case SkillType_Upgrade_Mushroom: skills.increaseSkillHandlerMushroom(roundStep, affectCount); break;
        case SkillType_Upgrade_HardStone: skills.increaseSkillHandlerHardStone(roundStep, affectCount); break;
        case SkillType_Upgrade_Honey:
            if (param) skills.increaseSkillHandlerHoney(roundStep, affectCount, *param);
            break;
        case SkillType_Steal_Pieces: skills.increaseSkillHandlerStealPieces(roundStep, affectCount); break;
        case SkillType_Repair_Fence: skills.increaseSkillHandlerFence(roundStep, affectCount); break;
        case SkillType_Freeze_Egg:
            if (param) skills.increaseSkillHandlerEgg(roundStep, affectCount, *param);
            break;
        case SkillType_Upgrade_Lamp: skills.increaseSkillHandlerLamp(roundStep, affectCount); break;
        case SkillType_WipeOff_Jam: skills.increaseSkillHandlerJam(roundStep); break;
        case SkillType_Swap_Collection:
            if (param) skills.increaseSkillHandlerSwapCollection(roundStep, affectCount, *param);
            break;
        default: break;
    }
}

void GameDirector::increaseSkill(SkillTypeEnum skillType, PiecesType collectPiecesType, int32_t collectPiecesCount,
                                 const std::vector<std::string>& /*paramList*/) {
    SkillManager& skills = *_skillControler;
    switch (skillType) {
        case SkillType_Create_HorVerEffect: skills.increaseSkillHandlerCreateHorVerEffect(collectPiecesType, collectPiecesCount); break;
        case SkillType_Create_BombEffect: skills.increaseSkillHandlerCreateBombEffect(collectPiecesType, collectPiecesCount); break;
        case SkillType_Create_ColorEffect: skills.increaseSkillHandlerCreateColorEffect(collectPiecesType, collectPiecesCount); break;
        case SkillType_Create_BombLineEffect:
            skills.increaseSkillHandlerCreateBombLineEffect(collectPiecesType, collectPiecesCount);
            break;
        case SkillType_Create_FishEffect: skills.increaseSkillHandlerCreateFishEffect(collectPiecesType, collectPiecesCount); break;
        default: break;
    }
    // Kept beside the skill manager's own data so that the director can tell which collecting
    // skill was set last.
    skillID = skillType;
    skillCollectPiecesType = collectPiecesType;
    skillCollectPiecesCount = collectPiecesCount;
    // Comes after the switch, so the skill has been added by the time its starting progress is
    // set. A start value of zero leaves the progress as it is.
    if (_level->skillStartCollectedPieces > 0) skills.setCollectProgress(_level->skillStartCollectedPieces);
}

void GameDirector::setCustomMarkInfo(float createProbability) {
    createOnce(_customMarkControl);
    // The control may have just been created by the line above, so the field is never null here,
    // and a repeated call only changes the probability.
    _customMarkControl->setCustomMarkInfo(createProbability);
}

void GameDirector::setSwapEnableInMatching(bool enable) { MatchConfig::Cof_SwapInMatching = enable ? 2 : 1; }

// ---------------------------------------------------------------- one engine step

void GameDirector::matchGameLoop(float dTime) {
    // None is the resting state before a start and after game over: neither timers nor messages
    // run, and calling the loop then is harmless.
    if (m_MatchState == GameState_None) return;
    // Score and mission entries added between two frames are dropped here; just those made during
    // this frame reach its messages.
    _level->scoreRecordList.clear();
    _level->missionRecordList.clear();
    // Mostly flushed empty by the frame before, and an empty map's clear still wipes its buckets.
    if (!_level->statisticList.empty()) _level->statisticList.clear();
    _timeControl->update(dTime);
    _moveLineTipsControl->update(dTime);
    // The clock runs in each state but None, so waits, cascades and shuffles use up the player's
    // time too. It stops being lowered once it is no longer above zero.
    if (_level->MissionLimitType == MissionLimit_Time && _level->RemainTime > 0.0f) _level->decreaseRemainTime(dTime);
    switch (m_MatchState) {
        case GameState_WaitSwap:
            _piecesOperateControl->update(dTime);
            // Running out of time is caught here as well as at the end of a turn, because a player
            // who does nothing never ends a turn. An operation in progress must finish first.
            if (_level->MissionLimitType == MissionLimit_Time && _level->checkLimitOver() &&
                _piecesOperateControl->handleComplete())
                MatchState(GameState_GameOver);
            break;
        case GameState_Matching:
            updateMatchingControls(dTime);
            // Must follow the updates, since it judges whether the controls are idle after this
            // frame's work.
            handleAfterMatchRunning();
            break;
        case GameState_DelayToNext:
            stateKeepTime -= dTime;
            // A delay of 0.5 with frames of 0.25 ends on the second frame. Even a delay of zero
            // waits for the next loop call, so a state never changes straight through within the
            // call that asked for it.
            if (stateKeepTime <= 0.0f) {
                stateKeepTime = 0.0f;
                // State and handler are moved into locals and the fields cleared before
                // MatchState, because that call or the handler may start a new delay, which
                // clearing afterwards would wipe out.
                const GameState next = m_MatchNextState;
                m_MatchNextState = GameState_None;
                IntoNextStateHandler handler = std::move(_intoNextStateHandler);
                _intoNextStateHandler = nullptr;
                MatchState(next);
                // Runs after the state change, so a handler can set stateKeepTime for the new
                // state without it being overwritten.
                if (handler) handler();
            }
            break;
        case GameState_AllComplete:
            stateKeepTime -= dTime;
            if (stateKeepTime <= 0.0f) {
                stateKeepTime = 0.0f;
                intoShowTime();
            }
            break;
        case GameState_ClearingStep:
            _stepClearControl->update(dTime);
            // Leftover steps are spent one at a time with a gap between them. With 2 left, the
            // first clearing sets the gap again; once the count reaches zero, the following frames
            // only wait for the clear control to finish.
            if (_level->RemainStep != 0) {
                stateKeepTime -= dTime;
                if (stateKeepTime <= 0.0f) {
                    stateKeepTime = 0.0f;
                    _stepClearControl->clearingOneTimesStep();
                    if (_level->RemainStep > 0) stateKeepTime = MatchConfig::Cof_StepToEffectGapTime;
                }
            } else if (_stepClearControl->handleComplete()) {
                // Set before the matching starts, so that the effects made from the steps are
                // shown for a while before they go off by themselves.
                _matchControler->_autoMatchTimeGap = MatchConfig::Cof_Time_StepToEffectOverWait;
                MatchState(GameState_Matching);
            }
            break;
        case GameState_GameOver:
            // The result is posted once: None follows at once, and the loop then does nothing
            // until a continue or a new level sets another state.
            handleGameOver();
            MatchState(GameState_None);
            break;
        default: break;
    }
    // Runs after the state step, so a state change made in this frame is posted ahead of the
    // frame's score, mission and statistic messages.
    flushStepRecords();
}

void GameDirector::updateMatchingControls(float dTime) {
    // Records are added only by updates: the count is read again after each one.
    uint64_t additions = _level->elementRecordAdditions();
    for (const auto& control : controlerList) {
        // A resting control's update would change nothing (BaseControl::mayRest) while its
        // records are empty; at an unchanged count of additions they still are. Only a resting
        // control holds a count (setResting forgets it), so the count is compared first.
        if (control->watchedRecordsEmpty().stillEmptyAt(additions)) continue;
        // A resting control is still updated once one of its watched kinds has a record, so an
        // element that appears late wakes it without any call.
        if (control->isResting() && !anyRecorded(*_level, control->watchedKinds())) {
            control->watchedRecordsEmpty().foundEmptyAt(additions);
            continue;
        }
        control->update(dTime);
        // Asked only after a real update, when the control has just seen the current board; one
        // that cannot rest is updated in each matching frame.
        if (control->canRest()) control->setResting(control->mayRest());
        // If a control was found empty at count 10 and this update adds one record, the next
        // comparison is against 11 and fails, so that control's kinds are looked up again instead
        // of being skipped.
        additions = _level->elementRecordAdditions();
    }
}

void GameDirector::flushStepRecords() {
    if (!_level->scoreRecordList.empty()) {
        post(Msg_ScoreUpdate, std::make_shared<MsgScoreUpdate>(_level->CurrentScore, _level->scoreRecordList));
        _level->scoreRecordList.clear();
    }
    if (!_level->missionRecordList.empty()) {
        auto& cache = ObjectCache::INS();
        // This message object is reused from frame to frame: it is filled, posted and reset within
        // this block. A receiver that wants the records later has to copy them while handling the
        // message.
        const auto message = cache._MsgMissionUpdate;
        message->recordList = _level->missionRecordList;
        post(Msg_MissionUpdate, message);
        message->Reset();
        // The records go back to the cache only after the post and the reset, when the message no
        // longer needs them; the list is emptied right after, so no entry is handed back twice.
        for (const auto& record : _level->missionRecordList) cache.recordMissionDeSpawn(record);
        _level->missionRecordList.clear();
    }
    if (!_level->statisticList.empty()) {
        // The counts are copied only for a receiver that reads them.
        const bool read = MsgDispatch::getInstance().anyReadsContentOf(Msg_StatisticUpdate);
        post(Msg_StatisticUpdate,
             std::make_shared<MsgStatisticUpdate>(read ? _level->statisticList : MsgStatisticUpdate::StatisticMap{}));
        _level->statisticList.clear();
    }
}

void GameDirector::postPlainMessage(MsgDispatchType type) { post(type, std::make_shared<MsgBase>(type)); }

// ---------------------------------------------------------------- turn resolution

bool GameDirector::checkMatchComplete() {
    // Every answer only reads the board, so the order does not change the result: the match
    // control's (a whole-board chain search) is asked last, once every other control is idle, and
    // the control that was busy last time first: most frames it still is, and then no other
    // control needs asking.
    const std::size_t first =
        busyControlAt < controlerList.size() && controlerList[busyControlAt] != _matchControler ? busyControlAt : controlerList.size();
    // When the remembered index is out of range or points at the match control, first equals the
    // list size and this shortcut is skipped. Otherwise one busy answer settles the frame, and the
    // index stays for the next one.
    if (first < controlerList.size() && !controlerList[first]->handleComplete()) return false;
    bool holdsMatchControl = false;
    for (std::size_t i = 0; i < controlerList.size(); ++i) {
        const auto& control = controlerList[i];
        // Already asked above and found idle.
        if (i == first) continue;
        if (control == _matchControler) {
            holdsMatchControl = true;
        } else if (!control->handleComplete()) {
            busyControlAt = i;
            return false;
        }
    }
    // Reached only when each of the other controls is idle, so the costly search is not spent on a
    // board that is still moving.
    return !holdsMatchControl || _matchControler->handleComplete();
}

bool GameDirector::triggerAfterHandleComplete() {
    bool started = false;
    // The call stands left of the || on purpose: with started first, the first control to begin
    // something would keep the later ones from being called at all.
    for (const auto& control : controlerList) started = control->afterHandleComplete() || started;
    return started;
}

void GameDirector::handleAfterMatchRunning() {
    // Checked in each matching frame, even while the board is moving, because the result is kept:
    // a goal reached in the middle of a cascade already counts for the calls made before the board
    // settles.
    checkAllMissionComplete();
    if (!checkMatchComplete()) return;
    // From here on, each step that starts something returns. The board then moves or waits, and a
    // later matching frame walks the chain again from the top, so a step may rely on the earlier
    // ones having nothing left to do.
    if (triggerAfterHandleComplete()) return;
    if (checkHandleElementFunction()) return;
    // Null on ordinary boards, in which case the focus never changes.
    const bool focusChange = _overSizeChessboardControl && _overSizeChessboardControl->isWillChangeFocus();
    if ((focusChange || allMissionHadComplete) && checkHandleElementWhenCompleteMissionOrBeforeChangeFocus()) return;
    if (focusChange) {
        // The short wait leaves Matching and comes back to it, which wakes all the controls for
        // the part of the board that has moved into focus.
        waitThenMatching(kFocusMoveWait);
        _overSizeChessboardControl->checkMoveChessboardFocus();
        return;
    }
    if (checkHandleSkill()) return;
    // A won board needs no further move, so the search for swaps and a possible shuffle are
    // skipped then. The shuffle's wait leads back to Matching, and the new board is judged here
    // again.
    if (!allMissionHadComplete && !checkExistCouldSwaps()) {
        tryChessBoardShuffle();
        return;
    }
    // Once the bonus phase has begun, a settled board moves on to its next section. Without this
    // test the turn would be completed and the win announced a second time.
    if (sectionForShowTime != 0) {
        intoShowTime();
        return;
    }
    // Comes before the verdict, so whichever state follows starts with fresh turn flags.
    completeCurrentTurn();
    if (allMissionHadComplete) {
        const float wait =
            std::max(_timeControl->getTimeWithDelayCompleteMission(), MatchConfig::Cof_Time_DelayIntoAllComplete);
        // Waits for the longer of the two times: with 1.5 from the timers and 1.0 from the tuning
        // it is 1.5. The handler holds this director's pointer, which is why exitGame clears it.
        intoDelayToNextState(GameState_AllComplete, wait, [this] { intoMissionAllComplete(); });
    } else if (!_level->checkMissionPossible()) {
        MatchState(GameState_GameOver);
        // Tells this loss apart from running out of steps or time below: mayContinue refuses a
        // continue when the flag is set.
        missionImpossible = true;
    } else if (_level->checkLimitOver()) {
        MatchState(GameState_GameOver);
    } else {
        intoNextTurn();
    }
}

bool GameDirector::checkHandleElementFunction() {
    // The settings ending in Immediately switch off the matching step here, so elements are
    // collected or triggered at the end of a turn only when they are off.
    if (!MatchConfig::Cof_IceBearCollectImmediately && _bearBottomIceControl &&
        _bearBottomIceControl->checkBearBottomIceCollect())
        return true;
    if (!MatchConfig::Cof_JellyBombTriggerImmediately) {
        if (_jellyCakeControl && _jellyCakeControl->checkJellyCakeTrigger()) return true;
        if (_jellyBombControl && _jellyBombControl->checkJellyBombTrigger()) return true;
    }
    if (haveConsumeStepThisTurn) {
        if (!hadHandleTransBoard) {
            // The flag is set before the try, so each step gets one attempt per turn whether or
            // not something moved. If both have work, the first pass moves the boards, the second
            // does the jumps and the third skips both.
            hadHandleTransBoard = true;
            if (_itemControler->checkTransBoard()) {
                waitThenMatching(MatchConfig::Cof_TransBoardWaitTime);
                return true;
            }
        }
        if (!hadHandleFlyJump) {
            hadHandleFlyJump = true;
            if (_itemControler->checkFlyJump()) {
                waitThenMatching(MatchConfig::Cof_FlyJumpWaitTime);
                return true;
            }
        }
    }
    // No flag guards this one: it is asked on each pass and goes on waiting for as long as
    // checkEggBrood finds something.
    if (!MatchConfig::Cof_EggBroodImmediately && _eggControl && _eggControl->checkEggBrood()) {
        waitThenMatching(MatchConfig::Cof_EggBroodWaitTime);
        return true;
    }
    float wait = 0.0f;
    bool coloursChanged = false;
    if (flagHandleElementFunctionOnce == 0) {
        flagHandleElementFunctionOnce = 1;
        // Colours change only on a turn that spent a step, so the opening board and forced swaps
        // leave them alone. The flag above is used up either way.
        if (haveConsumeStepThisTurn && _matchControler->picesChameleon()) {
            coloursChanged = true;
            wait = std::max(MatchConfig::Cof_Time_PiecesChangeColor, 0.0f);
        }
    }
    if (_itemControler->checkFlyBreakDown()) {
        // The colour change and the fly effect run side by side, so the longer wait covers both:
        // 0.5 and 0.8 give 0.8, not 1.3.
        waitThenMatching(std::max(wait, MatchConfig::Cof_Time_FlyBreakDown));
        return true;
    }
    if (coloursChanged) {
        waitThenMatching(wait);
        return true;
    }
    return false;
}

bool GameDirector::checkHandleSkill() {
    // Handling comes before restoring, and each runs at most once per turn. When handling starts a
    // wait, restoring gets its chance on the pass after it.
    if (!hadSkillHandle) {
        hadSkillHandle = true;
        float need = 0.0f;
        if (_skillControler->skillHandle(need)) {
            // After the last step the game would end as soon as the skill is done, so the extra
            // time keeps its effect on show a little longer.
            if (_level->RemainStep == 0) need += MatchConfig::Cof_Time_Skill_DelayWaitGameOver;
            waitThenMatching(need);
            return true;
        }
    }
    if (!hadSkillRestore) {
        hadSkillRestore = true;
        float need = 0.0f;
        if (_skillControler->skillRestore(need)) {
            waitThenMatching(need);
            return true;
        }
    }
    return false;
}

bool GameDirector::checkExistCouldSwaps() {
    // The stored swaps describe an older board, so they must be found again before the question
    // has a meaning.
    _matchControler->detectPossibleSwaps();
    return _matchControler->isExistCouldSwaps();
}

void GameDirector::tryChessBoardShuffle() {
    std::vector<PiecesPtr> partake;
    // A board that cannot be shuffled into a playable one ends the level for good:
    // missionImpossible rules out a continue.
    if (!_matchControler->shuffle(partake)) {
        MatchState(GameState_GameOver);
        missionImpossible = true;
        return;
    }
    waitThenMatching(MatchConfig::Cof_ShuffleWaitTime);
    // Sent after the state change, so receivers find the game already waiting. The false marks a
    // shuffle made by the game, where useShuffleItem passes true.
    post(Msg_Shuffle, std::make_shared<MsgShuffle>(partake, false));
}

void GameDirector::completeCurrentTurn() {
    // Both values are read before the preparation and the reset below, so the praise message
    // describes the turn that has just ended.
    const int32_t cascade = _matchControler->matchBonus;
    const bool skillStruck = _level->SkillStrikedThisRound;
    _matchControler->prepareIntoNextTurn();
    _level->SkillStrikedThisRound = false;
    // All the once-per-turn flags are released together here. Leaving one set would make its step
    // in checkHandleElementFunction or checkHandleSkill stay silent for the next turn.
    flagHandleElementFunctionOnce = 0;
    haveConsumeStepThisTurn = false;
    hadHandleTransBoard = false;
    hadHandleFlyJump = false;
    hadSkillHandle = false;
    hadSkillRestore = false;
    _level->ExistFenceThisRound = _level->checkElementExistInRecord(Ele_Fence);
    // A turn in which a skill struck gets no praise message, however long its cascade was.
    if (!skillStruck) post(Msg_EncourageMatchCombo, std::make_shared<MsgEncourageMatchCombo>(cascade));
}

void GameDirector::intoNextTurn() {
    // The state changes first, so profit items waiting for their turn are put in before receivers
    // hear of the new turn.
    MatchState(GameState_WaitSwap);
    postPlainMessage(Msg_IntoNextTurn);
}

bool GameDirector::checkAllMissionComplete() {
    // Once true, it stays true until the next level is loaded. Below, a coin level is finished
    // when exactly no step is left, a level without targets when the score reaches the first star,
    // and any other by its mission progress.
    if (allMissionHadComplete) return true;
    if (_level->CoinLevel)
        allMissionHadComplete = _level->RemainStep == 0;
    else if (_level->missionTargetList.empty())
        allMissionHadComplete = _level->CurrentScore >= _level->OneStarScore;
    else
        allMissionHadComplete = _level->checkMissionComplete();
    return allMissionHadComplete;
}

void GameDirector::consumeStep() {
    // The level is changed before the controls are told, so each of them sees the count with this
    // step already taken off.
    _level->consumeStep();
    for (const auto& control : controlerList) control->happenConsumeStep();
    haveConsumeStepThisTurn = true;
}

void GameDirector::intoMissionAllComplete() {
    // When called as the delay's handler the state is already AllComplete and this line does
    // nothing; the show time set below is what matters then.
    MatchState(GameState_AllComplete);
    stateKeepTime = MatchConfig::Cof_ShowAllCompleteTime;
    // Remembered now because the bonus phase is about to spend the remaining steps, while the
    // result message has to report how many were left at the win.
    _level->RemainStepCompleteMission = static_cast<int32_t>(_level->RemainStep);
    postPlainMessage(Msg_AllComplete);
}

void GameDirector::intoShowTime() {
    // The section says how far the bonus phase has come. With 5 steps left, the first call sets 1
    // and matches the effects on the board, the second sets 2 and clears the steps, and the third
    // ends the game.
    if (sectionForShowTime == 0) {
        // Opens up the normal colours for the bonus phase apart from the balloon and the excluded
        // types. Those are merely passed over: a type that was already enabled stays enabled.
        if (MatchConfig::Cof_MaxColorWhenComplete == 2) {
            _level->colorProbabilityList.clear();
            const auto& excluded = MatchConfig::Cof_ExcludePiecesType;
            for (const PiecesType type : _level->NormalPiecesTypeOrder) {
                if (type == PiecesType_Balloon) continue;
                if (std::find(excluded.begin(), excluded.end(), static_cast<int32_t>(type)) != excluded.end()) continue;
                _level->normalPiecesTypeEnable.insert_or_assign(type, true);
            }
        }
        // With nothing to show the section stays 0 and the game ends directly.
        if (!_matchControler->checkNeedIntoShowTime()) {
            MatchState(GameState_GameOver);
            return;
        }
        _matchControler->intoFinalMatching = true;
        sectionForShowTime = 1;
        // If no piece can go off by itself, control falls through, and the steps are cleared
        // within this same call instead of after another settled board.
        if (_matchControler->startMatchCouldAutoMatchPieces(true)) {
            MatchState(GameState_Matching);
            return;
        }
    }
    if (sectionForShowTime == 1 && _level->RemainStep > 0) {
        MatchState(GameState_ClearingStep);
        sectionForShowTime = 2;
        stateKeepTime = MatchConfig::Cof_StepToEffectGapTime;
        return;
    }
    MatchState(GameState_GameOver);
}

void GameDirector::handleGameOver() {
    auto result = std::make_shared<MsgGameOver>();
    if (allMissionHadComplete) {
        const int32_t score = _level->CurrentScore;
        result->victory = true;
        // Tested from the highest threshold down. A win gives at least one star even when the
        // score is below the first threshold.
        result->getStar = score >= _level->ThreeStarScore ? 3 : (score >= _level->TwoStarScore ? 2 : 1);
        // With a first star at 1000 and a win at 800, 800 is kept in notGetOneStarScore and the
        // score is raised to 1000, which finalScore below then reports. Filling finalScore any
        // earlier would send the 800.
        if (score < _level->OneStarScore) {
            result->notGetOneStarScore = score;
            _level->CurrentScore = static_cast<int32_t>(_level->OneStarScore);
        }
    }
    result->finalScore = _level->CurrentScore;
    result->useStep = _level->MoveStep;
    result->remainStepCompleteMission = _level->RemainStepCompleteMission;
    post(Msg_GameOver, result);
}

void GameDirector::exitGame() {
    // Keeps this director alive to the end of the call; it goes with the local below.
    std::unique_ptr<GameDirector> self = std::move(s_GameDirector);
    // From here on getInstanceIfExists returns null, and a getInstance call would build a new
    // director, so code run by this teardown must not ask for the instance.
    _level->deleteData();
    // Drops only the director's own share of the pool. A control that kept the share it was given
    // can still reach it in deleteData below.
    _level.reset();
    _levelDataLoader.reset();
    _scoreControler.reset();
    _propHintControl.reset();
    _profitItemControl.reset();
    _timeControl.reset();
    _swapTipsControl.reset();
    _moveLineTipsControl.reset();
    _autoPlayAiControl.reset();
    // The list is worked off before the named fields are released, so each listed control gets its
    // deleteData while the others still exist. Controls without a field of their own, such as the
    // drop control, are let go here.
    for (auto& control : controlerList) {
        control->deleteData();
        control.reset();
    }
    controlerList.clear();
    _matchControler.reset();
    _missionControl.reset();
    _itemControler.reset();
    _tileControler.reset();
    _itemFenceControler.reset();
    _stepClearControl.reset();
    _taskControl.reset();
    _skillControler.reset();
    _marshmallowControler.reset();
    _itemCurtainControl.reset();
    _blackCandyControler.reset();
    _eggControl.reset();
    _bearInHoneyControl.reset();
    _jellyBombControl.reset();
    _jellyCakeControl.reset();
    _bearBottomIceControl.reset();
    _overSizeChessboardControl.reset();
    _piecesOperateControl.reset();
    _collectPiecesControl.reset();
    _chocolateControl.reset();
    _mushroomControl.reset();
    _lampControl.reset();
    _catControl.reset();
    _mailBoxControl.reset();
    _customMarkControl.reset();
    _collectionCreatroControl.reset();
    _drillControl.reset();
    _cupHolderControl.reset();
    // The stored handler may hold this director's pointer, so it must not stay behind.
    _intoNextStateHandler = nullptr;
    // The dispatcher and the object cache are not owned by the director, so they are cleaned up by
    // explicit calls.
    MsgDispatch::getInstance().clearMsgDispatchLimit();
    ObjectCache::exitGame();
}

// ---------------------------------------------------------------- player actions

bool GameDirector::isCurrrentSwapPiecesEnable() const { return _piecesOperateControl->isCurrrentSwapPiecesEnable(); }

bool GameDirector::trySwapPieces(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow) {
    // The false marks a normal swap that is not forced. There is no state test here; the operate
    // control decides whether the swap is allowed at this moment.
    return _piecesOperateControl->trySwapPieces(fromColumn, fromRow, toColumn, toRow, false);
}

void GameDirector::useForceSwapItem(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow) {
    if (m_MatchState != GameState_WaitSwap) return;
    _piecesOperateControl->trySwapPieces(fromColumn, fromRow, toColumn, toRow, true);
}

bool GameDirector::tryClickEffectPiecesMatch(int32_t column, int32_t row) {
    return _piecesOperateControl->tryClickEffectPiecesMatch(column, row);
}

void GameDirector::operateWithAI() {
    if (!_piecesOperateControl->isCurrrentSwapPiecesEnable()) return;
    // Created on first use and kept outside controlerList, so a game played by hand never has one.
    if (!_autoPlayAiControl) _autoPlayAiControl = std::make_shared<AutoPlayAiControl>(_level, _missionControl);
    const auto move = _autoPlayAiControl->getCommendOperate();
    if (!move) return;
    // A double-click move uses only its start cell; the end cell counts just for a swap.
    if (move->douleClickMatch)
        _piecesOperateControl->tryClickEffectPiecesMatch(move->startColumn, move->startRow);
    else
        trySwapPieces(move->startColumn, move->startRow, move->endColumn, move->endRow);
}

void GameDirector::operatePiecesStrikeMatch(bool forceSwap) {
    // A forced swap costs no step, so haveConsumeStepThisTurn stays false and the moving boards,
    // fly jumps and colour changes do not run for it.
    if (!forceSwap) consumeStep();
    // A strike made while the board is already matching leaves the state alone, and the running
    // frames pick it up.
    if (m_MatchState == GameState_WaitSwap) MatchState(GameState_Matching);
}

void GameDirector::useShuffleItem() {
    if (m_MatchState != GameState_WaitSwap) return;
    // Sent before the shuffle, so receivers can still act on the old board. It goes out even if
    // the shuffle then fails.
    postPlainMessage(Msg_ChessBoardWillChange);
    std::vector<PiecesPtr> partake;
    // Unlike the game's own shuffle, a failure here ends nothing: the state stays WaitSwap and the
    // player goes on.
    if (!_matchControler->shuffle(partake)) return;
    waitThenMatching(MatchConfig::Cof_UseItemShuffleWaitTime);
    post(Msg_Shuffle, std::make_shared<MsgShuffle>(partake, true));
}

int32_t GameDirector::getCouldChangeToEffectPiecesCount() const {
    return m_MatchState == GameState_WaitSwap ? _matchControler->getCouldAddPiecesCount() : 0;
}

bool GameDirector::randomChangeToEffectPieces(EffectCountList& tempList, const std::vector<CoordinateInt>& disableRandomEffectPiecesList) {
    if (m_MatchState != GameState_WaitSwap) return false;
    // An empty result means nothing was changed, so there is no message and no wait, and the
    // caller learns from false that the item had no effect.
    auto changed = _matchControler->randomAddPiecesEffect(tempList, &disableRandomEffectPiecesList);
    if (changed.empty()) return false;
    post(Msg_RandomChangeToEffectPieces, std::make_shared<MsgRandomChangeToEffectPieces>(std::move(changed)));
    waitThenMatching(MatchConfig::Cof_RandomChangeToEffectWaitTime);
    return true;
}

bool GameDirector::fixedPosChangeToEffectPieces(EffectCountList tempList, const std::vector<CoordinateInt>& fixedPosList) {
    if (m_MatchState != GameState_WaitSwap) return false;
    // Works like the random version but only on the given cells. The count list is this call's own
    // copy, so the caller's list is not changed.
    auto changed = _matchControler->fixedPosAddPiecesEffect(tempList, fixedPosList);
    if (changed.empty()) return false;
    post(Msg_RandomChangeToEffectPieces, std::make_shared<MsgRandomChangeToEffectPieces>(std::move(changed)));
    waitThenMatching(MatchConfig::Cof_RandomChangeToEffectWaitTime);
    return true;
}

void GameDirector::useDoubleFishProp() { _level->DoubleAmountFish = true; }

void GameDirector::useProfitItem(const ProfitItemControl::ProfitItemList& tempList, bool takeEffectDirectly, int32_t putInWaitRound) {
    _profitItemControl->addProfitItem(tempList, takeEffectDirectly, putInWaitRound);
}

// ---------------------------------------------------------------- continue and level values changed by scripts

// A continue goes on from a lost level only. After a win the bonus phase has already run, so a
// wait for a swap there would never end.
bool GameDirector::mayContinue() const { return !missionImpossible && !allMissionHadComplete; }

void GameDirector::reborn(const ProfitItemControl::ProfitItemList& profitItemList) {
    if (!mayContinue()) return;
    // The items have to be added before the state change, because entering WaitSwap is what puts
    // waiting profit items in.
    _profitItemControl->addProfitItem(profitItemList, true, 0);
    MatchState(GameState_WaitSwap);
}

void GameDirector::increaseStepToContinue(int32_t step) {
    if (!mayContinue()) return;
    // The steps are added first, so that whoever hears of the new state already sees the raised
    // count.
    increaseStep(step);
    MatchState(GameState_WaitSwap);
}

void GameDirector::increaseTimeToContinue(int32_t time) {
    if (!mayContinue()) return;
    _level->RemainTime += static_cast<float>(time);
    MatchState(GameState_WaitSwap);
}

void GameDirector::increaseStep(int32_t step) {
    // Saturates: the moves left must not wrap around.
    const int64_t steps = int64_t{_level->RemainStep.GetValue()} + step;
    _level->RemainStep = static_cast<int32_t>(
        std::clamp<int64_t>(steps, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void GameDirector::increaseTime(int32_t time) { _level->RemainTime += static_cast<float>(time); }

void GameDirector::resetStepLimit(int32_t step) {
    // Sets the limit and the steps left together, so steps already spent this level are given
    // back; MoveStep keeps counting as before.
    _level->StepLimit = step;
    _level->RemainStep = step;
}

void GameDirector::resetStarScore(int32_t star1, int32_t star2, int32_t star3) {
    // The values are expected in rising order, since handleGameOver tests them from the third star
    // down and takes the first one reached.
    _level->OneStarScore = star1;
    _level->TwoStarScore = star2;
    _level->ThreeStarScore = star3;
}

bool GameDirector::checkCompleteButOneStarScore() const {
    // Without any progress entry the answer is no. Below, a mission that lacks an entry counts as
    // 0, so any target above zero then fails.
    if (_level->missionProgressList.empty()) return false;
    for (const auto& [mission, target] : _level->missionTargetList) {
        const int32_t* progress = _level->missionProgressList.get(mission);
        if ((progress ? *progress : 0) < target) return false;
    }
    return _level->CurrentScore < _level->OneStarScore;
}

void GameDirector::setStepFixedChangeToFly() { _stepClearControl->FixedChangeWithFish = true; }

void GameDirector::setStepFixedChangeToLine() { _stepClearControl->FixedChangeWithLine = true; }

void GameDirector::setStepChangeFirstPiecesType(PiecesType type) { _stepClearControl->FirstSelectPiecesType = type; }

void GameDirector::increasePosNeverBeFishTarget(const std::vector<CoordinateInt>& posList) {
    // The match control may have no fish control, in which case the list is ignored.
    if (auto* fish = _matchControler->getFishControl()) fish->increasePosNeverBeFishTarget(posList);
}

// ---------------------------------------------------------------- queries

bool GameDirector::isCellOnBoard(int32_t column, int32_t row) const {
    // The range is tested before the lookup. The accessors below rely on this check to return null
    // or a default for a cell off the board instead of reading outside the grid.
    return column >= MatchDataPool::S_StartColumn && column <= MatchDataPool::S_EndColumn &&
           row >= MatchDataPool::S_StartRow && row <= MatchDataPool::S_EndRow && _level->_items.contains(column, row);
}

bool GameDirector::isValidColumnRow(int32_t column, int32_t row) const { return _level->isValidColumnRow(column, row); }

bool GameDirector::isMatchZoneColumnRow(int32_t column, int32_t row) const {
    return _level->isMatchZoneColumnRow(column, row, true);
}

bool GameDirector::tilesExistAtColumnRow(int32_t column, int32_t row) const {
    return isCellOnBoard(column, row) && _level->_tiles(column, row) != nullptr;
}

GameDirector::PiecesPtr GameDirector::piecesAtColumnRow(int32_t column, int32_t row) const {
    return isCellOnBoard(column, row) ? _level->_chessBoard(column, row) : nullptr;
}

std::shared_ptr<MatchItem> GameDirector::itemsAtColumnRow(int32_t column, int32_t row) const {
    return isCellOnBoard(column, row) ? _level->_items(column, row) : nullptr;
}

MatchVec2 GameDirector::pointForColumnRow(int32_t column, int32_t row) const { return _level->pointForColumnRow(column, row); }

GameDirector::PiecesPtr GameDirector::getPiecesWithID(uint64_t id) const { return _level->getPiecesWithID(id); }

std::shared_ptr<ItemBase> GameDirector::getFixedElement(MyElement eleType, int32_t column, int32_t row) const {
    const auto cell = itemsAtColumnRow(column, row);
    return cell ? cell->getFixedTypeItem(eleType) : nullptr;
}

bool GameDirector::isExistFixedElement(MyElement eleType, int32_t column, int32_t row, int32_t minLevel) const {
    // A missing element gives false for whatever level is asked; an existing one must have at
    // least minLevel.
    const auto element = getFixedElement(eleType, column, row);
    return element && element->ItemLevel() >= minLevel;
}

bool GameDirector::isExistFixedElementWholeChessboard(MyElement eleType) const {
    // Uses the level's records by kind rather than scanning the cells. A kind may have an entry
    // whose list is empty, hence the second test.
    const auto* records = _level->recordElementMap.get(eleType);
    return records && !records->empty();
}

MyElement GameDirector::getTopOrderElementTypeAtColumnRow(int32_t column, int32_t row) const {
    const auto cell = itemsAtColumnRow(column, row);
    return cell && cell->getTopOrderItem() ? cell->getTopOrderItem()->ElementType() : Ele_None;
}

std::shared_ptr<ItemBase> GameDirector::getClickRespondItemAtColumnRow(int32_t column, int32_t row) const {
    if (!_level->isValidColumnRow(column, row) || !_level->isMatchValidAtColumnRow(column, row)) return nullptr;
    const auto cell = itemsAtColumnRow(column, row);
    return cell ? cell->getClickRespondItemAtColumnRow(column, row) : nullptr;
}

GameDirector::PiecesPtr GameDirector::getClickRespondPiecesAtColumnRow(int32_t column, int32_t row) const {
    if (!_level->isValidColumnRow(column, row) || !_level->isMatchValidAtColumnRow(column, row)) return nullptr;
    auto pieces = piecesAtColumnRow(column, row);
    // A piece that is present but cannot be swapped counts as no answer to the click.
    return _level->isPiecesCouldSwap(pieces) ? pieces : nullptr;
}

CoordinateInt GameDirector::getMoveDiretionAtTile(int32_t column, int32_t row) const {
    // Off the board the direction is (0, 0), which means no movement.
    return isCellOnBoard(column, row) ? _level->getMoveDirection(column, row) : CoordinateInt(0, 0);
}

void GameDirector::getTransBoardList(std::vector<std::shared_ptr<ItemTransBoard>>& transBoardList) const {
    // The caller's list is replaced, not extended, and ends up empty when the level has no such
    // boards.
    transBoardList.clear();
    if (const auto* records = _level->recordElementMap.get(Ele_TransBoard)) {
        for (const auto& block : *records)
            if (auto board = std::dynamic_pointer_cast<ItemTransBoard>(block)) transBoardList.push_back(board);
    }
}

bool GameDirector::isExistSwapEnablePieces(int32_t column, int32_t row) { return checkPiecesCouldSwap(piecesAtColumnRow(column, row)); }

bool GameDirector::checkPiecesCouldSwap(const PiecesPtr& pieces) {
    // This question can change state: checkAllMissionComplete stores a win it finds, so the method
    // is not a pure query. Finished missions block further swaps.
    if (_level->isGlobalSwapLocked() || checkAllMissionComplete()) return false;
    return _level->isPiecesCouldSwap(pieces);
}

bool GameDirector::isPiecesCouldDoubleClickMatch(int32_t column, int32_t row) const {
    const auto pieces = piecesAtColumnRow(column, row);
    return pieces && _matchControler->isPiecesCouldDoubleClickMatch(pieces);
}

std::shared_ptr<MatchSwap> GameDirector::randomSwapOnce() { return _matchControler->randomSwapOnce(); }

std::shared_ptr<MatchSwap> GameDirector::randomSwapOnceAI() { return _matchControler->randomSwapOnceAI(); }

void GameDirector::getSwapMatchInfoMsg() { _swapTipsControl->handleMatchChainTips(); }

bool GameDirector::isMoveWithMultiDirection() { return _moveLineTipsControl->getNeedMoveLineTips(); }

void GameDirector::startMoveLineTips() { _moveLineTipsControl->startMoveLineTips(); }

std::shared_ptr<MatchSwap> GameDirector::fixedMatchSwap(int32_t columnA, int32_t rowA, int32_t columnB, int32_t rowB) {
    return _matchControler->fixedMatchSwap(columnA, rowA, columnB, rowB);
}

std::vector<std::shared_ptr<MatchChain>>& GameDirector::getMatchChainOfSwap(MatchSwap& swap) {
    return _matchControler->getMatchChainOfSwap(swap);
}

std::vector<std::shared_ptr<MatchSwap>>& GameDirector::getAllSwapEnableData() { return _matchControler->getAllSwapEnableData(); }

BlackCandyControl::TwinList GameDirector::getTwinBlackCandyList() const {
    return _blackCandyControler ? _blackCandyControler->getTwinBlackCandyList() : BlackCandyControl::TwinList{};
}

const OrderedMap<int32_t, std::vector<std::shared_ptr<ItemCupHolder>>>* GameDirector::getAllCupHolders() const {
    // Points into the control's own map without copying it, so it must not be kept beyond
    // exitGame. Null means that no such control was created.
    return _cupHolderControl ? &_cupHolderControl->itemCupHolderGroupList : nullptr;
}

bool GameDirector::isOverSizeChessboard() const { return !_level->focusPointWithOverSizeChessboard.empty(); }

const std::vector<CoordinateInt>& GameDirector::getOverSizeChessboardFocusData() const {
    return _level->focusPointWithOverSizeChessboard;
}

int32_t GameDirector::getCurChessboardTileCount() const { return _tileControler->getCurChessBoardTileCount(); }

// ---------------------------------------------------------------- level values

MissionLimitTypeEnum GameDirector::getMissionLimitType() const { return _level->MissionLimitType; }
int32_t GameDirector::getRemainStep() const { return _level->RemainStep; }
int32_t GameDirector::getStepLimit() const { return _level->StepLimit; }
int32_t GameDirector::getMoveStep() const { return _level->MoveStep; }
float GameDirector::getRemainTime() const { return _level->RemainTime; }
int32_t GameDirector::getTimeLimit() const { return _level->TimeLimit; }
int32_t GameDirector::getCurrentScore() const { return _level->CurrentScore; }
int32_t GameDirector::getOneStarScore() const { return _level->OneStarScore; }
int32_t GameDirector::getTwoStarScore() const { return _level->TwoStarScore; }
int32_t GameDirector::getThreeStarScore() const { return _level->ThreeStarScore; }
const OrderedMap<MissionTypeEnum, int32_t>& GameDirector::getMissionTarget() const { return _level->missionTargetList; }
const OrderedMap<MissionTypeEnum, int32_t>& GameDirector::getMissionProgress() const { return _level->missionProgressList; }
int32_t GameDirector::getSkillPiecesCollectedCount() const { return _skillControler->getPiecesCollectCount(); }

// ---------------------------------------------------------------- called by views and controls

void GameDirector::completeCurtainDestroy(uint64_t curtainId) {
    if (_itemCurtainControl) _itemCurtainControl->completeCurtainDestroy(curtainId);
}

void GameDirector::drillStartStrike(uint64_t drillId) {
    if (_drillControl) _drillControl->drillStartStrike(drillId);
}

void GameDirector::updatePiecesMoveComplete() { _collectPiecesControl->checkCollect(); }

void GameDirector::completeMatchCollectPiecesWithChain(MatchChain& chain) {
    // After the win skills collect no more pieces, while curtains and drills go on through the
    // bonus phase. The single-piece version below follows the same rule.
    if (!allMissionHadComplete) _skillControler->completePiecesCollectWithChain(chain);
    if (_itemCurtainControl) _itemCurtainControl->completePiecesCollectWithChain(chain);
    if (_drillControl) _drillControl->completePiecesCollectWithChain(chain);
}

void GameDirector::completeMatchCollectPieces(const PiecesPtr& pieces) {
    if (!allMissionHadComplete) _skillControler->completePiecesCollect(pieces);
    if (_itemCurtainControl) _itemCurtainControl->completePiecesCollect(pieces);
    if (_drillControl) _drillControl->completePiecesCollect(pieces);
}

void GameDirector::addMissionTargetNum(MissionTypeEnum eleType, int32_t count) {
    int32_t* target = _level->missionTargetList.get(eleType);
    // Only a mission the level already has can grow; a new one is not added. If the missions were
    // already found complete, a higher target does not take that back.
    if (!target) return;
    *target += count;
    if (_overSizeChessboardControl) _overSizeChessboardControl->addMissionTargetNum(eleType, count);
}

bool GameDirector::checkHandleElementWhenCompleteMissionOrBeforeChangeFocus() {
    // A level without the honey control reports that nothing started, so the turn goes on.
    return _bearInHoneyControl && _bearInHoneyControl->strikeHoneyAutoMatch();
}

}  // namespace MatchThree
