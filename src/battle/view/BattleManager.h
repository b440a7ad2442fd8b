#pragma once
// The on-screen battle's controller: the battle script makes one per battle, readies and enters
// a level through it, and ends it through it. It drives the rules engine once per frame, holds
// the element map (engine object id -> the scene object that shows it) and the ordered list of
// view controllers, sits first on the engine's message bus and forwards the message kinds the
// script subscribed to.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/view/BattleManagerBase.h"
#include "battle/view/BattleMsgLuaReceiver.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/LuaBattleActions.h"
#include "engine/foundation/MatchVec2.h"
#include "engine/foundation/OrderedMap.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/lua/LuaFunction.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenScope.h"

namespace platform {
class Animator;
class GameObject;
class Sequence;
}  // namespace platform

namespace MatchThree {
class MsgSwapTipsInfo;
class Pieces;
}  // namespace MatchThree

enum BattleStatus : int32_t {
    BattleStatus_None = 0,
    BattleStatus_Running = 1,
    BattleStatus_Pause = 2,
    BattleStatus_GameOver = 3,
};

// The kind of battle; travels as a plain int32.
enum class BattleType : int32_t {
    normal = 1,
    nightmare = 2,
    bonuslevel = 3,
};

class BattleManager final : public BattleManagerBase, public std::enable_shared_from_this<BattleManager> {
public:
    // The one cached level text. Its key holds the battle type too, so a battle of one type is
    // never served the file of another; an injected text (no battle type) serves any.
    struct LevelInfoCache {
        int32_t LevelType = 0;
        int32_t LevelId = 0;
        std::optional<int32_t> BattleType;
        std::optional<std::string> LevelInfoData;
        bool IsValidFor(int32_t levelType, int32_t levelId, int32_t battleType) const;
    };

    static constexpr const char* k_HintOnPrefs = "HintOnPrefs";

    BattleManager();
    ~BattleManager() override;
    BattleManager(const BattleManager&) = delete;
    BattleManager& operator=(const BattleManager&) = delete;

    // The current battle; never makes one.
    static BattleManager* getInstance();

    // ---- level files, sounds, controllers ----
    // The file a level is read from.
    static std::string LevelFilePath(int32_t levelId, int32_t levelType, int32_t battleType);
    // The level text through the one-entry cache; sets the canvas pixels per world unit.
    static std::string loadLevelInfo(int32_t levelId, int32_t levelType, int32_t battleType);
    static const std::optional<LevelInfoCache>& LevelCache() { return levelInfoCache; }
    static platform::Vector2 TilePixelSize() { return tilePixelSize; }
    static std::map<int32_t, int32_t> LoadMissinInfo(int32_t levelId, int32_t levelType);
    static void InjectDebugLevelInfo(int32_t levelType, int32_t levelId, const std::string& levelInfoData);
    std::vector<std::string> LoadBattlePoolAssets(int32_t levelId, int32_t levelType, int32_t battleType);
    // The clips loadSounds asked for, in request order.
    const std::vector<BattleSounds::Clip>& PreloadedSounds() const { return preloadedSounds; }

    // ---- lifecycle ----
    void readyBattle(int32_t levelId, int32_t levelType, int32_t battleType);
    void intoBattle(int32_t levelId, int32_t levelType, int32_t x, int32_t y, uint64_t seed);
    void loadGameDisplay();
    void prepareBeforeDraw();
    void drawBackground();
    void showBackgroundMask();
    // Where the roots of the floors (tiles, honey, cup holders) stand: where the element root
    // does, so that the floors' cell points, which hold the board centre already, lie under the
    // pieces' cell points.
    platform::Vector3 FloorRootPosition() const;
    void StartBattle();
    void update(float dTime);
    float gameTime() const { return battleUsedTime; }
    void gamePause() { BattleStatus = BattleStatus_Pause; }
    void gameResume() { BattleStatus = BattleStatus_Running; }
    void gameReborn(int32_t addStep);
    void gameOver() override;
    void gameExit() override;
    // Ends a battle the engine cannot end itself (a refused level, a bonus stopped at its bound):
    // the script gets the game-over message as if the engine had sent it, so it shows a result
    // and leaves the battle the usual way.
    void endWithGameOver(bool victory);
    // The engine refused the level this battle was readied with (logged); nothing more of the
    // battle runs, and its game over has been sent.
    bool levelRefused() const { return refusedLevel; }
    void receiveMsg(MatchThree::MsgDispatchType msg, const std::shared_ptr<MatchThree::MsgBase>& msgData) override;

