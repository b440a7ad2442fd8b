/*
 * Runs the view of one battle from level file to clean-up. The calls come in the order
 * readyBattle, intoBattle, StartBattle, then update each frame; gameOver empties the board and
 * gameExit ends the battle. readyBattle fills the pools and lists the controls, intoBattle loads
 * the level into the GameDirector and draws it, and receiveMsg acts on messages before it hands
 * them to the script. The level text sits in a static cache that these steps share. A level that
 * throws while it is read sets refusedLevel, which turns the later start calls into no-ops.
 */
#include "battle/view/BattleManager.h"

#include <cmath>
#include <sstream>
#include <utility>

#include <fmt/format.h>

#include "app/audio/AudioManager.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/GameScene.h"
#include "battle/view/SkillControllers.h"
#include "battle/view/ViewControllers.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/effects/FrameAniManager.h"
#include "battle/view/effects/ParticleManager.h"
#include "engine/foundation/MatchTile.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "battle/view/pool/SpawnedRef.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "battle/elements/ElementProperty.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchSwap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/render/components/SpriteMask.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

BattleManager* BattleManager::s_BattleManager = nullptr;
// Static, so a level loaded for its missions or pool assets before the battle object exists is
// still there when readyBattle asks for it.
std::optional<BattleManager::LevelInfoCache> BattleManager::levelInfoCache;
// The tuning file is applied once per run of the program, not once per battle.
bool BattleManager::hadSetConfigData = false;
platform::Vector2 BattleManager::tilePixelSize{100.0f, 100.0f};

namespace {

constexpr int32_t kNormal = static_cast<int32_t>(BattleType::normal);
constexpr int32_t kNightmare = static_cast<int32_t>(BattleType::nightmare);
constexpr int32_t kBonusLevel = static_cast<int32_t>(BattleType::bonuslevel);
constexpr const char* kTuningFile = "json/MatchThreeConfig.yaml.bytes";
constexpr const char* kLastResortLevel = "level_1.json";

ResourceMgr* Resources() { return GameApp::App().ResMgr(); }

}  // namespace

// ---- construction ----------------------------------------------------------------------------

bool BattleManager::LevelInfoCache::IsValidFor(int32_t levelType, int32_t levelId, int32_t battleType) const {
    // An empty battle type matches every battle type; InjectDebugLevelInfo stores its levels that
    // way.
    return LevelType == levelType && LevelId == levelId && (!BattleType || *BattleType == battleType) && LevelInfoData;
}

BattleManager::BattleManager() {
    // The scope gathers the tweens of this battle so that gameExit can end them together; without
    // an engine there is none, and gameExit allows for that.
    if (platform::Engine* engine = platform::Engine::Current())
        tweenScope = std::make_unique<platform::TweenScope>(platform::tweenManagerOf(*engine));
    init();
}

BattleManager::~BattleManager() {
    // A newer manager may already have taken the pointer, and it must keep it.
    if (s_BattleManager == this) s_BattleManager = nullptr;
}

void BattleManager::init() {
    // The newest manager becomes the current one, so getInstance answers with this object from
    // here on, before the rest of the fields are set.
    s_BattleManager = this;
    ElementRootObject.Reset();
    EffRootObject.Reset();
    BattleStatus = BattleStatus_None;
    ChessBoardCenter = {};
    canvasScaleFactor = GameApp::App().GetCanvasScaleFactor();
    SeedStartBattle = 0;
    battleUsedTime = 0.0f;
    SwapStartColumn = -1;
    SwapStartRow = -1;
    showHint = LoadHintIsOnStatus();
    couldTouchMoveEnd = true;
    MsgDispatch::getInstance().registMsgReceive(this);
}

BattleManager* BattleManager::getInstance() { return s_BattleManager; }

// ---- level files -----------------------------------------------------------------------------

