/*
 * Brings raised elements up to date on screen once a monster skill hits. Each handler copies the
 * message's shared pointers into the hit step's lambda, which finds the objects by element id.
 * Snow, ice bricks and honey go through RedrawOrCreate, so an element without an object gets a new
 * one; hard stones, lamps and mushrooms without one are skipped. Where a level is drawn, it is
 * read from the element at the hit step, not when the message arrives.
 */
#include "battle/view/skills/SkillUpgradeControls.h"

#include <fmt/format.h>

#include "app/root/Log.h"
#include "battle/elements/ElementControllers.h"
#include "battle/view/BattleManager.h"
#include "battle/view/skills/SkillViewChange.h"
#include "engine/elements/kinds/ItemHardStone.h"
#include "engine/elements/kinds/ItemHoney.h"
#include "engine/elements/kinds/ItemIceBrick.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/elements/kinds/ItemMushroom.h"
#include "engine/elements/kinds/ItemSnowCake.h"
#include "engine/foundation/Pieces.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

namespace {

const SkillCastTiming kSnow{.offset = {-1.6f, -1.2f}, .castWait = 0.62f, .hitWait = 0.7f, .missDelay = 0.65f, .postsUpdate = true};
const SkillCastTiming kIceBrick{.offset = {-2.4f, -0.6f}, .castWait = 0.45f, .hitWait = 0.7f, .missDelay = 0.5f, .postsUpdate = true};
const SkillCastTiming kHoney{.offset = {-1.1f, -0.9f}, .castWait = 0.5f, .hitWait = 0.7f, .missDelay = 0.5f, .postsUpdate = true};
const SkillCastTiming kHardStone{.offset = {-0.6f, -0.3f}, .castWait = 0.4f, .hitWait = 0.7f, .missDelay = 0.4f, .logsPointCount = true};
const SkillCastTiming kLamp{.offset = {-1.85f, -1.05f}, .castWait = 0.75f, .hitWait = 0.7f, .missDelay = 0.75f, .postsUpdate = true};
// Neither flag is set, so a mushroom cast posts no mission update and writes no point count.
const SkillCastTiming kMushroom{.offset = {-0.6f, -0.65f}, .castWait = 0.6f, .hitWait = 0.7f, .missDelay = 0.6f};

// Null when there is no battle or no object is registered for the element; callers must test it.
platform::GameObject* objectOf(const BlockBase& element) {
    const BattleManager* battle = BattleManager::getInstance();
    return battle ? battle->getElementObject(element.ObjUUID()) : nullptr;
}

// A re-draw through the kind's view, or the picture kept (and the complaint written) past the
// highest level that has one.
template <typename Control>
SkillViewChange::Redraw cappedRedraw(void (*complain)()) {
    return [complain](platform::GameObject* object, int32_t level) {
        // Level 5 is still drawn and 6 is not. Honey shares the ice brick's limit, and it guards
        // re-draws only: an element that has to be created does not pass through here.
        if (level > SkillIceBrickControl::kMaxDrawnLevel) {
            complain();
            return;
        }
        Control::getInstance()->viewObject(object, level);
    };
}

}  // namespace

void SkillSnowControl::handleSkillSnow(const MsgSkillSnowUpgrade& msg) {
    // Leaving here keeps Hold from running: it would unregister the deleted pieces even though
    // Start then only shows the miss.
    if (!msg.success) {
        SkillCast::Miss(kSnow);
        return;
    }
    SkillCast::Start(kSnow, true, msg.upgradeSnowList,
                     [snowArray = msg.upgradeSnowList, replaced = SkillViewChange::Hold(SkillViewChange::IdsOf(msg.deletePiecesList))] {
        // Snow has no level cap here; ElementSnowControl gets the level as it is.
        const SkillViewChange::Redraw redraw = [](platform::GameObject* object, int32_t level) {
            ElementSnowControl::getInstance()->viewObject(object, level);
        };
        for (const auto& snow : snowArray) {
            if (!snow) continue;
            // Tested before RedrawOrCreate, which registers an object for new snow; afterwards the
            // log could not tell new from raised.
            if (!objectOf(*snow)) Log::LogInfo(fmt::format("======skill snow add iter.ObjUUID:{0}", snow->ObjUUID()));
            SkillViewChange::RedrawOrCreate(snow, redraw);
        }
        // Removal comes after drawing but in the same step. Held objects have left the id lookup,
        // so the loop above cannot have re-drawn them.
        for (const auto& held : replaced) {
            Log::LogInfo(fmt::format("======skill snow remove iter.ObjUUID:{0}", held.objectID));
            SkillViewChange::Remove(held);
        }
    });
}

