// The battle operations that scripts call for their side of the battle: message subscriptions,
// action handlers, level skills, settings and level tests, screen positions.

#include "battle/view/BattleManager.h"
#include "battle/view/SkillControllers.h"
#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/turn/GameDirector.h"

using namespace MatchThree;

namespace {

// The view of a level skill; none for skills without one.
std::shared_ptr<BattleManagerBase> SkillView(int32_t skillID) {
    // Choosing a case does more than look up a view. getInstance makes the controller when none is
    // current, so calling this for a skill the battle does not have would still bring its view to
    // life.
    switch (skillID) {
        case SkillType_Create_Vine: return SkillVineControl::getInstance();
        case SkillType_Upgrade_Snow: return SkillSnowControl::getInstance();
        case SkillType_Upgrade_IceBrick: return SkillIceBrickControl::getInstance();
        case SkillType_Create_Chocolate: return SkillChocolateControl::getInstance();
        case SkillType_Create_ColourStone: return SkillColourStoneControl::getInstance();
        case SkillType_Upgrade_Mushroom: return SkillMushroomControl::getInstance();
        case SkillType_Upgrade_HardStone: return SkillHardStoneControl::getInstance();
        case SkillType_Upgrade_Honey: return SkillHoneyControl::getInstance();
        case SkillType_Steal_Pieces: return SkillStealControl::getInstance();
        case SkillType_Repair_Fence: return SkillFenceControl::getInstance();
        case SkillType_Freeze_Egg: return SkillEggControl::getInstance();
        case SkillType_Upgrade_Lamp: return SkillLampControl::getInstance();
        case SkillType_WipeOff_Jam: return SkillJamControl::getInstance();
        case SkillType_Swap_Collection: return SkillCollectionSwapControl::getInstance();
        default: return nullptr;
    }
}

// Turns the level text into a map of element kinds, then tests presence only; the counts are not
// looked at. Every kind in allOf must be there, and at least one of anyOf. With anyOf
// {Ele_Chocolate, Ele_ChocMachine} and allOf {Ele_WhiteChoc}, a level with white chocolate and a
// machine passes, while one with white chocolate alone reaches the last return and fails.
bool LevelUses(const std::string& text, const std::vector<int32_t>& anyOf, const std::vector<int32_t>& allOf) {
    OrderedMap<MyElement, int32_t> elements;
    GameDirector::getInstance()->loadElementTypeWithData(text, elements);
    for (int32_t kind : allOf)
        if (!elements.contains(static_cast<MyElement>(kind))) return false;
    // An empty anyOf makes no demand. Without this line the loop below would find nothing and
    // exist_whitechoco, which passes an empty list, could not be true.
    if (anyOf.empty()) return true;
    for (int32_t kind : anyOf)
        if (elements.contains(static_cast<MyElement>(kind))) return true;
    return false;
}

const std::vector<int32_t> kWhiteChoc = {Ele_WhiteChoc};
const std::vector<int32_t> kChocolates = {Ele_Chocolate, Ele_ChocMachine};

}  // namespace

// A new receiver starts with no subscriptions, so registering again drops those of the previous
// one. Scripts have to register first and subscribe afterwards.
void BattleManager::registerLuaMsgReceiver(const platform::LuaFunction& receiver) {
    battleMsgLuaReceiver = std::make_shared<BattleMsgLuaReceiver>(receiver);
}

void BattleManager::addListenMsgTypeForLua(MsgDispatchType type) {
    // Without a receiver the subscription is dropped, not remembered for a later one.
    if (battleMsgLuaReceiver) battleMsgLuaReceiver->AddMsgTypeListener(type);
}

void BattleManager::ReportMission(MissionTypeEnum mission, int32_t count) {
    // Progress that arrives once the battle has ended is discarded.
    if (!ended) GetLuaBattleActions().UpdateMissionProgress(mission, count);
}

LuaBattleActions& BattleManager::GetLuaBattleActions() {
    // Made on first use, so handlers can be registered at any point and callers need no null
    // check.
    if (!luaBattleActions) luaBattleActions = std::make_unique<LuaBattleActions>();
    return *luaBattleActions;
}