std::string BattleManager::LevelFilePath(int32_t levelId, int32_t levelType, int32_t battleType) {
    if (battleType == kNightmare) return fmt::format("levelnightmare/level_n_{0}.json", levelId);
    if (battleType == kBonusLevel) return fmt::format("levelbonus/level_coin_{0}.json", levelId);
    switch (levelType) {
        case 1: return fmt::format("infinity/{0}.json", levelId);
        case 11: return fmt::format("level_b_{0}.json", levelId);
        case 12: return fmt::format("levelfull/level_f_{0}.json", levelId);
        case 21: return fmt::format("instances/boxroom/level_br_{0}.json", levelId);
        default: return fmt::format("level/level_{0}.json", levelId);
    }
}

std::string BattleManager::loadLevelInfo(int32_t levelId, int32_t levelType, int32_t battleType) {
    if (levelInfoCache && levelInfoCache->IsValidFor(levelType, levelId, battleType)) return *levelInfoCache->LevelInfoData;

    const auto read = [](const std::string& path) -> std::optional<std::string> {
        ResourceMgr* resources = Resources();
        auto text = resources ? resources->LoadText(path, true) : std::nullopt;
        // An empty file counts as missing, so the fallbacks below apply to it too.
        if (text && text->empty()) text.reset();
        return text;
    };
    std::string path = LevelFilePath(levelId, levelType, battleType);
    auto text = read(path);
    // A type 11 level without a file of its own falls back to the ordinary level of the same
    // number; nightmare and bonus battles do not, since their paths do not depend on the level
    // type.
    if (!text && levelType == 11 && battleType != kNightmare && battleType != kBonusLevel) {
        path = fmt::format("level/level_{0}.json", levelId);
        text = read(path);
    }
    if (!text) {
        Log::LogError("[battle] load level info file not found, path:" + path);
        text = read(kLastResortLevel);
    }
    // Stored under the requested numbers even when the text is a fallback or empty, so the next
    // request does not search the files again. value_or keeps the text set, which the return below
    // relies on.
    levelInfoCache = LevelInfoCache{levelType, levelId, battleType, text.value_or(std::string())};
    // A cache hit returns before this line, so the size may not be reset while the cache stays;
    // gameExit resets both.
    tilePixelSize = levelType == 12 ? platform::Vector2{70.0f, 70.0f} : platform::Vector2{100.0f, 100.0f};
    return *levelInfoCache->LevelInfoData;
}

std::map<int32_t, int32_t> BattleManager::LoadMissinInfo(int32_t levelId, int32_t levelType) {
    // Asks for the normal battle type, so it replaces a cached nightmare or bonus level of the
    // same number.
    const std::string text = loadLevelInfo(levelId, levelType, kNormal);
    std::map<int32_t, int32_t> missions;
    for (const auto& [type, target] : GameDirector::getInstance()->loadMissionWithData(text)) missions[static_cast<int32_t>(type)] = target;
    return missions;
}

void BattleManager::InjectDebugLevelInfo(int32_t levelType, int32_t levelId, const std::string& levelInfoData) {
    levelInfoCache = LevelInfoCache{levelType, levelId, std::nullopt, levelInfoData};
}

std::vector<std::string> BattleManager::LoadBattlePoolAssets(int32_t levelId, int32_t levelType, int32_t battleType) {
    const std::string text = loadLevelInfo(levelId, levelType, battleType);
    BattlePoolManager::getInstance().PreparePool(text, battleType, levelType);
    return BattlePoolManager::getInstance().GetAllPoolAssets();
}

// ---- readying and entering -------------------------------------------------------------------

platform::GameObject* BattleManager::gameSceneChild(const char* name) const {
    GameScene* scene = GameScene::Current();
    return scene ? scene->gameObject()->FindChild(name) : nullptr;
}

void BattleManager::readyBattle(int32_t levelId, int32_t levelType, int32_t battleType) {
    m_battleType = battleType;
    refusedLevel = false;
    const std::string text = loadLevelInfo(levelId, levelType, battleType);
    EffRootObject = platform::ObjectRef<platform::GameObject>(gameSceneChild("EffRoot"));
    // PreparePool may throw on a level it cannot use. Returning from the handler means that no
    // pool is created, no sound is loaded and no control is listed for a refused level.
    try {
        BattlePoolManager::getInstance().PreparePool(text, battleType, levelType);
    } catch (const std::exception& error) {
        refuseLevel(levelId, error);
        return;
    }
    BattlePoolManager::getInstance().CreatePool();
    loadSounds();
    launchControl(battleType);
}

