#pragma once
// The egg freeze: its hit step puts a freeze overlay on every frozen egg; the overlays stay until a
// thaw finds no egg still frozen, when they all close together (those of earlier casts too).

#include <memory>
#include <vector>

#include "battle/view/skills/SkillCast.h"
#include "engine/foundation/messages/SkillMessages.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}  // namespace platform

class SkillEggControl final : public SkillControl<SkillEggControl, MatchThree::MsgSkillFreezeEgg, MatchThree::Msg_SkillFreezeEgg> {
public:
    static constexpr const char* kFreezeOverlay = "eff_element_egg_close";
    static constexpr const char* kCloseAnimation = "close_over";

    void receiveMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) override;
    void handleSkillEgg(const MatchThree::MsgSkillFreezeEgg& msg);
    void handleSkillEgg(const MatchThree::MsgRestoreFreezeEgg& msg);
    // The overlays still showing go at once.
    void gameOver() override;

    std::size_t overlayCount() const { return egg_freeze_ani_list.size(); }

protected:
    void handleMessage(const MatchThree::MsgSkillFreezeEgg& msg) override { handleSkillEgg(msg); }

private:
    void addOverlay(platform::Vector3 point);

    std::vector<platform::ObjectRef<platform::GameObject>> egg_freeze_ani_list;
};
