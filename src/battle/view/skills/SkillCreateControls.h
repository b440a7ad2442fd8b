/*
 * Each control plugs its message struct and dispatch type into SkillControl, whose receiveMsg
 * drops other types and everything during the fast-forward, starts the monster's cast animation
 * and then reaches the public handler through handleMessage. A direct call to a public handler
 * skips those checks and that animation.
 */
#pragma once
// The skills that put new elements on the board: vines over pieces, chocolate and colour stones in
// place of pieces, and rebuilt fences. Their hit step draws the new elements.

#include "battle/view/skills/SkillCast.h"
#include "engine/foundation/messages/SkillMessages.h"

class SkillVineControl final
    : public SkillControl<SkillVineControl, MatchThree::MsgSkillVineHandle, MatchThree::Msg_SkillVineHandle> {
public:
    // Vines replace nothing, so no object is held or removed here.
    void handleSkillVine(const MatchThree::MsgSkillVineHandle& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillVineHandle& msg) override { handleSkillVine(msg); }
};

class SkillChocolateControl final
    : public SkillControl<SkillChocolateControl, MatchThree::MsgSkillChocolateCreate, MatchThree::Msg_SkillChocolateCreateHandle> {
public:
    // On success the replaced pieces leave the battle's id lookup during this call, though their
    // objects stay on screen until the hit step.
    void handleSkillChoco(const MatchThree::MsgSkillChocolateCreate& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillChocolateCreate& msg) override { handleSkillChoco(msg); }
};

class SkillColourStoneControl final
    : public SkillControl<SkillColourStoneControl, MatchThree::MsgSkillColourStoneCreate, MatchThree::Msg_SkillColourStoneCreatedHandle> {
public:
    void handleSkillColourStone(const MatchThree::MsgSkillColourStoneCreate& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillColourStoneCreate& msg) override { handleSkillColourStone(msg); }
};

class SkillFenceControl final
    : public SkillControl<SkillFenceControl, MatchThree::MsgSkillRepairFence, MatchThree::Msg_SkillRepairFence> {
public:
    void handleSkillFence(const MatchThree::MsgSkillRepairFence& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillRepairFence& msg) override { handleSkillFence(msg); }
};