void BattleManager::refuseLevel(int32_t levelId, const std::exception& error) {
    Log::LogError(fmt::format("[battle] level {0} cannot be played: {1}", levelId, error.what()));
    // Set before the game-over message goes out, because the script may answer it with calls to
    // intoBattle or StartBattle, and both must do nothing.
    refusedLevel = true;
    // Nothing of the half-read level stays: the next level starts from a clean engine and cache.
    if (GameDirector* director = GameDirector::getInstanceIfExists()) director->exitGame();
    levelInfoCache.reset();
    endWithGameOver(false);
}

void BattleManager::endWithGameOver(bool victory) {
    auto message = std::make_shared<MsgGameOver>();
    message->victory = victory;
    // Goes through receiveMsg like any other message, so the status changes and the script hears
    // of it in the same way.
    receiveMsg(Msg_GameOver, message);
}

void BattleManager::loadSounds() {
    OrderedMap<MyElement, int32_t> elements;
    if (levelInfoCache && levelInfoCache->LevelInfoData)
        GameDirector::getInstance()->loadElementTypeWithData(*levelInfoCache->LevelInfoData, elements);
    preloadedSounds = BattleSounds::PreloadList(elements);
    if (AudioManager* audio = GameApp::App().AudioMgr())
        for (const auto& clip : preloadedSounds) audio->AsyncLoadClip(clip.id, clip.name, true, clip.dontrelease);
}

void BattleManager::launchControl(int32_t) {
    // The order of these calls is the order in which gameOver and gameExit later reach the
    // controls.
    const auto add = [this](const std::shared_ptr<BattleManagerBase>& controler) { battleManagerList.push_back(controler); };
    add(ChessBoardManager::getInstance());
    add(ElementControl::getInstance());
    add(PiecesMatchControl::getInstance());
    add(PiecesMoveControl::getInstance());
    add(PiecesObjectControl::getInstance());
    add(TileManager::getInstance());
    add(PropUseControl::getInstance());
    add(ElementIceCakeControl::getInstance());
    add(ElementSnowControl::getInstance());
    add(ElementWoodBoxControl::getInstance());
    add(ElementVineControl::getInstance());
    add(ElementColorStoneControl::getInstance());
    add(ElementHoneyControl::getInstance());
    add(ElementHoneyBearControl::getInstance());
    add(ElementHardStoneControl::getInstance());
    add(ElementMarshMallowControl::getInstance());
    add(ElementEggControl::getInstance());
    add(ElementGiftControl::getInstance());
    add(ElementChocolateControl::getInstance());
    add(ElementWhiteChocControl::getInstance());
    add(ElementJellyCakeControl::getInstance());
    add(ElementIceBrickControl::getInstance());
    add(ElementChocolateMachineControl::getInstance());
    add(ElementJamControl::getInstance());
    add(ElementBearBottomIceControl::getInstance());
    add(ElementFenceControl::getInstance());
    add(ElementLampControl::getInstance());
    add(ElementMushRoomControl::getInstance());
    add(ElementFruitDishControl::getInstance());
    add(ElementDoorControl::getInstance());
    add(ElementIceBoxControl::getInstance());
    add(ElementCatNestControl::getInstance());
    add(ElementBlackCandyControl::getInstance());
    add(ElementPoppingCandyControl::getInstance());
    add(ElementMailboxControl::getInstance());
    add(ElementSafeBoxControl::getInstance());
    add(ElementCurtainControl::getInstance());
    add(ElementPotionControl::getInstance());
    add(EelementCollectionCreatorControl::getInstance());
    add(ElementDrillControl::getInstance());
    add(ElementCupHolderControl::getInstance());
    add(ElementBowlingControl::getInstance());
    add(ChessWhiteBoardManager::getInstance());
}

