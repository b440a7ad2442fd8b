#pragma once
// The level skills of one battle: handlers that strike by themselves once charged, by moves or by
// collected pieces, kept in the order they were added. The director asks for the launches once
// a turn has settled and for the restore after them; the manager reports the skills' charge
// through the progress message.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/skills/SkillHandlerBase.h"

namespace MatchThree {

class MatchChain;
class Pieces;
class SkillHandlerChocolate;
class SkillHandlerColourStone;
class SkillHandlerCreateBombEffect;
class SkillHandlerCreateBombLineEffect;
class SkillHandlerCreateColorEffect;
class SkillHandlerCreateFishEffect;
class SkillHandlerCreateHorVerEffect;
class SkillHandlerEgg;
class SkillHandlerFence;
class SkillHandlerHardStone;
class SkillHandlerHoney;
class SkillHandlerIceBrick;
class SkillHandlerJam;
class SkillHandlerLamp;
class SkillHandlerMushroom;
class SkillHandlerSnow;
class SkillHandlerStealPieces;
class SkillHandlerSwapCollection;
class SkillHandlerVine;

class SkillManager : public ElementControlBase {
public:
    explicit SkillManager(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), {}) {}

    void deleteData() override { skillHandlerList.clear(); }
    void happenConsumeStep() override;
    // It has no update: its skills run on the director's calls, never in a frame of their own.
    bool mayRest() const override { return true; }

    // Launches every charged skill; needTime receives the longest time a launch needs.
    bool skillHandle(float& needTime);
    bool skillRestore(float& needTime);
    void completePiecesCollectWithChain(MatchChain& chain);
    void completePiecesCollect(const std::shared_ptr<Pieces>& pieces);
    void setCollectProgress(int32_t count);
    // The highest progress of the handlers, 0 without handlers.
    float getSkillProgress() const;
    // The collected count of the first handler, 0 without handlers.
    int32_t getPiecesCollectCount() const;

    SkillHandlerVine* increaseSkillHandlerVine(int32_t fixedHandleStep, int32_t maxCreateCount);
    SkillHandlerSnow* increaseSkillHandlerSnow(int32_t fixedHandleStep, int32_t maxCreateCount, int32_t maxUpgradeLevel);
    SkillHandlerIceBrick* increaseSkillHandlerIceBrick(int32_t fixedHandleStep, int32_t maxCreateCount, int32_t maxUpgradeLevel);
    SkillHandlerChocolate* increaseSkillHandlerChocolate(int32_t fixedHandleStep, int32_t maxCreateCount);
    SkillHandlerColourStone* increaseSkillHandlerColourStone(int32_t fixedHandleStep, int32_t maxCreateCount);
    SkillHandlerMushroom* increaseSkillHandlerMushroom(int32_t fixedHandleStep, int32_t maxAffectCount);
    SkillHandlerHardStone* increaseSkillHandlerHardStone(int32_t fixedHandleStep, int32_t maxAffectCount);
    SkillHandlerHoney* increaseSkillHandlerHoney(int32_t fixedHandleStep, int32_t maxCreateCount, int32_t maxUpgradeLevel);
    SkillHandlerStealPieces* increaseSkillHandlerStealPieces(int32_t fixedHandleStep, int32_t maxAffectCount);
    SkillHandlerFence* increaseSkillHandlerFence(int32_t fixedHandleStep, int32_t maxAffectCount);
    SkillHandlerEgg* increaseSkillHandlerEgg(int32_t fixedHandleStep, int32_t maxAffectCount, int32_t freezeRound);
    SkillHandlerLamp* increaseSkillHandlerLamp(int32_t fixedHandleStep, int32_t maxAffectCount);
    SkillHandlerJam* increaseSkillHandlerJam(int32_t fixedHandleStep);
    SkillHandlerSwapCollection* increaseSkillHandlerSwapCollection(int32_t fixedHandleStep, int32_t maxAffectCount,
                                                                   int32_t distance);
    SkillHandlerCreateHorVerEffect* increaseSkillHandlerCreateHorVerEffect(PiecesType collectPiecesType, int32_t collectPiecesCount);
    SkillHandlerCreateBombEffect* increaseSkillHandlerCreateBombEffect(PiecesType collectPiecesType, int32_t collectPiecesCount);
    SkillHandlerCreateColorEffect* increaseSkillHandlerCreateColorEffect(PiecesType collectPiecesType, int32_t collectPiecesCount);
    SkillHandlerCreateBombLineEffect* increaseSkillHandlerCreateBombLineEffect(PiecesType collectPiecesType,
                                                                               int32_t collectPiecesCount);
    SkillHandlerCreateFishEffect* increaseSkillHandlerCreateFishEffect(PiecesType collectPiecesType, int32_t collectPiecesCount);

    std::vector<std::unique_ptr<SkillHandlerBase>> skillHandlerList;

private:
    template <typename Handler, typename... Args>
    Handler* addHandler(Args... args);
    void postProgress() const;
};

}  // namespace MatchThree