void SkillIceBrickControl::handleSkillIceBrick(const MsgSkillIceBrickUpgrade& msg) {
    SkillCast::Start(kIceBrick, msg.success, msg.upgradeIceBrickList, [iceBrickArray = msg.upgradeIceBrickList] {
        // The text names level 6 whatever the level is.
        const auto redraw = cappedRedraw<ElementIceBrickControl>([] { Log::LogError("非法冰砖等级itemlevel：6"); });
        // RedrawOrCreate passes over null entries, so no test is needed here.
        for (const auto& iceBrick : iceBrickArray) SkillViewChange::RedrawOrCreate(iceBrick, redraw);
    });
}

void SkillHoneyControl::handleSkillHoney(const MsgSkillHoneyUpgrade& msg) {
    SkillCast::Start(kHoney, msg.success, msg.upgradeHoneyList, [honeyArray = msg.upgradeHoneyList] {
        const auto redraw = cappedRedraw<ElementHoneyControl>([] { Log::LogWarning("非法蜂蜜等级！！！"); });
        for (const auto& honey : honeyArray) SkillViewChange::RedrawOrCreate(honey, redraw);
    });
}

void SkillHardStoneControl::handleSkillHardStone(const MsgSkillHardStoneUpgrade& msg) {
    SkillCast::Start(kHardStone, msg.success, msg.upgradeHardStoneList, [hardStoneArray = msg.upgradeHardStoneList] {
        for (const auto& hardStone : hardStoneArray) {
            platform::GameObject* object = hardStone ? objectOf(*hardStone) : nullptr;
            // A null entry and a stone without an object end alike: one log line, and the rest
            // still get drawn.
            if (!object) {
                Log::LogInfo("未找到可以升级的硬石头");
                continue;
            }
            ElementHardStoneControl::getInstance()->viewObject(object, hardStone->ItemLevel());
            SkillViewChange::PlaySkillParticle(object, SkillType::manufactory);
        }
    });
}

void SkillLampControl::handleSkillLamp(const MsgSkillLampUpgrade& msg) {
    SkillCast::Start(kLamp, msg.success, msg.upgradeLampList, [lampArray = msg.upgradeLampList] {
        // Lamps change without a skill particle, and missing ones are passed over in silence.
        for (const auto& lamp : lampArray)
            if (platform::GameObject* object = lamp ? objectOf(*lamp) : nullptr)
                ElementLampControl::getInstance()->viewObject(object, lamp->ItemLevel());
    });
}

void SkillMushroomControl::handleSkillMushroom(const MsgSkillMushroomUpgrade& msg) {
    SkillCast::Start(kMushroom, msg.success, msg.upgradeMushroomList, [mushroomArray = msg.upgradeMushroomList] {
        for (const auto& mushroom : mushroomArray) {
            platform::GameObject* object = mushroom ? objectOf(*mushroom) : nullptr;
            if (!object) continue;
            // No level is drawn for a mushroom: the change is the particle and the animator's
            // raised state. Without an animator the particle alone shows.
            SkillViewChange::PlaySkillParticle(object, SkillType::bulb);
            if (auto* animator = object->GetComponentInChildren<platform::Animator>()) animator->Play(kRaisedState);
        }
    });
}