void BattleManager::intoBattle(int32_t levelId, int32_t levelType, int32_t x, int32_t y, uint64_t seed) {
    if (refusedLevel) return;
    // The battle's own type: the file readyBattle cached for it.
    const std::string text = loadLevelInfo(levelId, levelType, m_battleType);
    // The tuning goes in before the level is loaded. A missing or empty file leaves the flag
    // unset, so the next battle tries again.
    if (!hadSetConfigData) {
        ResourceMgr* resources = Resources();
        const auto tuning = resources ? resources->LoadText(kTuningFile, true) : std::nullopt;
        if (tuning && !tuning->empty()) {
            std::istringstream stream(*tuning);
            MatchConfig::Cof_SetConfigData(stream);
            hadSetConfigData = true;
        }
    }
    GameDirector* director = GameDirector::getInstance();
    // Zero means that the seed is open, so it cannot be asked for as a fixed seed; without an
    // engine the open seed is 0.
    if (seed == 0) {
        // A seed the script leaves open is drawn from 0 to 99998 and not marked fixed.
        platform::Engine* engine = platform::Engine::Current();
        director->setChessBoardSeed(engine ? static_cast<uint64_t>(engine->random().Range(0, 99999)) : 0, false);
    } else {
        director->setChessBoardSeed(seed, true);
    }
    // Set before the board is drawn, as the masks, the clip area and the recorded corner are all
    // placed from this centre.
    ChessBoardCenter = {static_cast<float>(x), static_cast<float>(y), 0.0f};
    PropUseControl::getInstance()->handleClearAllPropsList();
    try {
        director->loadLevelData(text, MatchVec2(static_cast<float>(x), static_cast<float>(y)));
    } catch (const std::exception& error) {
        refuseLevel(levelId, error);
        return;
    }
    // Drawing waits until loadLevelData has succeeded, since its steps read the size and elements
    // of the loaded board.
    loadGameDisplay();
    battleUsedTime = 0.0f;
}

// ---- board display ---------------------------------------------------------------------------

void BattleManager::loadGameDisplay() {
    // prepareBeforeDraw comes first because it finds ElementRoot, and clipToBoardCells does
    // nothing without it.
    prepareBeforeDraw();
    setRecordChessboardLeftBottomPos();
    clipToBoardCells();
    drawBackground();
    TileManager::getInstance()->DrawTile();
    ChessBoardManager::getInstance()->drawElement();
    const GameDirector* director = GameDirector::getInstance();
    if (director->isExistFixedElementWholeChessboard(Ele_Honey)) ElementHoneyControl::getInstance()->DrawTile();
    if (director->isExistFixedElementWholeChessboard(Ele_CupHolder)) ElementCupHolderControl::getInstance()->DrawTile();
}

void BattleManager::prepareBeforeDraw() {
    // The scene objects are looked up once; a later call returns here while ElementRoot is alive,
    // and the masks keep their place.
    if (ElementRootObject) return;
    ElementRootObject = platform::ObjectRef<platform::GameObject>(gameSceneChild("ElementRoot"));
    MaskSprite_Front = platform::ObjectRef<platform::GameObject>(gameSceneChild("MaskSprite_Front"));
    MaskSprite_Back = platform::ObjectRef<platform::GameObject>(gameSceneChild("MaskSprite_Back"));
    const platform::Vector3 maskPosition{0.0f, ChessBoardCenter.y, 0.0f};
    if (platform::GameObject* front = MaskSprite_Front.Get()) {
        BattleUtils::SetSpriteSortingOrder(front, BattleOrderInLayer::MaskFront);
        front->transform().SetPosition(maskPosition);
        BattleUtils::SetSprite(front, "board_new_tile_16");
        front->transform().SetLocalScale({11.0f, 11.0f, 11.0f});
    }
    if (platform::GameObject* back = MaskSprite_Back.Get()) {
        BattleUtils::SetSpriteSortingOrder(back, BattleOrderInLayer::MaskBack);
        back->transform().SetPosition(maskPosition);
    }
}

