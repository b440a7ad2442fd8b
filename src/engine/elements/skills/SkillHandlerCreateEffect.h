/*
 * A launch is shared by one base class, and five small subclasses supply the parts that differ.
 * None of the subclasses overrides skillHandle; each answers how many pieces to change, which
 * special each one gets, which message type and launch time apply, and how to post. The selection
 * passes to post through the member skillSelectedPiecesList, not through a parameter, so the list
 * has to be filled before post reads it. A new skill of this sort needs a subclass with those five
 * answers and its own SkillType value.
 */
#pragma once
// The collect-charged skills that help the player: once enough pieces of the skill's colour were
// matched, one or two pieces become specials, at the level's fixed launch cells while any are
// left, else at random, pieces of the skill's colour first.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/skills/SkillHandlerBase.h"
#include "engine/foundation/messages/MsgBase.h"

namespace MatchThree {

class SkillHandlerCreateEffect : public SkillHandlerBase {
public:
    // Passing a piece type and a count picks the collect-charged constructor of SkillHandlerBase;
    // the obstacle skills pass a step count to a different overload. Swapping the two kinds of
    // argument would change how the skill charges, not what it creates.
    SkillHandlerCreateEffect(SkillTypeEnum skillType, std::shared_ptr<MatchDataPool> level, PiecesType fixedCollectPiecesType,
                             int32_t fixedCollectCount)
        : SkillHandlerBase(skillType, std::move(level), fixedCollectPiecesType, fixedCollectCount) {}

    bool skillHandle(float& needTime) override;

    // The four lists are members, so their shared pointers keep the listed pieces alive after a
    // launch, until the lists are emptied or the handler is destroyed.
    std::vector<std::shared_ptr<Pieces>> sameColorNormalPiecesPosList;
    std::vector<std::shared_ptr<Pieces>> differentColorNormalPiecesPosList;
    std::vector<std::vector<std::shared_ptr<Pieces>>> totalEnablePiecesList;
    std::vector<std::shared_ptr<Pieces>> skillSelectedPiecesList;

protected:
    // How many pieces a launch changes.
    virtual int32_t piecesPerLaunch() const = 0;
    // The special the piece chosen at that place of the selection receives.
    virtual PiecesEffectType effectForChoice(int32_t choice) const = 0;
    virtual MsgDispatchType messageType() const = 0;
    virtual float ownLaunchTime() const = 0;
    // Posts skillSelectedPiecesList with the launch's own message class (through postChanged).
    virtual void post(float& needTime) = 0;
    // The choice of one launch: fills skillSelectedPiecesList.
    void selectAndChange();
    // Only declared here: a post override that calls it must be compiled where the template's body
    // is visible, or the link fails.
    template <typename Message>
    void postChanged(float& needTime);
};

class SkillHandlerCreateHorVerEffect : public SkillHandlerCreateEffect {
public:
    SkillHandlerCreateHorVerEffect(std::shared_ptr<MatchDataPool> level, PiecesType fixedCollectPiecesType, int32_t fixedCollectCount)
        : SkillHandlerCreateEffect(SkillType_Create_HorVerEffect, std::move(level), fixedCollectPiecesType, fixedCollectCount) {}
    // Goes straight to the selection without passing through skillHandle, so the charge is not
    // asked for on this path. The create methods of the other subclasses do the same.
    void createHorVerEffect() { selectAndChange(); }

protected:
    int32_t piecesPerLaunch() const override { return 2; }
    // Place 0 gets the horizontal special and any other place the vertical one. A full launch of
    // two therefore yields one of each, and a launch that finds a single piece yields a horizontal
    // one.
    PiecesEffectType effectForChoice(int32_t choice) const override {
        return choice == 0 ? PiecesEffect_Horizontal : PiecesEffect_Vertical;
    }
    MsgDispatchType messageType() const override { return Msg_SkillCreateHorVerEffect; }
    float ownLaunchTime() const override;
    void post(float& needTime) override;
};

class SkillHandlerCreateBombEffect : public SkillHandlerCreateEffect {
public:
    SkillHandlerCreateBombEffect(std::shared_ptr<MatchDataPool> level, PiecesType fixedCollectPiecesType, int32_t fixedCollectCount)
        : SkillHandlerCreateEffect(SkillType_Create_BombEffect, std::move(level), fixedCollectPiecesType, fixedCollectCount) {}
    void createBombEffect() { selectAndChange(); }

protected:
    int32_t piecesPerLaunch() const override { return 1; }
    // The place is ignored because a launch of one piece has only place 0.
    PiecesEffectType effectForChoice(int32_t) const override { return PiecesEffect_Bomb; }
    MsgDispatchType messageType() const override { return Msg_SkillCreateBombEffect; }
    float ownLaunchTime() const override;
    void post(float& needTime) override;
};

class SkillHandlerCreateColorEffect : public SkillHandlerCreateEffect {
public:
    SkillHandlerCreateColorEffect(std::shared_ptr<MatchDataPool> level, PiecesType fixedCollectPiecesType, int32_t fixedCollectCount)
        : SkillHandlerCreateEffect(SkillType_Create_ColorEffect, std::move(level), fixedCollectPiecesType, fixedCollectCount) {}
    void createColorEffect() { selectAndChange(); }

protected:
    int32_t piecesPerLaunch() const override { return 1; }
    PiecesEffectType effectForChoice(int32_t) const override { return PiecesEffect_Color; }
    MsgDispatchType messageType() const override { return Msg_SkillCreateColorEffect; }
    float ownLaunchTime() const override;
    void post(float& needTime) override;
};

// Unlike its siblings, this class cannot answer effectForChoice with a constant, since one of its
// two answers is drawn. Two calls for the same place may differ, so a caller should ask once for
// each piece and keep the answer.
class SkillHandlerCreateBombLineEffect : public SkillHandlerCreateEffect {
public:
    SkillHandlerCreateBombLineEffect(std::shared_ptr<MatchDataPool> level, PiecesType fixedCollectPiecesType, int32_t fixedCollectCount)
        : SkillHandlerCreateEffect(SkillType_Create_BombLineEffect, std::move(level), fixedCollectPiecesType, fixedCollectCount) {}
    void createBombLineEffect() { selectAndChange(); }

protected:
    int32_t piecesPerLaunch() const override { return 2; }
    // The direction of the line is drawn when the second piece has been chosen.
    PiecesEffectType effectForChoice(int32_t choice) const override;
    MsgDispatchType messageType() const override { return Msg_SkillCreateBombLineEffect; }
    float ownLaunchTime() const override;
    void post(float& needTime) override;
};

class SkillHandlerCreateFishEffect : public SkillHandlerCreateEffect {
public:
    SkillHandlerCreateFishEffect(std::shared_ptr<MatchDataPool> level, PiecesType fixedCollectPiecesType, int32_t fixedCollectCount)
        : SkillHandlerCreateEffect(SkillType_Create_FishEffect, std::move(level), fixedCollectPiecesType, fixedCollectCount) {}
    void createFishEffect() { selectAndChange(); }

protected:
    int32_t piecesPerLaunch() const override { return 2; }
    // Both pieces get the same special, so the order of the selection makes no difference here.
    PiecesEffectType effectForChoice(int32_t) const override { return PiecesEffect_Fish; }
    MsgDispatchType messageType() const override { return Msg_SkillCreateFishEffect; }
    float ownLaunchTime() const override;
    void post(float& needTime) override;
};

}  // namespace MatchThree
