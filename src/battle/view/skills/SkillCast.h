#pragma once
// The one shape every monster skill's cast takes on screen: the script plays the monster's cast
// animation, a cast effect shows beside the monster portrait, one bullet flies from there to every
// target cell, a hit effect shows on every target cell and the kind's change brings the element
// views up to date; a skill that found no target asks the script to show a miss instead.
//
// The engine does not wait for any of it: it has changed the board already, so each cast keeps its
// own record (points, portrait, start point) and the kind keeps its own copy of the targets.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleManagerBase.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class BlockBase;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

// What differs between the kinds' timelines.
struct SkillCastTiming {
    platform::Vector2 offset;  // of the start point from the portrait
    float castWait;             // until the cast effect
    float hitWait;              // from the bullets' start to the hit step
    float missDelay;            // until the script's miss
    float bulletWait = 0.1f;    // from the cast effect to the bullets
    bool postsUpdate = false;     // an empty mission update as the cast starts
    bool logsPointCount = false;  // the bullet step writes the number of points
};

class SkillCast {
public:
    // The bullets' flight, in seconds.
    static constexpr float kBulletFlight = 0.7f;
    // Bullets go 0.5 s after landing, hit effects 1 s after appearing.
    static constexpr float kBulletLinger = 0.5f;
    static constexpr float kHitEffectLife = 1.0f;

    static constexpr const char* kCastEffect = "fx_monster_play";
    static constexpr const char* kBullet = "fx_monster_play_bullet";
    static constexpr const char* kHitEffect = "fx_monster_play_taget";
    // The script-built node of the monster portrait and the portrait's resting loop.
    static constexpr const char* kPortraitPath = "Top/TopPanel/npc";
    static constexpr const char* kRestingAnimation = "bide";

    // Called at the hit step, after the hit effect of each point.
    using PointStep = std::function<void(platform::Vector3 point)>;

    // Plays the cast over the points; change runs at the hit step, after every hit effect and
    // before the portrait rests.
    static void Play(const SkillCastTiming& timing, std::vector<platform::Vector3> posList, std::function<void()> change,
                     PointStep afterHitEffect = {});
    // The failed skill: the script's miss after the kind's delay.
    static void Miss(const SkillCastTiming& timing);
    // The common form: a miss for a failed skill, else the cast over the targets' cells (and the
    // kind's empty mission update). False for the miss.
    template <typename List>
    static bool Start(const SkillCastTiming& timing, bool success, const List& targets, std::function<void()> change,
                      PointStep afterHitEffect = {}) {
        if (!success) {
            Miss(timing);
            return false;
        }
        std::vector<platform::Vector3> posList;
        for (const auto& target : targets)
            if (target) posList.push_back(PointOf(*target));
        Play(timing, std::move(posList), std::move(change), std::move(afterHitEffect));
        if (timing.postsUpdate) PostEmptyMissionUpdate();
        return true;
    }

    // The end-of-level fast-forward, when no skill is shown.
    static bool Skipping();
    static void PerformMonsterSkillAnimation();
    // An update without records: the script refreshes its mission panel.
    static void PostEmptyMissionUpdate();
    // The cell point of an element, as a world position.
    static platform::Vector3 PointOf(const MatchThree::BlockBase& element);
};

// A monster skill view: a per-battle singleton on the bus that takes its kind's skill message,
// asks the script for the cast animation and hands the message to its handler.
template <typename T, typename Msg, MatchThree::MsgDispatchType Type>
class SkillControl : public BattleController<T> {
public:
    void receiveMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) override {
        if (type != Type || SkillCast::Skipping()) return;
        const auto* skill = dynamic_cast<const Msg*>(msg.get());
        if (!skill) return;
        SkillCast::PerformMonsterSkillAnimation();
        handleMessage(*skill);
    }

protected:
    virtual void handleMessage(const Msg& msg) = 0;
};