void BattleManager::clipToBoardCells() {
    platform::GameObject* root = ElementRootObject.Get();
    if (!root) return;
    auto* mask = root->GetComponent<platform::SpriteMask>();
    if (!mask) mask = root->AddComponent<platform::SpriteMask>();
    const float width = MatchConfig::Cof_TileWidth * static_cast<float>(MatchDataPool::TotalNumColumns);
    const float height = MatchConfig::Cof_TileHeight * static_cast<float>(MatchDataPool::TotalNumRows);
    const platform::Vector3 at = root->transform().position();
    // The area is relative to the root, so the root's position is taken off. With nine columns of
    // width 1, a centre of 0 and a root at 0, it starts at x -4.5 and is 9 wide.
    mask->SetLocalArea({ChessBoardCenter.x - width / 2 - at.x, ChessBoardCenter.y - height / 2 - at.y, width, height});
}

void BattleManager::setRecordChessboardLeftBottomPos() {
    float width = 0.0f, height = 0.0f;
    if (platform::Engine* engine = platform::Engine::Current())
        if (const platform::Input* input = platform::Input::Of(*engine)) {
            width = static_cast<float>(input->screenWidth());
            height = static_cast<float>(input->screenHeight());
        }
    canvasScaleFactor = GameApp::App().GetCanvasScaleFactor();
    const float s = canvasScaleFactor;
    const float tileWidth = MatchConfig::Cof_TileWidth, tileHeight = MatchConfig::Cof_TileHeight;
    const auto columns = static_cast<float>(MatchDataPool::TotalNumColumns);
    const auto rows = static_cast<float>(MatchDataPool::TotalNumRows);
    // Half the screen in canvas units, plus the board centre in pixels, less half the board. A
    // screen 1080 wide at scale 1, centre 0, nine columns of width 1 and 100-pixel tiles give 540
    // - 450 = 90; with 70-pixel tiles it is 540 - 315 = 225.
    ChessBoardLeftBottomPos = {
        width / 2 / s + ChessBoardCenter.x * tilePixelSize.x - tileWidth * tilePixelSize.x * columns / 2,
        height / 2 / s + ChessBoardCenter.y * tilePixelSize.y - tileHeight * tilePixelSize.y * rows / 2};
}

void BattleManager::drawBackground() {
    // A living background is kept, so drawing the board again does not add another.
    if (backgroundObject) return;
    GameScene* scene = GameScene::Current();
    ResourceMgr* resources = Resources();
    if (!scene || !resources) return;
    const std::string name = m_battleType == kNightmare ? "nightmare_battle_backgroud" : "battle_backgroud";
    const auto background = resources->LoadTemplate(name, name, false);
    if (!background) {
        Log::LogError("[battle] missing background template: " + name);
        return;
    }
    platform::GameObject* object = background->Instantiate(scene->gameObject());
    backgroundObject = platform::ObjectRef<platform::GameObject>(object);
    if (platform::GameObject* bg = object->FindChild("bg"))
        if (auto* group = bg->GetComponent<platform::SortingGroup>()) group->SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::BackGround));
    backgroundMask = platform::ObjectRef<platform::GameObject>(object->FindChild("bg_mask"));
    // The nightmare background keeps its own scale, even for a type 12 level.
    if (m_battleType != kNightmare && levelInfoCache && levelInfoCache->LevelType == 12)
        object->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
}

platform::Vector3 BattleManager::FloorRootPosition() const {
    const platform::GameObject* root = ElementRootObject.Get();
    return root ? root->transform().position() : platform::Vector3{};
}

void BattleManager::showBackgroundMask() {
    if (platform::GameObject* mask = backgroundMask.Get()) mask->SetActive(true);
}

// ---- play ------------------------------------------------------------------------------------

void BattleManager::StartBattle() {
    if (refusedLevel) return;
    // Set before gameStart, so that a status set by a message during that call is not overwritten.
    BattleStatus = BattleStatus_Running;
    GameDirector::getInstance()->gameStart();
}

