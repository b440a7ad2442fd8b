/*
 * Shows black candies and their glimmer. The control creates each candy's object, registers it by
 * item id and sends hits to its component, which plays the break animation and runs the clear
 * callback after the last one. Two messages can report the same candy, so a set of cleared ids
 * lets only the first through. A repeating delayed call lights a few registered candies at a time,
 * from the first create until gameOver.
 */
#include "battle/elements/candies/BlackCandy.h"

#include <string>
#include <vector>

#include "battle/view/BattleTweens.h"
#include "engine/elements/kinds/ItemBlackCandy.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/tween/Sequence.h"

using namespace MatchThree;

namespace ElementItem {

namespace {

constexpr int32_t kBreakSound = 24;

// Bounds are checked before the lookup, so a candy at the board's edge simply has no neighbour
// there.
std::shared_ptr<ItemBase> neighborBlock(const ItemBase& item, int32_t columnOffset, int32_t rowOffset) {
    const GameDirector* director = GameDirector::getInstanceIfExists();
    const int32_t column = item.Column + columnOffset, row = item.Row + rowOffset;
    if (!director || !director->isValidColumnRow(column, row)) return nullptr;
    return director->getFixedElement(Ele_BlackCandy, column, row);
}

}  // namespace

// Stacks the parts around the given order: with 10, line_up gets 8, line_right 9, the body 10 and
// the glimmer 11.
void BlackCandy::SetSortingOrder(int32_t sortingOrder) {
    ElementParts::SetSortingOrder(ElementParts::Child(gameObject(), "line_up"), sortingOrder - 2);
    ElementParts::SetSortingOrder(ElementParts::Child(gameObject(), "line_right"), sortingOrder - 1);
    ElementParts::SetSortingOrder(ElementParts::Child(gameObject(), "body"), sortingOrder);
    ElementParts::SetSortingOrder(ElementParts::Child(gameObject(), "lighting"), sortingOrder + 1);
}

// Reset comes before the type check, so a reused object drops its old callback and animations even
// when the new item is no black candy.
void BlackCandy::SetupItem(platform::GameObject*, const std::shared_ptr<ItemBase>& item, ClearCallback clear) {
    Reset();
    if (!std::dynamic_pointer_cast<ItemBlackCandy>(item)) return;
    onItemClear = std::move(clear);
    platform::SkeletonPlayer* body = ElementParts::SkeletonAt(gameObject(), "body");
    ElementParts::ClearState(body);
    ElementParts::PlayOnce(body, "level" + std::to_string(item->ItemLevel()));
    SetupLine(*item);
    curItemLevel = item->ItemLevel();
}

// A candy at (3, 4) looks only at (3, 5) and (4, 4); the one at (4, 4) does not look back, so
// their line is not drawn twice.
void BlackCandy::SetupLine(const ItemBase& item) {
    // Each pair of neighbours is joined once: by the lower or the left one.
    if (neighborBlock(item, 0, 1)) ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), "line_up"), "line_up");
    if (neighborBlock(item, 1, 0)) ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), "line_right"), "line_right");
}

// Above level 0 a hit only demotes the candy. At 0 the clear callback travels with the break
// animation, so the owner hears of the clear when that animation is over.
void BlackCandy::OnItemMatch(const std::shared_ptr<ItemBase>& item, int32_t curLevel) {
    ElementParts::PlaySound(kBreakSound);
    curItemLevel = curLevel;
    std::function<void()> passed;
    if (curLevel <= 0) {
        ElementParts::SetActive(ElementParts::Child(gameObject(), "lighting"), false);
        ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), "line_up"), "line_up_out");
        ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), "line_right"), "line_right_out");
        ElementParts::SetActive(ElementParts::Child(gameObject(), "clear_fx"), true);
        if (onItemClear) {
            passed = [this, item, clear = std::move(onItemClear)] { clear(this, item); };
            // A moved-from std::function has no specified content; the explicit null makes a
            // second hit at 0 find no callback.
            onItemClear = nullptr;
        }
    } else if (platform::GameObject* demote = ElementParts::Child(gameObject(), "demote_fx")) {
        demote->SetActive(true);
        if (auto* particles = demote->GetComponentInChildren<platform::ParticleSystem>(true)) {
            // Stopped first so that a hit during a running burst starts it anew.
            particles->Stop();
            particles->Play();
        }
    }
    DemoteLevel(curLevel, std::move(passed));
}

// The name is built from the level left: 1 plays "break2_1" and 0 plays "break1_0", whatever level
// the candy had before.
void BlackCandy::DemoteLevel(int32_t curLevel, std::function<void()> onComplete) {
    ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), "body"), "break" + std::to_string(curLevel + 1) + "_" + std::to_string(curLevel),
                           std::move(onComplete));
}

float BlackCandy::RandomLightPhaseBeginTime() {
    constexpr int32_t count = static_cast<int32_t>(std::size(LightPhaseBeginFrames));
    // The cap covers a random value of exactly 1, which would otherwise index one past the last
    // entry.
    const auto index = std::min(count - 1, static_cast<int32_t>(ElementParts::RandomValue() * static_cast<float>(count)));
    // Frames count at 30 per second, so an entry of 45 would mean 1.5 s.
    return static_cast<float>(LightPhaseBeginFrames[index]) / 30.0f;
}

