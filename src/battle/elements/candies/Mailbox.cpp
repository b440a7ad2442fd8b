/*
 * Turns hits on a mailbox into letters that fly to the mission icon. A hit only starts or queues
 * the letter animation; the animation's own event then plays the sound and spawns a separate
 * pooled effect, which waits, flies and reports one letter on landing. The skeleton listener made
 * in SetupItem links the two halves, and Reset has to remove it before the box is used again. The
 * control passes the engine's close message on to the boxes it lists.
 */
#include "battle/elements/candies/Mailbox.h"

#include "battle/view/flight/CurveAnimation.h"
#include "engine/elements/kinds/ItemMailBox.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonAnimation.h"

using namespace MatchThree;

namespace ElementItem {

namespace {

constexpr int32_t kLetterSound = 399;

}  // namespace

void Mailbox::SetSortingOrder(int32_t sortingOrder) { ElementParts::SetSortingOrder(ElementParts::Child(gameObject(), "body"), sortingOrder); }

void Mailbox::SetupItem(platform::GameObject*, const std::shared_ptr<ItemBase>& item, ClearCallback clear) {
    // The object may come from the pool with its old listener still attached; without this, one
    // event would send two letters. An item of another type leaves the box reset, with no callback
    // or listener.
    Reset();
    if (!std::dynamic_pointer_cast<ItemMailBox>(item)) return;
    onItemClear = std::move(clear);
    platform::SkeletonPlayer* body = ElementParts::SkeletonAt(gameObject(), "body");
    ElementParts::PlayOnce(body, "open_breath");
    if (body && body->valid())
        letterListener = body->state().Event.Add(this, [this](platform::TrackEntry& entry, const platform::TimedEvent& event) {
            OnCollectLetterEvent(entry, event);
        });
}

void Mailbox::OnItemMatch(const std::shared_ptr<ItemBase>&, int32_t) { GetLetter(); }

void Mailbox::GetLetter() {
    platform::SkeletonPlayer* body = ElementParts::SkeletonAt(gameObject(), "body");
    if (!body || !body->valid()) return;
    const platform::TrackEntryPtr current = body->state().GetCurrent(0);
    // An unfinished animation, the opening one included, is not cut off: the letter queues behind
    // it. Two hits during one running letter therefore give three letters in a row, while a hit on
    // a finished or empty track plays at once.
    const bool append = current && !current->IsComplete();
    ElementParts::PlayOnce(body, SpawnLetterAnimation, nullptr, nullptr, append);
}

void Mailbox::OnCollectLetterEvent(platform::TrackEntry& entry, const platform::TimedEvent& event) {
    // Both checks are needed, as the listener hears the events of whatever animation the body
    // plays.
    if (event.name != "start" || entry.animationName() != SpawnLetterAnimation) return;
    ElementParts::PlaySound(kLetterSound);
    PerformMissionCollect();
}

// The flight holds references to the effect and its letter but not to the mailbox, so a letter
// already under way still arrives if the box is reset.
void Mailbox::PerformMissionCollect() {
    if (!ElementParts::HasMission(Mission_Mail)) return;
    BattlePoolManager& pool = BattlePoolManager::getInstance();
    platform::GameObject* effect = pool.spwanFrame(static_cast<int32_t>(FrameType::MailboxCollect));
    if (!effect) return;
    if (BattleManager* battle = BattleManager::getInstance(); battle && battle->EffRootObject) effect->SetParent(battle->EffRootObject.Get(), false);
    const platform::GameObject* slot = ElementParts::Child(gameObject(), "letter_out");
    // Set after parenting, because SetParent with false keeps the local pose and would shift a
    // world position set earlier.
    effect->transform().SetPosition(slot ? slot->transform().position() : transform().position());
    platform::GameObject* letter = ElementParts::Child(effect, "letter_collect");
    // Clears an offset the pooled effect may have kept from an earlier use.
    if (letter) letter->transform().SetLocalPosition({});
    const SpawnedRef spawn(effect);
    const platform::ObjectRef<platform::GameObject> letterRef(letter);
    ElementParts::After(kLetterLeadTime, false, [spawn, letterRef] {
        platform::GameObject* flying = spawn.Get();
        if (!flying) return;
        // Checked at take-off, not at spawning; the effect is then given back without a flight or
        // a report.
        if (ElementParts::IsNightmare()) {
            spawn.Release();
            return;
        }
        // The letter, not the effect's origin, lands on the icon once the flight has shrunk it.
        const platform::GameObject* moved = letterRef.Get();
        const platform::Vector3 offset = moved ? moved->transform().localPosition() : platform::Vector3{};
        // The offset shrinks along with the effect, so it is scaled before being subtracted. With
        // a letter 2 units to the right and a scale of 0.5, the effect would aim 1 unit left of
        // the icon.
        const platform::Vector3 target = ElementParts::MissionTarget(Mission_Mail) - offset * CurveAnimation::MissionTargetScale;
        ElementParts::OnceReport report(Mission_Mail, 1);
        CurveAnimation::CollectMissionTarget(flying, flying->transform().position(), target, [spawn, report]() mutable {
            report();
            spawn.Release();
        }, kFlightDelay);
    });
}

void Mailbox::CloseMailBox() { ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), "body"), "close"); }

void Mailbox::Reset() {
    platform::SkeletonPlayer* body = ElementParts::SkeletonAt(gameObject(), "body");
    // The listener captures this box and is removed by its id; 0 means that none is attached.
    if (body && body->valid() && letterListener) body->state().Event.Remove(letterListener);
    letterListener = 0;
    onItemClear = nullptr;
    ElementParts::ClearState(body);
}

}  // namespace ElementItem

ElementMailboxControl::ElementMailboxControl() { on<&ElementMailboxControl::closed>(Msg_MailBoxClose); }

void ElementMailboxControl::closed(const MsgMailBoxClose& close) {
    // Empty list entries and boxes without an object on the board are skipped.
    for (const auto& box : close.mailBoxList)
        if (platform::GameObject* object = box ? ObjectOf(box->ObjUUID()) : nullptr)
            if (auto* mailbox = object->GetComponent<ElementItem::Mailbox>()) mailbox->CloseMailBox();
}