void BattleManager::update(float dTime) {
    // GameOver does not stop the loop: the board goes on and battleUsedTime keeps counting until
    // the battle is left.
    if (BattleStatus == BattleStatus_None || BattleStatus == BattleStatus_Pause) return;
    battleUsedTime += dTime;
    // The hint timers run before the engine step, so they see the state the last frame left; the
    // elements follow the board after that step.
    processEachFrame();
    GameDirector::getInstance()->matchGameLoop(dTime);
    if (const auto elements = ElementControl::currentInstance()) elements->followBoard();
}

void BattleManager::processEachFrame() {
    GameDirector* director = GameDirector::getInstanceIfExists();
    if (director && director->MatchState() == GameState_WaitSwap) {
        // The hint timers run on the fixed step, not the frame time.
        const float step = platform::Engine::Current() ? platform::Engine::Current()->time().fixedDeltaTime() : 0.02f;
        DelayHideSeletedTagSprite(step);
        CheckIfActivePiecesMatchIndicator(step);
        return;
    }
    // Any state other than waiting for a swap clears the timers, so a hint needs its full wait
    // again each time the board goes back to waiting.
    directionWaitTime = 0.0f;
    waitTime = 0.0f;
    isHint = false;
    IsHintOver = false;
}

void BattleManager::playStepToEffect(const std::shared_ptr<MatchThree::Pieces>& toPieces) {
    const platform::Vector3 target = BattleCoordinate::GetPosition(toPieces->Column, toPieces->Row);
    const platform::Vector3 start = StepPanelPosition();
    // Played before the checks below, so the sound comes even when no flight can be made.
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(103, 0.0f, -1.0f, false);
    auto& pool = BattlePoolManager::getInstance();
    platform::GameObject* flying = pool.spwanPartical(static_cast<int32_t>(ParticalType::step_to_eff));
    platform::Engine* engine = platform::Engine::Current();
    if (!flying || !engine) return;
    flying->transform().SetPosition(start);
    const float halfTile = MatchConfig::Cof_TileWidth / 2;
    // The midpoint, pushed half a tile along both axes, makes the path bend. From (0, 4) to (2, 0)
    // with a tile width of 1 it is (1.5, 2.5).
    const platform::Vector3 bend{(start.x + target.x) / 2 + halfTile, (start.y + target.y) / 2 + halfTile, 0.0f};
    const float dx = target.x - start.x, dy = target.y - start.y, dz = target.z - start.z;
    // Measured along the straight line, not the bent path: points at (0, 4) and (2, 0) are about
    // 4.47 apart, which gives about 0.35 seconds.
    const float duration = std::sqrt(dx * dx + dy * dy + dz * dz) / 12.88f;  // 12.88 world units per second
    // The flying object is given back through this handle; the lambdas carry copies of it through
    // both delays, and Release comes 0.16 + 0.5 = 0.66 seconds after landing.
    const SpawnedRef flight(flying);
    platform::PathOptions options;
    options.lockZ = true;
    scopedTweens([&] {
        auto move = platform::pathTo(platform::tweenManagerOf(*engine), flying->transform(), {bend, target}, duration, options);
        move->setEase(platform::Ease::OutQuad).setTarget(flying, platform::aliveWhile(*flying));
        move->onComplete([flight, target, toPieces] {
            ParticleManager::getInstance()->PlayParticles(target.x, target.y, target.z, static_cast<int32_t>(ParticalType::step_bomb));
            // The piece takes its new look as the burst settles; the flight goes back half a second later.
            DelayedCall(0.16f, [flight, toPieces] {
                // Asked for again instead of capturing this, because the battle may have ended in
                // the meantime.
                if (BattleManager* battle = getInstance()) battle->handleStepToEffect(*toPieces);
                DelayedCall(0.5f, [flight] { flight.Release(); }, nullptr);
            }, nullptr);
        });
        return move;
    });
}

void BattleManager::handleStepToEffect(const MatchThree::Pieces& toPieces) {
    // The piece may have left the board since the step was sent, and then there is nothing to
    // repaint.
    platform::GameObject* object = getElementObject(toPieces.ObjUUID());
    if (!object) return;
    // Updated before updatePiecesSprite, which is given just the object, so the object must
    // already carry the new type and effect.
    if (auto* property = object->GetComponent<ElementProperty>()) {
        property->PiecesType = toPieces.PiecesType;
        property->EffectType = toPieces.EffectType();
    }
    PiecesObjectControl::getInstance()->updatePiecesSprite(object);
    TryCollectPiece(object, nullptr);
}

