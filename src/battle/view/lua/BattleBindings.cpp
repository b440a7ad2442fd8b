#include "battle/view/lua/BattleBindings.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/lua/LuaMananger.h"
#include "app/lua/bindings/AppBindings.h"
#include "battle/view/BattleManager.h"
#include "battle/view/CustomMsgCast.h"
#include "battle/view/GameScene.h"
#include "battle/view/effects/BreakEffect.h"
#include "battle/view/effects/ChessBoardShake.h"
#include "ui/UIToolkit.h"
#include "battle/view/effects/EffectBase.h"
#include "battle/view/components/CombineColorButton.h"
#include "battle/view/components/PropBinder.h"
#include "battle/view/components/WhiteBoardStatus.h"
#include "battle/view/effects/ParticleController.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/flight/FlightBindings.h"
#include "battle/view/match/MatchBindings.h"
#include "battle/view/monster/MonsterBindings.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/ui/Text.h"

// What a script hands removeElementObject: an element id or the scene object itself.
struct ElementObjectKey {
    std::optional<uint64_t> id;
    platform::GameObject* object = nullptr;
};

template <>
struct platform::Stack<ElementObjectKey> {
    static ElementObjectKey get(lua_State* L, int index) {
        if (lua_isinteger(L, index)) return {Stack<uint64_t>::get(L, index), nullptr};
        return {std::nullopt, Stack<platform::GameObject*>::get(L, index)};
    }
};

