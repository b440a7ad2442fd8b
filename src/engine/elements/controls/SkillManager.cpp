/*
 * Owns the skill handlers of a battle and passes each game event on to them in the order they were
 * added. Moves and collected pieces reach the handlers through the consume and collect methods,
 * skillHandle lets the charged ones launch, and skillRestore follows up. Their answers are folded
 * into one result: whether any acted, the longest time needed, the highest progress. The progress
 * message goes out after a counted move and after a launch. The increase methods fill the list,
 * and deleteData empties it.
 */
#include "engine/elements/controls/SkillManager.h"

#include <algorithm>

#include "engine/elements/skills/SkillHandlerAffectItem.h"
#include "engine/elements/skills/SkillHandlerCreateEffect.h"
#include "engine/elements/skills/SkillHandlerCreateItem.h"
#include "engine/elements/skills/SkillHandlerStealPieces.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/SkillMessages.h"

namespace MatchThree {

// The raw pointer is read before the move, which leaves the unique_ptr empty. The list owns the
// handler, so the returned pointer is valid only until deleteData clears the list; callers must
// not delete it.
template <typename Handler, typename... Args>
Handler* SkillManager::addHandler(Args... args) {
    auto handler = std::make_unique<Handler>(level, args...);
    Handler* added = handler.get();
    skillHandlerList.push_back(std::move(handler));
    return added;
}

void SkillManager::postProgress() const {
    MsgDispatch::getInstance().postMsg(Msg_UpdateSkillProgress, std::make_shared<MsgUpdateSKillProgress>(getSkillProgress()));
}

void SkillManager::happenConsumeStep() {
    bool counted = false;
    // The call stands left of the || on purpose: the other way round, the first handler to return
    // true would keep the later ones from counting the move.
    for (const auto& handler : skillHandlerList) counted = handler->consumeStep() || counted;
    // One message covers the move however many handlers counted it.
    if (counted) postProgress();
}

// Without handlers needTime is left untouched; with handlers but no launch it is set to 0. Only a
// true result makes it meaningful.
bool SkillManager::skillHandle(float& needTime) {
    if (skillHandlerList.empty()) return false;
    needTime = 0.0f;
    bool launched = false;
    for (const auto& handler : skillHandlerList) {
        float handlerTime = 0.0f;
        // A handler that does not launch is skipped along with whatever time it wrote.
        if (!handler->skillHandle(handlerTime)) continue;
        launched = true;
        level->SkillStrikedThisRound = true;
        // The longest time is kept, not the sum: launches needing 0.5 and 1.2 give 1.2.
        needTime = std::max(needTime, handlerTime);
    }
    // Posted after the loop so that the progress is read once every handler has had its turn.
    if (launched) postProgress();
    return launched;
}

// Folds the answers as skillHandle does, with the same rules for needTime, but neither marks the
// round nor posts progress.
bool SkillManager::skillRestore(float& needTime) {
    if (skillHandlerList.empty()) return false;
    needTime = 0.0f;
    bool restored = false;
    for (const auto& handler : skillHandlerList) {
        float handlerTime = 0.0f;
        if (!handler->skillRestore(handlerTime)) continue;
        restored = true;
        needTime = std::max(needTime, handlerTime);
    }
    return restored;
}

// The chain is passed on by reference, so a change one handler makes to it is seen by the next.
void SkillManager::completePiecesCollectWithChain(MatchChain& chain) {
    for (const auto& handler : skillHandlerList) handler->completeCollectWithChain(chain);
}

void SkillManager::completePiecesCollect(const std::shared_ptr<Pieces>& pieces) {
    for (const auto& handler : skillHandlerList) handler->completeCollect(pieces);
}

// Puts the same count into every handler and posts nothing; listeners hear of it with the next
// progress message.
void SkillManager::setCollectProgress(int32_t count) {
    for (const auto& handler : skillHandlerList) handler->setCollectProgress(count);
}

float SkillManager::getSkillProgress() const {
    float progress = 0.0f;
    // Handlers are not averaged: progress of 0.3 and 0.8 reports 0.8, the skill nearest to its
    // launch.
    for (const auto& handler : skillHandlerList) progress = std::max(progress, handler->getSkillProgress());
    return progress;
}

int32_t SkillManager::getPiecesCollectCount() const {
    // The front handler is the one added first, so the order of the increase calls decides whose
    // count is reported.
    return skillHandlerList.empty() ? 0 : skillHandlerList.front()->HadCollectPiecesCount();
}

// This and the methods below append a new handler on each call, even if one of the same kind is
// already there; nothing is replaced.
SkillHandlerVine* SkillManager::increaseSkillHandlerVine(int32_t fixedHandleStep, int32_t maxCreateCount) {
    return addHandler<SkillHandlerVine>(fixedHandleStep, maxCreateCount);
}
// The arguments go to the handler's constructor in this order. They are all int32_t, so swapping
// two of them would still compile.
SkillHandlerSnow* SkillManager::increaseSkillHandlerSnow(int32_t fixedHandleStep, int32_t maxCreateCount, int32_t maxUpgradeLevel) {
    return addHandler<SkillHandlerSnow>(fixedHandleStep, maxCreateCount, maxUpgradeLevel);
}
SkillHandlerIceBrick* SkillManager::increaseSkillHandlerIceBrick(int32_t fixedHandleStep, int32_t maxCreateCount,
                                                                 int32_t maxUpgradeLevel) {
    return addHandler<SkillHandlerIceBrick>(fixedHandleStep, maxCreateCount, maxUpgradeLevel);
}
SkillHandlerChocolate* SkillManager::increaseSkillHandlerChocolate(int32_t fixedHandleStep, int32_t maxCreateCount) {
    return addHandler<SkillHandlerChocolate>(fixedHandleStep, maxCreateCount);
}
SkillHandlerColourStone* SkillManager::increaseSkillHandlerColourStone(int32_t fixedHandleStep, int32_t maxCreateCount) {
    return addHandler<SkillHandlerColourStone>(fixedHandleStep, maxCreateCount);
}
SkillHandlerMushroom* SkillManager::increaseSkillHandlerMushroom(int32_t fixedHandleStep, int32_t maxAffectCount) {
    return addHandler<SkillHandlerMushroom>(fixedHandleStep, maxAffectCount);
}
SkillHandlerHardStone* SkillManager::increaseSkillHandlerHardStone(int32_t fixedHandleStep, int32_t maxAffectCount) {
    return addHandler<SkillHandlerHardStone>(fixedHandleStep, maxAffectCount);
}
SkillHandlerHoney* SkillManager::increaseSkillHandlerHoney(int32_t fixedHandleStep, int32_t maxCreateCount, int32_t maxUpgradeLevel) {
    return addHandler<SkillHandlerHoney>(fixedHandleStep, maxCreateCount, maxUpgradeLevel);
}
SkillHandlerStealPieces* SkillManager::increaseSkillHandlerStealPieces(int32_t fixedHandleStep, int32_t maxAffectCount) {
    return addHandler<SkillHandlerStealPieces>(fixedHandleStep, maxAffectCount);
}
SkillHandlerFence* SkillManager::increaseSkillHandlerFence(int32_t fixedHandleStep, int32_t maxAffectCount) {
    return addHandler<SkillHandlerFence>(fixedHandleStep, maxAffectCount);
}
// Here the third number is a count of freeze rounds, not an upgrade level as in the snow, ice
// brick and honey methods.
SkillHandlerEgg* SkillManager::increaseSkillHandlerEgg(int32_t fixedHandleStep, int32_t maxAffectCount, int32_t freezeRound) {
    return addHandler<SkillHandlerEgg>(fixedHandleStep, maxAffectCount, freezeRound);
}
SkillHandlerLamp* SkillManager::increaseSkillHandlerLamp(int32_t fixedHandleStep, int32_t maxAffectCount) {
    return addHandler<SkillHandlerLamp>(fixedHandleStep, maxAffectCount);
}
SkillHandlerJam* SkillManager::increaseSkillHandlerJam(int32_t fixedHandleStep) { return addHandler<SkillHandlerJam>(fixedHandleStep); }
SkillHandlerSwapCollection* SkillManager::increaseSkillHandlerSwapCollection(int32_t fixedHandleStep, int32_t maxAffectCount,
                                                                             int32_t distance) {
    return addHandler<SkillHandlerSwapCollection>(fixedHandleStep, maxAffectCount, distance);
}
// From here on a handler is set up with a piece type and a number of pieces to collect, in place
// of a step count and a limit.
SkillHandlerCreateHorVerEffect* SkillManager::increaseSkillHandlerCreateHorVerEffect(PiecesType collectPiecesType,
                                                                                     int32_t collectPiecesCount) {
    return addHandler<SkillHandlerCreateHorVerEffect>(collectPiecesType, collectPiecesCount);
}
SkillHandlerCreateBombEffect* SkillManager::increaseSkillHandlerCreateBombEffect(PiecesType collectPiecesType,
                                                                                 int32_t collectPiecesCount) {
    return addHandler<SkillHandlerCreateBombEffect>(collectPiecesType, collectPiecesCount);
}
SkillHandlerCreateColorEffect* SkillManager::increaseSkillHandlerCreateColorEffect(PiecesType collectPiecesType,
                                                                                   int32_t collectPiecesCount) {
    return addHandler<SkillHandlerCreateColorEffect>(collectPiecesType, collectPiecesCount);
}
SkillHandlerCreateBombLineEffect* SkillManager::increaseSkillHandlerCreateBombLineEffect(PiecesType collectPiecesType,
                                                                                         int32_t collectPiecesCount) {
    return addHandler<SkillHandlerCreateBombLineEffect>(collectPiecesType, collectPiecesCount);
}
// The header only forward-declares the handler types. A new kind needs its full definition
// included here, because addHandler constructs it and stores it as a SkillHandlerBase, and callers
// that use the returned pointer need that definition too.
SkillHandlerCreateFishEffect* SkillManager::increaseSkillHandlerCreateFishEffect(PiecesType collectPiecesType,
                                                                                 int32_t collectPiecesCount) {
    return addHandler<SkillHandlerCreateFishEffect>(collectPiecesType, collectPiecesCount);
}

}  // namespace MatchThree