platform::Vector3 BattleManager::StepPanelPosition() {
    // Without the script's step counter the step effects start at the world origin.
    const platform::GameObject* counter = GetLuaBattleActions().GetBattleUITransform("Top/StepPanel");
    return counter ? counter->transform().position() : platform::Vector3{};
}

void BattleManager::gameReborn(int32_t addStep) {
    GameDirector::getInstance()->increaseStepToContinue(addStep);
    PropUseControl::getInstance()->ClearPropIndex();
    const platform::Vector3 panel = StepPanelPosition();
    FrameAniManager::getInstance()->PlayAddStep(panel.x, panel.y, panel.z, addStep);
    // Undoes the GameOver status, so that the battle counts as running again after the added
    // steps.
    BattleStatus = BattleStatus_Running;
}

// The view acts first, then handOn decides whether the script sees the message too; message kinds
// without a case go straight to the script.
void BattleManager::receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData) {
    bool handOn = true;
    switch (msg) {
        case Msg_StepToEffect:
            // While the balance is skipped, neither the flight nor the script gets these messages.
            handOn = !IsSkipBalance;
            if (!IsSkipBalance)
                if (const auto* step = dynamic_cast<const MsgStepToEffect*>(msgData.get()); step && step->toPieces)
                    playStepToEffect(step->toPieces);
            break;
        case Msg_ChessBoardWillChange:
            clearHint();
            break;
        case Msg_GameStateChange:
            if (const GameDirector* director = GameDirector::getInstanceIfExists();
                director && !director->isCurrrentSwapPiecesEnable() && isExistSelectTage())
                hideSeletedTagSprite();
            break;
        case Msg_SwapTipsInfo: {
            // Only an ordinary swap hint that comes with a match chain reaches the script.
            const auto* tips = dynamic_cast<const MsgSwapTipsInfo*>(msgData.get());
            if (tips) handleSwapTips(*tips);
            const MatchSwap* swap = tips ? tips->matchSwap.get() : nullptr;
            handOn = swap && tips->matchChain && !swap->clickMatch && !swap->effectPiecesSwapMatch;
            break;
        }
        case Msg_MoveLineTipsInfo:
            if (const auto* tips = dynamic_cast<const MsgMoveLineTipsInfo*>(msgData.get()); tips && tips->matchTile) {
                const platform::Vector3 centre = BattleCoordinate::GetPosition(tips->matchTile->Column, tips->matchTile->Row);
                FrameAniManager::getInstance()->PlayDirection(centre.x, centre.y, centre.z, tips->matchTile->TileDirection);
            }
            directionWaitTime = 0.0f;
            break;
        case Msg_GameOver:
            // Only the status changes here; clearing the board is left to gameOver and the
            // teardown to gameExit.
            BattleStatus = BattleStatus_GameOver;
            break;
        default:
            break;
    }
    if (!handOn || !battleMsgLuaReceiver) return;
    // Held for the call: the script may register a new receiver while it handles this one.
    const std::shared_ptr<BattleMsgLuaReceiver> receiver = battleMsgLuaReceiver;
    receiver->DispatchMsg(msg, msgData);
}

// ---- ending ----------------------------------------------------------------------------------

void BattleManager::gameOver() {
    ended = true;
    if (GameDirector* director = GameDirector::getInstanceIfExists()) director->exitGame();
    BattlePoolManager::getInstance().despawnAll();
    // The cached references point at objects that despawnAll has just taken back, so the map is
    // emptied along with them.
    elementObjectCache.clear();
    if (ParticleManager* particles = ParticleManager::getInstanceIfExists()) particles->ClearQuanXiaoAni();
    // Loops over a copy, because a control that calls addControler during its gameOver could
    // otherwise move the list under the loop.
    for (const auto& controler : std::vector(battleManagerList)) controler->gameOver();
}