    // ---- element map ----
    platform::GameObject* getElementObject(uint64_t objectID) const;
    void setElementObject(uint64_t objectID, platform::GameObject* object);
    void removeElementObject(platform::GameObject* object);
    void removeElementObject(uint64_t objectID);
    std::size_t elementObjectCount() const { return elementObjectCache.size(); }
    // The mapped ids, in the order they were added.
    std::vector<uint64_t> elementObjectIds() const;

    // ---- controllers ----
    void addControler(const std::shared_ptr<BattleManagerBase>& controler);
    const std::vector<std::shared_ptr<BattleManagerBase>>& controlers() const { return battleManagerList; }

    // ---- script bridge ----
    void registerLuaMsgReceiver(const platform::LuaFunction& receiver);
    void addListenMsgTypeForLua(MatchThree::MsgDispatchType type);
    void RegisterActionHandler(int32_t actionType, const platform::LuaFunction& handler);
    void DismissActionHandler(int32_t actionType);
    LuaBattleActions& GetLuaBattleActions();
    // A collect flight reached its mission icon: the script hears of it while the battle lasts,
    // never after its gameOver (the one end-of-battle rule of every mission flight).
    void ReportMission(MatchThree::MissionTypeEnum mission, int32_t count);
    bool OwnsLuaBattleActions(const LuaBattleActions* actions) const { return actions && luaBattleActions.get() == actions; }
    void increaseSkill(int32_t skillID, int32_t roundStep, int32_t affectCount, const std::vector<std::string>& paramList);
    void SetCustomMarkInfo(float createProbability);
    void set_effect_create_ratio(int32_t type, int32_t rate);
    platform::Vector2 GetPeiceScreenPosAt(int32_t col, int32_t row) const;
    bool isConsumeStep() const;
    bool isStateWaitSwap() const;
    bool NeedShowfixedPosChangeToEffectPieces() const;
    bool exist_whitechoco() const;
    bool exist_choco_and_whitechoco() const;
    // A re-skinned piece's drop-water sign: collected for the script, with its particle.
    void TryCollectPiece(platform::GameObject* piecesObject, const std::shared_ptr<MatchThree::Pieces>& pieces);
    static bool exist_whitechoco1(int32_t levelid, int32_t levelType);
    static bool exist_choco_and_whitechoco1(int32_t levelid, int32_t levelType);

    // ---- touch, selection, tutorial locks (touch/BattleManagerTouch.cpp) ----
    void registerTouchEvent();
    void deregisterTouchEvent();
    void SetTouchEventEnable(bool enable);
    void touchBegin(platform::Vector2 touchPos, float dis);
    void touchMoved(platform::Vector2 touchPos, float dis);
    void touchEnded(platform::Vector2 touchPos, float dis);
    // Screen pixels to a cell; no bounds test (off-board points give indices outside the board).
    std::pair<int32_t, int32_t> getTouchPosColumnRow(platform::Vector2 touchPos) const;
    // A world point to a cell; false off the board (its right and top edges included).
    bool getColumRowByPoint(MatchThree::MatchVec2 pos, int32_t& column, int32_t& row) const;
    static bool checkTwoPosAdjacent(int32_t columnA, int32_t rowA, int32_t columnB, int32_t rowB);
    bool trySwapPieces(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow);
    bool CanSwapOrSingleClickPieceAt(int32_t col, int32_t row) const;
    bool CanDoubleClickPieceAt(int32_t col, int32_t row) const;
    bool CanTouchPieceAt(int32_t col, int32_t row) const;
    void LockSwapOrSingleClickPieces(std::optional<std::vector<MatchThree::MatchVec2>> posArray);
    void LockDoubleClickPieces(std::optional<std::vector<MatchThree::MatchVec2>> posArray);
    void LockTouchablePieces(std::optional<std::vector<MatchThree::MatchVec2>> touchArea);
    void ClearAlllockedPieces();
    void showSelectedTagSprite(int32_t column, int32_t row);
    void hideSeletedTagSprite();
    bool isExistSelectTage() const { return SelectedTagColumn != -1 && SelectedTagRow != -1; }
    platform::GameObject* SelectedTagObject() const;