void BattleManager::RegisterActionHandler(int32_t actionType, const platform::LuaFunction& handler) {
    // Start and Count are markers that bound the real actions, so both are excluded. A number
    // outside them is ignored without an error.
    if (actionType <= static_cast<int32_t>(LuaActionType::Start) || actionType >= static_cast<int32_t>(LuaActionType::Count)) return;
    GetLuaBattleActions().RegisterActionHandler(static_cast<LuaActionType>(actionType), handler);
}

void BattleManager::DismissActionHandler(int32_t actionType) {
    GetLuaBattleActions().DismissActionHandler(static_cast<LuaActionType>(actionType));
}

// The skills from 100 up create specials and are charged by collected pieces: for them the two
// numbers are the colour to collect and how many.
void BattleManager::increaseSkill(int32_t skillID, int32_t roundStep, int32_t affectCount, const std::vector<std::string>& paramList) {
    // The type of the second argument picks the engine overload: the cast to PiecesType below
    // selects the one charged by colour, the plain integer the one counted in rounds. Dropping the
    // cast would send a colour as a round step.
    const auto skill = static_cast<SkillTypeEnum>(skillID);
    if (skill >= SkillType_Create_HorVerEffect)
        GameDirector::getInstance()->increaseSkill(skill, static_cast<PiecesType>(roundStep), affectCount, paramList);
    else
        GameDirector::getInstance()->increaseSkill(skill, roundStep, affectCount, paramList);
    // The engine has the skill by now whether or not it has a view; a null view just adds nothing
    // to the controller list.
    if (auto view = SkillView(skillID)) addControler(view);
}

void BattleManager::SetCustomMarkInfo(float createProbability) { GameDirector::getInstance()->setCustomMarkInfo(createProbability); }

void BattleManager::set_effect_create_ratio(int32_t type, int32_t rate) { MatchConfig::Cof_SetEffectCreateRatio(type, rate); }

platform::Vector2 BattleManager::GetPeiceScreenPosAt(int32_t col, int32_t row) const {
    // The half tile moves the point from the cell's corner to its centre: column 0 lies 0.5 tile
    // widths from the board's left edge, column 2 lies 2.5. The board's corner is added before the
    // canvas scale, so ChessBoardLeftBottomPos has to be in unscaled units, like the tile size in
    // pixels.
    const float tileWidth = MatchConfig::Cof_TileWidth, tileHeight = MatchConfig::Cof_TileHeight;
    return {((static_cast<float>(col) + 0.5f) * tileWidth * tilePixelSize.x + ChessBoardLeftBottomPos.x) * canvasScaleFactor,
            ((static_cast<float>(row) + 0.5f) * tileHeight * tilePixelSize.y + ChessBoardLeftBottomPos.y) * canvasScaleFactor};
}

bool BattleManager::isConsumeStep() const { return GameDirector::getInstance()->getMoveStep() > 0; }

bool BattleManager::isStateWaitSwap() const { return GameDirector::getInstance()->MatchState() == GameState_WaitSwap; }

bool BattleManager::NeedShowfixedPosChangeToEffectPieces() const {
    // True for a single level, number 7 of level type 0, and false while no level info is cached.
    return levelInfoCache && levelInfoCache->LevelType == 0 && levelInfoCache->LevelId == 7;
}

bool BattleManager::cachedLevelUses(const std::vector<int32_t>& anyOf, const std::vector<int32_t>& allOf) const {
    // Both pointers are followed below. With no level data the answer is false, so callers cannot
    // tell a level without the elements from one that is not loaded.
    if (!levelInfoCache || !levelInfoCache->LevelInfoData) return false;
    return LevelUses(*levelInfoCache->LevelInfoData, anyOf, allOf);
}

bool BattleManager::exist_whitechoco() const { return cachedLevelUses({}, kWhiteChoc); }

bool BattleManager::exist_choco_and_whitechoco() const { return cachedLevelUses(kChocolates, kWhiteChoc); }

bool BattleManager::exist_whitechoco1(int32_t levelid, int32_t levelType) {
    // Asks about a level by its id instead of the cached one, as a normal battle. The text is
    // fetched and parsed on each call, so the result is better kept than asked for repeatedly.
    return LevelUses(loadLevelInfo(levelid, levelType, static_cast<int32_t>(BattleType::normal)), {}, kWhiteChoc);
}

bool BattleManager::exist_choco_and_whitechoco1(int32_t levelid, int32_t levelType) {
    return LevelUses(loadLevelInfo(levelid, levelType, static_cast<int32_t>(BattleType::normal)), kChocolates, kWhiteChoc);
}