void BlackCandy::ActiveLighting() {
    if (!CanLighting()) return;
    platform::GameObject* glimmer = ElementParts::Child(gameObject(), "lighting");
    if (!glimmer) return;
    glimmer->SetActive(true);  // a part hidden since it was made wakes its skeleton here
    platform::SkeletonPlayer* skeleton = glimmer->GetComponent<platform::SkeletonPlayer>();
    if (!skeleton || !skeleton->valid()) return;
    const platform::ObjectRef<platform::GameObject> ref(glimmer);
    // The callback holds a reference rather than a pointer, because the part may be destroyed
    // before the animation ends.
    ElementParts::PlayOnce(skeleton, "electric_flow", [ref] { ElementParts::SetActive(ref.Get(), false); });
    // The track entry exists only after PlayOnce. Its start and end are narrowed to a window of
    // kLightWindow from a random phase, so candies lit together need not flash alike.
    if (const platform::TrackEntryPtr entry = skeleton->state().GetCurrent(0)) {
        const float begin = RandomLightPhaseBeginTime();
        entry->SetAnimationStart(begin);
        entry->SetAnimationEnd(begin + kLightWindow);
    }
}

// Drops a waiting callback without running it. The lines and the body stay active; only the
// glimmer and the two effects are hidden.
void BlackCandy::Reset() {
    onItemClear = nullptr;
    curItemLevel = 0;
    for (const char* part : {"line_up", "line_right", "body", "lighting"}) ElementParts::ClearState(ElementParts::SkeletonAt(gameObject(), part));
    for (const char* part : {"lighting", "demote_fx", "clear_fx"}) ElementParts::SetActive(ElementParts::Child(gameObject(), part), false);
}

}  // namespace ElementItem

platform::GameObject* ElementBlackCandyControl::create(const std::shared_ptr<ItemBase>& item) {
    platform::GameObject* object = ElementComponentControl::create(item);
    if (!object) return nullptr;
    // An id seen before gets its entry replaced, so the light loop holds one component per item.
    blackCandies.insert_or_assign(item->ObjUUID(), platform::ObjectRef<ElementItem::BlackCandy>(object->GetComponent<ElementItem::BlackCandy>()));
    // Only the first candy starts the loop; after that it renews itself, and a second call here
    // would run two side by side.
    if (!curIntervalLoopTween) armLightLoop();
    return object;
}

ElementBlackCandyControl::ElementBlackCandyControl() { on<&ElementBlackCandyControl::matched>(Msg_BlackCandyMatch); }

// Candies in this message go straight to level 0, whatever level they had.
void ElementBlackCandyControl::matched(const MsgBlackCandyMatch& match) {
    for (const auto& candy : match.blackCandyMatchList)
        if (candy && !clearBlackCandies.count(candy->ObjUUID())) OnItemMatch(ObjectOf(candy->ObjUUID()), candy, 0);
}

void ElementBlackCandyControl::OnItemMatch(platform::GameObject* object, const std::shared_ptr<ItemBase>& item, int32_t curLevel) {
    if (!item) return;
    if (curLevel <= 0) {
        // A candy is cleared once, whichever message reports it first.
        if (!clearBlackCandies.insert(item->ObjUUID()).second) return;
        // Taken out at once, so the light loop cannot pick a candy that is breaking.
        blackCandies.erase(item->ObjUUID());
    }
    ElementComponentControl::OnItemMatch(object, item, curLevel);
}

// A single delay, not a repeating tween: CheckAllBlackCandyLight arms the next one. The view is
// looked up when the delay ends, so nothing happens if it is gone.
void ElementBlackCandyControl::armLightLoop() {
    curIntervalLoopTween = BattleTweens::Make([](platform::TweenManager& tweens) {
        return tweens.delayedCall(CheckLightInterval, [] {
            if (const auto control = currentInstance()) control->CheckAllBlackCandyLight();
        }, true);
    });
}

// Draws two positions and counts both down along the map. With 5 candies, random values 0.5 and
// 0.1 give positions 2 and 0, so the first and third light up; equal draws light just one.
void ElementBlackCandyControl::CheckAllBlackCandyLight() {
    const auto count = static_cast<int32_t>(blackCandies.size());
    int32_t a = static_cast<int32_t>(ElementParts::RandomValue() * static_cast<float>(count));
    int32_t b = static_cast<int32_t>(ElementParts::RandomValue() * static_cast<float>(count));
    int32_t lit = 0;
    for (const auto& [id, candy] : blackCandies) {
        if (lit >= MaxLightBlackCandyCount) break;
        if (a == 0 || b == 0) {
            if (ElementItem::BlackCandy* lighting = candy.Get()) lighting->ActiveLighting();
            ++lit;
        }
        --a;
        --b;
    }
    // Armed again even when the map is empty, so candies created later still get their turn.
    armLightLoop();
}

// Killing the tween stops the pending check, and the null pointer lets the next create start the
// loop again. With the cleared ids forgotten, an id used again can be cleared again.
void ElementBlackCandyControl::gameOver() {
    blackCandies.clear();
    clearBlackCandies.clear();
    if (curIntervalLoopTween) curIntervalLoopTween->kill();
    curIntervalLoopTween.reset();
}
