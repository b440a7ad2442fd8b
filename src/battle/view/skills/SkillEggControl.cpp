/*
 * Covers eggs with freeze overlays and closes them at a thaw. A freeze message takes the common
 * SkillControl path and adds one overlay per target point at the hit step; a restore message is
 * handled apart, without a cast. Both share egg_freeze_ani_list, which does not record which egg
 * an overlay covers, so a thaw closes all of them or none.
 */
#include "battle/view/skills/SkillEggControl.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/root/Log.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/MeshRenderer.h"

using namespace MatchThree;

namespace {

const SkillCastTiming kEgg{.offset = {-0.8f, -1.6f}, .castWait = 0.6f, .hitWait = 0.7f, .missDelay = 0.6f, .logsPointCount = true};

void setOrder(platform::GameObject& overlay, BattleOrderInLayer order) {
    if (auto* renderer = overlay.GetComponent<platform::MeshRenderer>()) renderer->SetSortingOrder(static_cast<int32_t>(order));
}

platform::SkeletonPlayer* skeletonOf(platform::GameObject& overlay) { return overlay.GetComponent<platform::SkeletonPlayer>(); }

}  // namespace

void SkillEggControl::receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) {
    if (type != Msg_RestoreFreezeEgg) {
        SkillControl::receiveMsg(type, msg);
        return;
    }
    // This path does not reach the base class, so the fast-forward check is repeated here.
    if (SkillCast::Skipping()) return;
    if (const auto* restore = dynamic_cast<const MsgRestoreFreezeEgg*>(msg.get())) handleSkillEgg(*restore);
}

void SkillEggControl::handleSkillEgg(const MsgSkillFreezeEgg& msg) {
    // The hit step comes 0.6 + 0.1 + 0.7 = 1.4 s later; a weak pointer lets the control go in the
    // meantime, and the step then adds nothing.
    const std::weak_ptr<SkillEggControl> self = currentInstance();
    SkillCast::Start(kEgg, msg.success, msg.freezeEggList, {}, [self](platform::Vector3 point) {
        if (const auto control = self.lock()) control->addOverlay(point);
    });
}

void SkillEggControl::addOverlay(platform::Vector3 point) {
    platform::GameObject* overlay = BattleUtils::InstantiateTemplate(kFreezeOverlay);
    if (!overlay) return;
    overlay->transform().SetPosition(point);
    setOrder(*overlay, BattleOrderInLayer::Egg_Freeze);
    if (auto* skeleton = skeletonOf(*overlay); skeleton && skeleton->valid()) skeleton->SetToSetupPose();
    egg_freeze_ani_list.emplace_back(overlay);
}

void SkillEggControl::handleSkillEgg(const MsgRestoreFreezeEgg& msg) {
    const auto& eggs = msg.restoreEggList;
    Log::LogInfo(fmt::format("======recieve MsgRestoreFreezeEgg msg.{0}", eggs.empty() || !eggs.front() ? 0 : eggs.front()->FreezeRound));
    // One egg with rounds left keeps every overlay: rounds 0 and 2 return here, 0 and 0 go on. An
    // empty list also goes on and closes them all.
    if (std::any_of(eggs.begin(), eggs.end(), [](const auto& egg) { return egg && egg->FreezeRound > 0; })) return;
    for (const auto& ref : egg_freeze_ani_list) {
        platform::GameObject* overlay = ref.Get();
        if (!overlay) continue;
        setOrder(*overlay, BattleOrderInLayer::Effect_Egg);
        platform::SkeletonPlayer* skeleton = skeletonOf(*overlay);
        if (skeleton && skeleton->valid()) skeleton->SetToSetupPose();
        const platform::Vector3 at = overlay->transform().position();
        ParticleManager::getInstance()->PlayParticles(at.x, at.y, at.z, static_cast<int32_t>(ParticalType::egg_d_over));
        // The callback holds the reference and not the raw pointer, since the overlay may be
        // destroyed before the animation ends.
        BattleUtils::PlaySkeletonAnimation(skeleton, kCloseAnimation, false, false, {}, [ref](platform::TrackEntry*) {
            platform::Object::Destroy(ref.Get());
        });
    }
    // The closing overlays are now left to their callbacks, so a later thaw does not start closing
    // them again.
    egg_freeze_ani_list.clear();
}

void SkillEggControl::gameOver() {
    for (const auto& ref : egg_freeze_ani_list) platform::Object::Destroy(ref.Get());
    egg_freeze_ani_list.clear();
}