namespace {

using platform::GameObject;
using GameObjectRef = platform::ObjectRef<GameObject>;

// A scene-object field: scripts read the object (nil once it is gone) and write it.
template <GameObjectRef BattleManager::*Field>
auto ObjectField() {
    return std::pair{[](const BattleManager& b) { return (b.*Field).Get(); },
                     [](BattleManager& b, GameObject* object) { b.*Field = GameObjectRef(object); }};
}

template <GameObjectRef BattleManager::*Field>
void BindObjectField(platform::ClassBinder<BattleManager>& binder, const char* name) {
    auto [get, set] = ObjectField<Field>();
    binder.property(name, get, set);
}

void RegisterValues(platform::LuaState& lua) {
    RegisterVectorValues(lua);
    platform::ClassBinder<MsgValueColorMatch>(lua, "MsgValueColorMatch")
        .property("count", &MsgValueColorMatch::count)
        .property("startPosition", &MsgValueColorMatch::startPosition)
        .property("isSkip", &MsgValueColorMatch::isSkip);
    platform::ClassBinder<MsgValueStatistic>(lua, "MsgValueStatistic")
        .property("statisticType", &MsgValueStatistic::statisticType)
        .property("statisticAmount", &MsgValueStatistic::statisticAmount);
    platform::ClassBinder<MsgValueEncourageMatchCombo>(lua, "MsgValueEncourageMatchCombo")
        .property("maxBonus", &MsgValueEncourageMatchCombo::maxBonus);
    platform::ClassBinder<MsgValueRandomChangeToEffectPieces>(lua, "MsgValueRandomChangeToEffectPieces")
        .property("piecesCount", &MsgValueRandomChangeToEffectPieces::piecesCount)
        .property("firstPiecePosition", &MsgValueRandomChangeToEffectPieces::firstPiecePosition)
        .property("secondPiecePosition", &MsgValueRandomChangeToEffectPieces::secondPiecePosition);
}

void RegisterEnums(platform::LuaState& lua) {
    platform::EnumBinder<BattleStatus>(lua, "BattleStatus")
        .value("BattleStatus_None", BattleStatus_None)
        .value("BattleStatus_Running", BattleStatus_Running)
        .value("BattleStatus_Pause", BattleStatus_Pause)
        .value("BattleStatus_GameOver", BattleStatus_GameOver);
    platform::EnumBinder<BattleType>(lua, "BattleType")
        .value("normal", BattleType::normal)
        .value("nightmare", BattleType::nightmare)
        .value("bonuslevel", BattleType::bonuslevel);
    platform::EnumBinder<LuaActionType> actions(lua, "LuaActionType");
    for (int32_t action = static_cast<int32_t>(LuaActionType::Start); action <= static_cast<int32_t>(LuaActionType::Count); ++action)
        actions.value(LuaActionTypeName(static_cast<LuaActionType>(action)), static_cast<LuaActionType>(action));
}

// The callback table, for scripts that fill it directly; a reference kept past the battle's exit
// answers nil.
void RegisterActionTable(platform::LuaState& lua) {
    platform::ClassBinder<LuaBattleActions>(lua, "LuaBattleActions")
        .stillThere([](const LuaBattleActions* actions) {
            const BattleManager* battle = BattleManager::getInstance();
            return battle && battle->OwnsLuaBattleActions(actions);
        })
        .method("RegisterActionHandler", &LuaBattleActions::RegisterActionHandler)
        .method("DismissActionHandler", &LuaBattleActions::DismissActionHandler)
        .method("HasActionHandler", &LuaBattleActions::HasActionHandler);
}

void RegisterBattleManager(platform::LuaState& lua) {
    platform::ClassBinder<BattleManager> binder(lua, "BattleManager");
    binder.constructor<>()
        .stillThere([](const BattleManager* battle) { return BattleManager::getInstance() == battle; })
        .staticFunction("getInstance", &BattleManager::getInstance)
        .staticFunction("LoadMissinInfo", &BattleManager::LoadMissinInfo)
        .staticFunction("InjectDebugLevelInfo", &BattleManager::InjectDebugLevelInfo)
        .staticFunction("exist_whitechoco1", &BattleManager::exist_whitechoco1)
        .staticFunction("exist_choco_and_whitechoco1", &BattleManager::exist_choco_and_whitechoco1)
        .method("LoadBattlePoolAssets", &BattleManager::LoadBattlePoolAssets)
        .method("readyBattle", &BattleManager::readyBattle)
        .method("intoBattle", &BattleManager::intoBattle)
        .method("loadGameDisplay", &BattleManager::loadGameDisplay)
        .method("prepareBeforeDraw", &BattleManager::prepareBeforeDraw)
        .method("drawBackground", &BattleManager::drawBackground)
        .method("showBackgroundMask", &BattleManager::showBackgroundMask)
        .method("StartBattle", &BattleManager::StartBattle)
        .method("update", &BattleManager::update)
        .method("gameTime", &BattleManager::gameTime)
        .method("gamePause", &BattleManager::gamePause)
        .method("gameResume", &BattleManager::gameResume)
        .method("gameReborn", &BattleManager::gameReborn)
        .method("gameOver", [](BattleManager& b) { b.gameOver(); })
        .method("gameExit", [](BattleManager& b) { b.gameExit(); })
        .method("getElementObject", &BattleManager::getElementObject)
        .method("setElementObject", &BattleManager::setElementObject)
        .method("removeElementObject",
                [](BattleManager& b, ElementObjectKey key) {
                    if (key.id) b.removeElementObject(*key.id);
                    else b.removeElementObject(key.object);
                })
        .method("registerLuaMsgReceiver", &BattleManager::registerLuaMsgReceiver)
        .method("addListenMsgTypeForLua", &BattleManager::addListenMsgTypeForLua)
        .method("RegisterActionHandler", &BattleManager::RegisterActionHandler)
        .method("DismissActionHandler", &BattleManager::DismissActionHandler)
        .method("increaseSkill", &BattleManager::increaseSkill)
        .method("SetCustomMarkInfo", &BattleManager::SetCustomMarkInfo)
        .method("set_effect_create_ratio", &BattleManager::set_effect_create_ratio)
        .method("GetPeiceScreenPosAt", &BattleManager::GetPeiceScreenPosAt)
        .method("isConsumeStep", &BattleManager::isConsumeStep)
        .method("isStateWaitSwap", &BattleManager::isStateWaitSwap)
        .method("NeedShowfixedPosChangeToEffectPieces", &BattleManager::NeedShowfixedPosChangeToEffectPieces)
        .method("exist_whitechoco", &BattleManager::exist_whitechoco)
        .method("exist_choco_and_whitechoco", &BattleManager::exist_choco_and_whitechoco)
        .method("registerTouchEvent", &BattleManager::registerTouchEvent)
        .method("deregisterTouchEvent", &BattleManager::deregisterTouchEvent)
        .method("SetTouchEventEnable", &BattleManager::SetTouchEventEnable)
        .method("touchBegin", &BattleManager::touchBegin)
        .method("touchMoved", &BattleManager::touchMoved)
        .method("touchEnded", &BattleManager::touchEnded)
        .method("LockSwapOrSingleClickPieces", &BattleManager::LockSwapOrSingleClickPieces)
        .method("LockDoubleClickPieces", &BattleManager::LockDoubleClickPieces)
        .method("LockTouchablePieces", &BattleManager::LockTouchablePieces)
        .method("ClearAlllockedPieces", &BattleManager::ClearAlllockedPieces)
        .method("hideSeletedTagSprite", &BattleManager::hideSeletedTagSprite)
        .method("clearHint", &BattleManager::clearHint)
        .method("StartDirectionHint", &BattleManager::StartDirectionHint)
        .method("isExitPieces", &BattleManager::isExitPieces)
        .method("getColumRowByPoint", &BattleManager::getColumRowByPoint)
        .method("SaveShowHint", &BattleManager::SaveShowHint)
        .method("SetWaiTime", &BattleManager::SetWaiTime)
        .method("clickUseProp", &BattleManager::clickUseProp)
        .method("cancelPropUse", &BattleManager::cancelPropUse)
        .method("propUsesInFlight", &BattleManager::propUsesInFlight)
        .method("handlePropUsedHighPriority", &BattleManager::handlePropUsedHighPriority)
        .method("handleMachineBoosterBeforeLevel", &BattleManager::handleMachineBoosterBeforeLevel)
        .method("handlePropUsedBeforeLevel", &BattleManager::handlePropUsedBeforeLevel)
        .method("handlePropUsedEveryStep", &BattleManager::handlePropUsedEveryStep)
        .method("TryCollectPiece", &BattleManager::TryCollectPiece)
        .staticFunction("PlayedAtTheWindow", &BattleManager::PlayedAtTheWindow)
        .property("BattleStatus", &BattleManager::BattleStatus)
        .property("ChessBoardCenter", &BattleManager::ChessBoardCenter)
        .property("ChessBoardLeftBottomPos", &BattleManager::ChessBoardLeftBottomPos)
        .property("m_battleType", &BattleManager::m_battleType)
        .property("SeedStartBattle", &BattleManager::SeedStartBattle)
        .property("SelectedTagPiecesId", &BattleManager::SelectedTagPiecesId)
        .property("IsSkipBalance", &BattleManager::IsSkipBalance)
        .property("IsHintOver", &BattleManager::IsHintOver)
        .property("IsTutorial", &BattleManager::isTutorial)
        .property("UsingProp", &BattleManager::usingProp)
        .property("isShowHint", &BattleManager::showHint)
        .property("elementObjectCount", &BattleManager::elementObjectCount)
        .property("LuaBattleActions", [](BattleManager& b) { return &b.GetLuaBattleActions(); });
    BindObjectField<&BattleManager::ElementRootObject>(binder, "ElementRootObject");
    BindObjectField<&BattleManager::EffRootObject>(binder, "EffRootObject");
    BindObjectField<&BattleManager::MaskSprite_Front>(binder, "MaskSprite_Front");
    BindObjectField<&BattleManager::MaskSprite_Back>(binder, "MaskSprite_Back");
}

void RegisterComponents(platform::LuaState& lua) {
    platform::ClassBinder<GameScene>(lua, "GameScene")
        .base<platform::Component>()
        .staticFunction("Current", &GameScene::Current)
        .staticProperty("Instance", &GameScene::Current)
        .property("Director", &GameScene::Director)
        // Loads the named scene in place of the current one (the battle scene is "battle").
        .staticFunction("LoadScene", [](const std::string& name) {
            if (platform::Engine* engine = platform::Engine::Current()) engine->scenes().LoadScene(name);
        });
    platform::ClassBinder<ParticleManager>(lua, "ParticleManager")
        .base<platform::Component>()
        .staticFunction("getInstance", &ParticleManager::getInstance)
        .method("PlayParticles", &ParticleManager::PlayParticles);
    platform::ClassBinder<EffectBase>(lua, "EffectBase")
        .base<platform::Component>()
        .method("Init", &EffectBase::Init)
        .method("Play", &EffectBase::Play)
        .property("isPlaying", &EffectBase::isPlaying);
    platform::ClassBinder<ChessBoardShake>(lua, "ChessBoardShake")
        .base<platform::Component>()
        .method("StartShake", &ChessBoardShake::StartShake)
        .method("StartPieceShake", &ChessBoardShake::StartPieceShake);
    platform::ClassBinder<ParticleController>(lua, "ParticleController")
        .base<platform::Component>()
        .method("CollectAllParticles", &ParticleController::CollectAllParticles)
        .method("Stop", &ParticleController::Stop)
        .method("StopEmit", &ParticleController::StopEmit)
        .method("ChangeGravity", &ParticleController::ChangeGravity);
    platform::ClassBinder<PropBinder>(lua, "PropBinder")
        .base<platform::Component>()
        .property("PropId", &PropBinder::PropId)
        .property("LockSlot", &PropBinder::LockSlot)
        .property("CountBgNormal", &PropBinder::CountBgNormal)
        .property("CountBgAd", &PropBinder::CountBgAd)
        .property("CountBgEmpty", &PropBinder::CountBgEmpty)
        .property("CountText", &PropBinder::CountText)
        .staticFunction("Of", &PropBinder::Of)
        .method("AddClickListener", &PropBinder::AddClickListener)
        .method("ShowCount", &PropBinder::ShowCount)
        .method("ButtonPosition", &PropBinder::ButtonPosition)
        .method("ButtonSize", &PropBinder::ButtonSize);
    // A button to scripts when the UI's classes are bound (the game binds them first).
    platform::ClassBinder<CombineColorButton> button(lua, "CombineColorButton");
    if (lua.types().find<platform::Button>())
        button.base<platform::Button>();
    else
        button.base<platform::Component>();
    button.method("UpdateCombineGraphics", &CombineColorButton::UpdateCombineGraphics)
        .property("useChildGraphics", &CombineColorButton::useChildGraphics);
}

}  // namespace

