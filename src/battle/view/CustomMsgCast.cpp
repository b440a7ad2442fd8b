/*
 * Chooses the cast for a message type and works out the value that cast hands to the script.
 * ForType is the way in: its caller gets a cast object whose Dispath checks the message's class
 * and then runs the Cast body defined here. Bodies that need a place look the piece up by its id
 * in the current battle's element map, so they report where the object stands at dispatch. Without
 * a battle, a piece or an object they give a default vector. The statistic cast alone keeps data
 * between messages.
 */
#include "battle/view/CustomMsgCast.h"

#include "battle/view/BattleManager.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

namespace {

// The piece's scene object in the battle's element map; null when it has none.
platform::GameObject* SceneObjectOf(const std::shared_ptr<Pieces>& pieces) {
    BattleManager* battle = BattleManager::getInstance();
    return battle && pieces ? battle->getElementObject(pieces->ObjUUID()) : nullptr;
}

// Relative to the object's parent, unlike WorldPositionOf. The three colour casts use this one and
// the random-change cast uses the world point, so a script must not mix the two kinds of position.
platform::Vector3 LocalPositionOf(const std::shared_ptr<Pieces>& pieces) {
    const auto* object = SceneObjectOf(pieces);
    return object ? object->transform().localPosition() : platform::Vector3{};
}

platform::Vector3 WorldPositionOf(const std::shared_ptr<Pieces>& pieces) {
    const auto* object = SceneObjectOf(pieces);
    return object ? object->transform().position() : platform::Vector3{};
}

}  // namespace

void CustomMsgCastBase::Dispath(const platform::LuaFunction& receiver, MsgDispatchType dispathType,
                                const std::shared_ptr<MsgBase>&) {
    // The message is not read, so CustomMsgCast can fall back to this for a null message or one of
    // another class.
    receiver.tryCall(static_cast<int32_t>(dispathType), int32_t{0});
}

// Makes a new cast per call, owned by the caller, and never answers null. A type must be paired
// with the cast of its own message class: with another class the check in Dispath fails and the
// script gets 0.
std::unique_ptr<CustomMsgCastBase> CustomMsgCastBase::ForType(MsgDispatchType type) {
    switch (type) {
        case Msg_SwapPieces: return std::make_unique<MsgCastSwapPieces>();
        case Msg_ColorMatch: return std::make_unique<CustomColorMatchUpdate>();
        case Msg_ColorWithNormalEffectMatch: return std::make_unique<CustomColorWithNormalEffectMatchUpdate>();
        case Msg_ColorWithColorMatch: return std::make_unique<CustomColorWithColorMatchUpdate>();
        case Msg_RandomChangeToEffectPieces: return std::make_unique<MsgCastRandomChangeToEffectPieces>();
        case Msg_StatisticUpdate: return std::make_unique<CustomStatisticUpdate>();
        case Msg_UpdateSkillProgress: return std::make_unique<MsgCastUpdateSkillProgress>();
        case Msg_EncourageMatchCombo: return std::make_unique<MsgCastEncourageMatchCombo>();
        case Msg_GameStateChange: return std::make_unique<MsgCastGameStateChange>();
        case Msg_GameOver: return std::make_unique<MsgCastGameOver>();
        case Msg_CustomMarkCollect: return std::make_unique<MsgCastCustomMarkCollect>();
        default: return std::make_unique<CustomMsgCastBase>();
    }
}

// True just for a swap with both flags clear; swapBack or forceSwap alone makes it false.
bool MsgCastSwapPieces::Cast(const MsgSwapPieces& msg) {
    return !msg.swapBack && !msg.forceSwap;
}

MsgValueColorMatch CustomColorMatchUpdate::Cast(const MsgColorMatch& msg) {
    // Tested apart from the position, because a default vector could also be a real place. Five
    // records and a piece without an object give count 5, the default position and isSkip true.
    const bool hasObject = SceneObjectOf(msg.colorPieces) != nullptr;
    return {static_cast<int32_t>(msg.willMatchRecordList.size()), LocalPositionOf(msg.colorPieces), !hasObject};
}

MsgValueColorMatch CustomColorWithNormalEffectMatchUpdate::Cast(const MsgColorWithNormalEffectMatch& msg) {
    return {static_cast<int32_t>(msg.piecesRecordList.size()), LocalPositionOf(msg.colorPieces), false};
}

MsgValueColorMatch CustomColorWithColorMatchUpdate::Cast(const MsgColorWithColorMatch& msg) {
    // Stays 0 without a director or a level. Otherwise it counts the cells that have a tile: a 3
    // by 3 grid with two holes would give 7.
    int32_t tiles = 0;
    if (GameDirector* director = GameDirector::getInstanceIfExists(); director && director->getLevel()) {
        for (int32_t row = 0; row < MatchDataPool::TotalNumRows; ++row)
            for (int32_t column = 0; column < MatchDataPool::TotalNumColumns; ++column)
                if (director->tilesExistAtColumnRow(column, row)) ++tiles;
    }
    const platform::Vector3 a = LocalPositionOf(msg.piecesA);
    const platform::Vector3 b = LocalPositionOf(msg.piecesB);
    // The midpoint of the two pieces: (2, 0, 0) and (4, 6, 0) give (3, 3, 0).
    return {tiles, platform::Vector3{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}, false};
}

MsgValueRandomChangeToEffectPieces MsgCastRandomChangeToEffectPieces::Cast(const MsgRandomChangeToEffectPieces& msg) {
    const auto& list = msg.effectPiecesList;
    MsgValueRandomChangeToEffectPieces value;
    // 2 needs a second entry that is not null; anything else gives 1, an empty list included.
    value.piecesCount = list.size() > 1 && list[1] ? 2 : 1;
    if (!list.empty()) value.firstPiecePosition = WorldPositionOf(list[0]);
    if (list.size() > 1) value.secondPiecePosition = WorldPositionOf(list[1]);
    return value;
}

std::vector<MsgValueStatistic> CustomStatisticUpdate::Cast(const MsgStatisticUpdate& msg) {
    // Clearing keeps the capacity, so the list reserved in the constructor is reused. The return
    // copies it, and the entries keep the message's order.
    statistics.clear();
    for (const auto& [type, amount] : msg.statisticList)
        statistics.push_back({static_cast<int32_t>(type), amount});
    return statistics;
}

float MsgCastUpdateSkillProgress::Cast(const MsgUpdateSKillProgress& msg) { return msg.progress; }

MsgValueEncourageMatchCombo MsgCastEncourageMatchCombo::Cast(const MsgEncourageMatchCombo& msg) {
    return {msg.maxBonus};
}

int32_t MsgCastGameStateChange::Cast(const MsgGameStateChange& msg) {
    return static_cast<int32_t>(msg.nowState);
}

bool MsgCastGameOver::Cast(const MsgGameOver& msg) { return msg.victory; }

// Just the number of pieces reaches the script, not the pieces themselves.
int32_t MsgCastCustomMarkCollect::Cast(const MsgCustomMarkCollect& msg) {
    return static_cast<int32_t>(msg.collectMarkPiecesList.size());
}