    // ---- props and boosters (props/BattleManagerProps.cpp; the prop view runs them) ----
    void clickUseProp(int32_t propID, bool showmask);
    void cancelPropUse();
    // Released uses of the prop still to strike; a script counts them as used.
    int32_t propUsesInFlight(int32_t propID) const;
    void handlePropUsedHighPriority(const std::map<int32_t, std::string>& usedPropList);
    void handleMachineBoosterBeforeLevel(const std::map<int32_t, std::string>& usedPropList);
    // isClearPropsList is accepted for the scripts and changes nothing.
    void handlePropUsedBeforeLevel(const std::map<int32_t, std::string>& usedPropList, bool isClearPropsList, bool isLevelAdBox);
    void handlePropUsedEveryStep();

    // Whether a person plays the battles at a window (the game sets it when it opens one); the
    // scripts let the engine's move chooser play otherwise.
    static bool PlayedAtTheWindow() { return playedAtTheWindow; }
    static void SetPlayedAtTheWindow(bool atTheWindow) { playedAtTheWindow = atTheWindow; }

    // ---- idle hints (touch/BattleManagerHints.cpp) ----
    void clearHint();
    void StartDirectionHint();
    bool isExitPieces(int32_t column, int32_t row) const;
    bool LoadHintIsOnStatus() const;
    void SaveShowHint() const;
    void SetWaiTime() { waitTime = hintTime - 1.0f; }
    const std::vector<std::shared_ptr<platform::Sequence>>& HintSequences() const { return sequencesList; }

    // ---- what the battle starts later is scoped to it and ends at gameExit ----
    // Runs make() with the battle's tween scope entered, so the tweens and delayed calls it
    // creates die with the battle.
    template <typename F>
    auto scopedTweens(F make);
    // Starts a routine on the battle scene's component; gameExit stops it.
    void startRoutine(platform::Routine routine);
    // Calls back after delay seconds of scaled time, unless the current battle has exited or the
    // target has been destroyed by then.
    static void DelayedCall(float delay, std::function<void()> callback, platform::GameObject* target);

    // ---- script-visible fields ----
    ::BattleStatus BattleStatus = BattleStatus_None;
    platform::Vector3 ChessBoardCenter;
    platform::Vector2 ChessBoardLeftBottomPos;
    platform::ObjectRef<platform::GameObject> ElementRootObject;
    platform::ObjectRef<platform::GameObject> EffRootObject;
    platform::ObjectRef<platform::GameObject> MaskSprite_Front;
    platform::ObjectRef<platform::GameObject> MaskSprite_Back;
    int32_t m_battleType = static_cast<int32_t>(BattleType::normal);
    float canvasScaleFactor = 1.0f;  // of the UI canvas "Canvas", read at construction and when the board is placed
    uint64_t SeedStartBattle = 0;
    uint64_t SelectedTagPiecesId = 0;
    bool IsSkipBalance = false;
    bool IsHintOver = false;
    bool isTutorial = false;
    bool usingProp = false;
    bool showHint = true;
    platform::ObjectRef<platform::GameObject> backgroundObject;
    platform::ObjectRef<platform::GameObject> backgroundMask;
    std::optional<std::vector<MatchThree::MatchVec2>> lockedSwapOrSigleClickPieces;
    std::optional<std::vector<MatchThree::MatchVec2>> lockedDoubleClickPieces;
    std::optional<std::vector<MatchThree::MatchVec2>> lockedTouchArea;
    int32_t SwapStartColumn = -1;
    int32_t SwapStartRow = -1;
    bool couldTouchMoveEnd = true;
    int32_t registerCount = 0;
    int32_t SelectedTagColumn = -1;
    int32_t SelectedTagRow = -1;
    int32_t countTouchEndedInSelectedTagPos = 0;
    float delayHideSelectedTime = 0.0f;

