#pragma once
// The skills that raise elements already on the board (snow, ice bricks and honey also put new
// ones on free cells): their hit step re-draws each raised element at the level the engine has
// set, or draws the new ones.

#include "battle/view/skills/SkillCast.h"
#include "engine/foundation/messages/SkillMessages.h"

class SkillSnowControl final
    : public SkillControl<SkillSnowControl, MatchThree::MsgSkillSnowUpgrade, MatchThree::Msg_SkillSnowUpgradeHandle> {
public:
    void handleSkillSnow(const MatchThree::MsgSkillSnowUpgrade& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillSnowUpgrade& msg) override { handleSkillSnow(msg); }
};

class SkillIceBrickControl final
    : public SkillControl<SkillIceBrickControl, MatchThree::MsgSkillIceBrickUpgrade, MatchThree::Msg_SkillIceBrickUpgradeHandle> {
public:
    // The highest level an ice brick or honey has a picture for.
    static constexpr int32_t kMaxDrawnLevel = 5;
    void handleSkillIceBrick(const MatchThree::MsgSkillIceBrickUpgrade& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillIceBrickUpgrade& msg) override { handleSkillIceBrick(msg); }
};

class SkillHoneyControl final
    : public SkillControl<SkillHoneyControl, MatchThree::MsgSkillHoneyUpgrade, MatchThree::Msg_SkillHoneyUpgradeHandle> {
public:
    void handleSkillHoney(const MatchThree::MsgSkillHoneyUpgrade& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillHoneyUpgrade& msg) override { handleSkillHoney(msg); }
};

class SkillHardStoneControl final
    : public SkillControl<SkillHardStoneControl, MatchThree::MsgSkillHardStoneUpgrade, MatchThree::Msg_SkillHardStoneUpgradeHandle> {
public:
    void handleSkillHardStone(const MatchThree::MsgSkillHardStoneUpgrade& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillHardStoneUpgrade& msg) override { handleSkillHardStone(msg); }
};

class SkillLampControl final
    : public SkillControl<SkillLampControl, MatchThree::MsgSkillLampUpgrade, MatchThree::Msg_SkillLampUpgradeHandle> {
public:
    void handleSkillLamp(const MatchThree::MsgSkillLampUpgrade& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillLampUpgrade& msg) override { handleSkillLamp(msg); }
};

class SkillMushroomControl final
    : public SkillControl<SkillMushroomControl, MatchThree::MsgSkillMushroomUpgrade, MatchThree::Msg_SkillMushroomUpgradeHandle> {
public:
    static constexpr const char* kRaisedState = "stay";
    void handleSkillMushroom(const MatchThree::MsgSkillMushroomUpgrade& msg);

protected:
    void handleMessage(const MatchThree::MsgSkillMushroomUpgrade& msg) override { handleSkillMushroom(msg); }
};