// The order matters: callbacks are stopped first, then the pooled objects go, then the controls.
// The pointer to the current manager is cleared near the end, so that controls can still reach
// getInstance in their gameExit.
void BattleManager::gameExit() {
    // Nothing the battle started may call back into it or its objects later.
    if (tweenScope) tweenScope->kill();
    if (GameScene* scene = GameScene::Current()) scene->StopAllRoutines();
    BattlePoolManager::getInstance().destoryPool();
    // The local list keeps the controls alive until this method returns, and the emptied member
    // can be changed meanwhile without disturbing the loop.
    const auto controlers = std::move(battleManagerList);
    battleManagerList.clear();
    for (const auto& controler : controlers) controler->gameExit();
    ParticleManager::Clear();
    MsgDispatch::getInstance().clearMsgReceive();
    if (battleMsgLuaReceiver) {
        // Closed before it is dropped, because a receiveMsg in progress may hold its own pointer
        // and keep the receiver alive.
        battleMsgLuaReceiver->Close();
        battleMsgLuaReceiver.reset();
    }
    if (luaBattleActions) {
        luaBattleActions->Clear();
        luaBattleActions.reset();
    }
    ClearAlllockedPieces();
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->EmptyPlaylist();
    levelInfoCache.reset();
    if (s_BattleManager == this) s_BattleManager = nullptr;
    tilePixelSize = {100.0f, 100.0f};
}

// Without an engine the callback is dropped. With a target the call lasts only while that object
// lives; during a battle it also joins the battle's tweens, which gameExit kills.
void BattleManager::DelayedCall(float delay, std::function<void()> callback, platform::GameObject* target) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    // Moves the callback out, so it may run only once.
    const auto make = [&] {
        auto call = platform::tweenManagerOf(*engine).delayedCall(delay, std::move(callback), false);
        if (target) call->setTarget(target, platform::aliveWhile(*target));
        return call;
    };
    if (BattleManager* battle = getInstance())
        battle->scopedTweens(make);
    else
        make();
}

void BattleManager::startRoutine(platform::Routine routine) {
    // Runs on the scene, where gameExit stops it; without a scene the routine is dropped
    // unstarted.
    if (GameScene* scene = GameScene::Current()) scene->StartRoutine(std::move(routine));
}

// ---- element map -----------------------------------------------------------------------------

platform::GameObject* BattleManager::getElementObject(uint64_t objectID) const {
    const auto* entry = elementObjectCache.get(objectID);
    // Null both for an unknown id and for an object that has been destroyed since it was added.
    return entry ? entry->Get() : nullptr;
}

// A copy of the ids lets callers add or remove elements while they go through them. Ids of objects
// already destroyed are included.
std::vector<uint64_t> BattleManager::elementObjectIds() const {
    std::vector<uint64_t> ids;
    for (const auto& [id, entry] : elementObjectCache) ids.push_back(id);
    return ids;
}

void BattleManager::setElementObject(uint64_t objectID, platform::GameObject* object) {
    // One object per id; a second add of an id is a caller's fault and keeps the first.
    if (!elementObjectCache.try_add(objectID, platform::ObjectRef<platform::GameObject>(object)))
        Log::LogError(fmt::format("[battle] element object id added twice: {0}", objectID));
}

void BattleManager::removeElementObject(platform::GameObject* object) {
    if (!object) return;
    for (const auto& [id, entry] : elementObjectCache) {
        if (entry.Get() == object) {
            // Copied first because id refers into the entry that erase removes; the method then
            // returns at once, as the map it walks has changed.
            const uint64_t found = id;
            elementObjectCache.erase(found);
            return;
        }
    }
}

void BattleManager::removeElementObject(uint64_t objectID) { elementObjectCache.erase(objectID); }

void BattleManager::addControler(const std::shared_ptr<BattleManagerBase>& controler) {
    // A control listed twice would get gameOver and gameExit twice.
    for (const auto& listed : battleManagerList)
        if (listed == controler) return;
    battleManagerList.push_back(controler);
}
