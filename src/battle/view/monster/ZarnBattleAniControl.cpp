/*
 * Runs the mascot's animations on track 0 of its own skeletal graphic. Update counts the time
 * since the last idle gesture or reset and plays the next one once interval_time has passed,
 * unless a requested gesture or the nervous state holds it back. new_plan must be read before
 * Awake, which picks the first interval from it; it also decides whether script requests for
 * gestures are honoured.
 */
#include "battle/view/monster/ZarnBattleAniControl.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {

constexpr float kNewPlanInterval = 5.0f;

}  // namespace

void ZarnBattleAniControl::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    if (const auto it = fields.find("new_plan"); it != fields.end() && it->is_boolean()) new_plan = it->get<bool>();
}

float ZarnBattleAniControl::drawOldInterval() { return static_cast<float>(engine().random().Range(7, 12)); }

platform::SkeletonGraphic* ZarnBattleAniControl::skeleton() const {
    platform::SkeletonGraphic* own = graphic.Get();
    return own && own->valid() ? own : nullptr;
}

void ZarnBattleAniControl::Awake() {
    graphic = platform::ObjectRef<platform::SkeletonGraphic>(GetComponent<platform::SkeletonGraphic>());
    interval_time = new_plan ? kNewPlanInterval : drawOldInterval();
}

void ZarnBattleAniControl::Start() {
    if (platform::SkeletonGraphic* mascot = skeleton()) mascot->state().AddAnimation(0, "breath1", true, 0.0f);
}

void ZarnBattleAniControl::Update() {
    wait_time += time().deltaTime();
    // The clock keeps counting while a gesture or the nervous state blocks it, so the idle gesture
    // may be due on the first free frame. With an interval of 5, a wait of exactly 5 does not
    // trigger yet.
    if (wait_time <= interval_time || is_playing || loop_nervers) return;
    if (platform::SkeletonGraphic* mascot = skeleton()) {
        mascot->state().SetAnimation(0, new_plan ? "dahaqian" : "breath2", false);
        mascot->state().AddAnimation(0, "breath1", true, 0.0f);
    }
    if (!new_plan) interval_time = drawOldInterval();
    wait_time = 0.0f;
}

void ZarnBattleAniControl::SetNerversStatus(bool status) {
    // The flag holds back idle gestures under either plan; clearing it starts no animation by
    // itself.
    loop_nervers = status;
    if (status && new_plan)
        if (platform::SkeletonGraphic* mascot = skeleton()) mascot->state().SetAnimation(0, "nervers", true);
}

void ZarnBattleAniControl::SetTimeZero() {
    if (new_plan) wait_time = 0.0f;
}

void ZarnBattleAniControl::PlayAniByName(const std::string& name) {
    // A request made while another gesture plays is dropped, not queued.
    if (!new_plan || is_playing) return;
    platform::SkeletonGraphic* mascot = skeleton();
    if (!mascot) return;
    is_playing = true;
    mascot->state().SetAnimation(0, name, false);
    // One listener per gesture, gone with it: a mascot asked for many gestures keeps none of theirs.
    const platform::ObjectRef<ZarnBattleAniControl> self(this);
    if (gestureListener) mascot->state().Complete.Remove(*gestureListener);
    // Complete also reports the other animations of this skeleton, so the listener waits for the
    // entry with its own name.
    gestureListener = mascot->state().Complete.Add(this, [self, name](platform::TrackEntry& entry) {
        ZarnBattleAniControl* mascotControl = self.Get();
        if (!mascotControl || entry.animationName() != name) return;
        mascotControl->is_playing = false;
        platform::SkeletonGraphic* skeleton = mascotControl->skeleton();
        if (!skeleton) return;
        // The stored id is emptied before the listener removes itself, so the next gesture does
        // not try to remove it again.
        if (mascotControl->gestureListener) skeleton->state().Complete.Remove(*std::exchange(mascotControl->gestureListener, std::nullopt));
        skeleton->state().SetAnimation(0, mascotControl->loop_nervers ? "nervers" : "breath1", true);
    });
}
