#pragma once
// The skills that work against the player's missions: stealing pieces, wiping jam off and pushing
// collectables back up the board. Their hit step takes the objects away or swaps them.

#include "battle/view/skills/SkillCast.h"
#include "engine/foundation/messages/SkillMessages.h"

class SkillStealControl final
    : public SkillControl<SkillStealControl, MatchThree::MsgSkillStealPieces, MatchThree::Msg_SkillStealPieces> {
public:
    void handleSkillSteal(const MatchThree::MsgSkillStealPieces& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillStealPieces& msg) override { handleSkillSteal(msg); }
};

class SkillJamControl final
    : public SkillControl<SkillJamControl, MatchThree::MsgSkillJamWipeOff, MatchThree::Msg_SkillJamWipeOffHandle> {
public:
    void handleSkillJam(const MatchThree::MsgSkillJamWipeOff& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillJamWipeOff& msg) override { handleSkillJam(msg); }
};

class SkillCollectionSwapControl final
    : public SkillControl<SkillCollectionSwapControl, MatchThree::MsgSkillCollectionSwap, MatchThree::Msg_SkillCollectionSwap> {
public:
    void handleSkillCollectionSwap(const MatchThree::MsgSkillCollectionSwap& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillCollectionSwap& msg) override { handleSkillCollectionSwap(msg); }
};