void RegisterBattleBindings(platform::LuaState& lua) {
    RegisterValues(lua);
    RegisterEnums(lua);
    RegisterActionTable(lua);
    RegisterBattleManager(lua);
    RegisterComponents(lua);
}

void RegisterBattle() {
    static const bool registered = [] {
        platform::ComponentRegistry::Instance().Register<GameScene>("GameScene");
        platform::ComponentRegistry::Instance().Register<ChessBoardShake>("ChessBoardShake");
        RegisterUIToolkit();  // the effects' Delay, among the toolkit's components
        platform::ComponentRegistry::Instance().Register<EffectBase>("EffectBase");
        platform::ComponentRegistry::Instance().Register<MatchEffect::BreakEffect>("BreakEffect");
        platform::ComponentRegistry::Instance().Register<ParticleController>("ParticleController");
        platform::ComponentRegistry::Instance().Register<PropBinder>("PropBinder");
        platform::ComponentRegistry::Instance().Register<CombineColorButton>("CombineColorButton");
        platform::ComponentRegistry::Instance().Register<WhiteBoardStatus>("WhiteBoardStatus");
        LuaMananger::AddBindings(RegisterBattleBindings);
        RegisterFlight();
        RegisterMatch();
        RegisterMonsterViews();
        return true;
    }();
    (void)registered;
}