    // Idle-hint timers, advanced while the engine waits for a swap.
    float directionWaitTime = 0.0f;
    float waitTime = 0.0f;
    bool isHint = false;
    float hintTime = 6.0f;
    float directionHintTime = 6.0f;
    float unitTime = 0.016f;

private:
    void init();
    void loadSounds();
    void launchControl(int32_t battleType);
    void setRecordChessboardLeftBottomPos();
    // The clip rectangle of the board's cells on the element root: pieces and items moving in
    // between the board's masks show only inside it.
    void clipToBoardCells();
    void processEachFrame();
    // The touched cell for the armed prop (off-board cells as (-1, -1)); true when it was released.
    bool offerCellToProp(int32_t column, int32_t row);
    // The flight of a left-over step from the step counter to the piece that becomes special.
    void playStepToEffect(const std::shared_ptr<MatchThree::Pieces>& toPieces);
    // The flight landed: the piece's object shows the special and its drop-water sign is collected.
    void handleStepToEffect(const MatchThree::Pieces& toPieces);
    // The world position of the script's step counter "Top/StepPanel".
    platform::Vector3 StepPanelPosition();
    platform::GameObject* gameSceneChild(const char* name) const;
    // Touch and hint steps (touch/).
    void DelayHideSeletedTagSprite(float dt);
    void CheckIfActivePiecesMatchIndicator(float dt);
    void handleSwapTips(const MatchThree::MsgSwapTipsInfo& tips);
    void playHintAnimation();
    void replayHint();
    void drawHintLine(const MatchThree::Pieces& pieces);
    // A sequence that moves the piece 1/7 of the way toward the other and back, from atTime.
    void addNudge(platform::Sequence& sequence, const MatchThree::Pieces& moving, const MatchThree::Pieces& toward, float atTime) const;
    void keepHintSequence(const std::shared_ptr<platform::Sequence>& sequence);
    bool cachedLevelUses(const std::vector<int32_t>& anyOf, const std::vector<int32_t>& allOf) const;

    static BattleManager* s_BattleManager;
    static std::optional<LevelInfoCache> levelInfoCache;
    static bool hadSetConfigData;
    static platform::Vector2 tilePixelSize;
    static inline bool playedAtTheWindow = false;

    // Logs the engine's refusal of the level and ends the battle with a lost game over.
    void refuseLevel(int32_t levelId, const std::exception& error);

    float battleUsedTime = 0.0f;
    bool refusedLevel = false;
    bool ended = false;  // gameOver has run
    std::shared_ptr<BattleMsgLuaReceiver> battleMsgLuaReceiver;
    std::unique_ptr<LuaBattleActions> luaBattleActions;
    // Unique id -> scene object, in insertion order; never owns the objects.
    OrderedMap<uint64_t, platform::ObjectRef<platform::GameObject>> elementObjectCache;
    std::vector<std::shared_ptr<BattleManagerBase>> battleManagerList;
    std::vector<BattleSounds::Clip> preloadedSounds;
    std::unique_ptr<platform::TweenScope> tweenScope;

    platform::ObjectRef<platform::GameObject> seletedTagObject;
    std::shared_ptr<MatchThree::Pieces> piecesA;
    std::shared_ptr<MatchThree::Pieces> piecesB;
    std::vector<std::shared_ptr<MatchThree::Pieces>> piecesList;
    std::vector<std::shared_ptr<MatchThree::Pieces>> piecesComposedList;
    std::vector<std::shared_ptr<platform::Sequence>> sequencesList;
    std::vector<platform::ObjectRef<platform::Animator>> hintAniList;
};

template <typename F>
auto BattleManager::scopedTweens(F make) {
    struct Entered {
        platform::TweenScope* scope;
        ~Entered() {
            if (scope) scope->leave();
        }
    } entered{tweenScope.get()};
    if (entered.scope) entered.scope->enter();
    return make();
}
