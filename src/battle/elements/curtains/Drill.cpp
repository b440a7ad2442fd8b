/*
 * Takes a drill view from set-up to its flight off the board. SetupItem resets the object, then
 * copies colour, count and direction from the engine item and lays out the body; OnItemMatch
 * counts down, and reaching zero starts the tween sequence in strike. That sequence calls the
 * engine when the flight begins and the stored clear callback when it ends. Child nodes are found
 * once in Awake and may be missing, so their uses are guarded.
 */
#include "battle/elements/curtains/Drill.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/root/Log.h"
#include "battle/elements/ElementViewControl.h"
#include "battle/elements/curtains/CollectorFlight.h"
#include "battle/elements/curtains/Curtain.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemDrill.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

namespace {

constexpr int32_t kSoundMove = 421;
constexpr int32_t kSoundCollect = 422;

// Initialising this constant is what registers the component, so it happens during static
// initialisation; the bool only gives the lambda something to fill.
const bool kRegistered = [] {
    platform::ComponentRegistry::Instance().Register<ElementItem::Drill>("Drill");
    return true;
}();

void SetActive(const platform::ObjectRef<platform::GameObject>& part, bool active) {
    if (platform::GameObject* object = part.Get()) object->SetActive(active);
}

// Null stands for a missing node as well as for a node without the component, so callers need one
// check.
template <typename T>
T* ComponentOf(const platform::ObjectRef<platform::GameObject>& part) {
    platform::GameObject* object = part.Get();
    return object ? object->GetComponent<T>() : nullptr;
}

// Where the skeleton sits and how it turns for each direction, and the shift of the child node.
struct DirectionLayout {
    CoordinateInt step;
    platform::Vector3 skeletonAt;
    platform::Vector2 childShift;
    float rotation;
};

// In each row childShift is the negative of skeletonAt in x and y, so a change to one needs the
// same change in the other. Top is the unrotated pose.
const DirectionLayout kLayouts[] = {
    {MatchDefine::CoorDirection_Top, {-1.0f, 1.0f, 0.0f}, {1.0f, -1.0f}, 0.0f},
    {MatchDefine::CoorDirection_Bottom, {1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f}, 180.0f},
    {MatchDefine::CoorDirection_Left, {-1.0f, 1.0f, 0.0f}, {1.0f, -1.0f}, 90.0f},
    {MatchDefine::CoorDirection_Right, {1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f}, -90.0f},
};

}  // namespace

namespace ElementItem {

// A key that is absent or not a string is left out of paths, and Awake then gives that part an
// empty reference. The paths have to be read before Awake runs.
void Drill::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    for (const char* key : {"rootChild", "drill", "scoreSort", "scoreText", "fxSort", "moveFx", "scoreFx"})
        if (const auto it = fields.find(key); it != fields.end() && it->is_string()) paths[key] = it->get<std::string>();
}

void Drill::Awake() {
    const auto find = [this](const char* key) {
        const auto path = paths.find(key);
        return platform::ObjectRef<platform::GameObject>(path == paths.end() ? nullptr : gameObject()->FindChild(path->second));
    };
    rootChild = find("rootChild");
    drillSkeleton = find("drill");
    drillScoreSort = find("scoreSort");
    drillScoreText = find("scoreText");
    drillFxSort = find("fxSort");
    drillMoveFx = find("moveFx");
    scoreFx = find("scoreFx");
}

platform::SkeletonPlayer* Drill::skeleton() const { return ComponentOf<platform::SkeletonPlayer>(drillSkeleton); }

std::string Drill::SkinFor(PiecesType colour) {
    if (colour == PiecesType_C) return "white";  // the one colour whose skin differs from the curtain's
    return Curtain::SkinFor(colour);
}

// The text is kept one above the body and the effects one below: kStrikeOrder, 10, gives 11, 10
// and 9.
void Drill::SetSortingOrder(int32_t order) {
    if (auto* renderer = ComponentOf<platform::MeshRenderer>(drillSkeleton)) renderer->SetSortingOrder(order);
    if (auto* group = ComponentOf<platform::SortingGroup>(drillScoreSort)) group->SetSortingOrder(order + 1);
    if (auto* group = ComponentOf<platform::SortingGroup>(drillFxSort)) group->SetSortingOrder(order - 1);
}

// Drops the clear callback without calling it. The child must go back to zero here because set-up
// adds its offsets to the current position, and they would pile up on a reused object.
void Drill::Reset() {
    onItemClear = nullptr;
    direction = {};
    collectPiecesType = PiecesType_None;
    leftCollectTargetAmount = 0;
    if (platform::GameObject* child = rootChild.Get()) {
        child->transform().SetLocalPosition({});
        child->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (platform::GameObject* body = drillSkeleton.Get()) {
        body->transform().SetLocalPosition({});
        body->transform().SetLocalRotation(0.0f);
    }
    SetActive(drillScoreText, true);
    SetActive(drillMoveFx, false);
    SetActive(scoreFx, false);
    // With the tracks cleared, the first piece after a reset finds no current animation and can
    // play its own.
    if (platform::SkeletonPlayer* body = skeleton(); body && body->valid()) body->state().ClearTracks();
}

// An item that is not a drill leaves the view reset, with no callback and a count of zero, so
// OnItemMatch ignores pieces. The colour is stored before SetDrillBody, which picks the skin from
// it.
void Drill::SetupItem(platform::GameObject*, const std::shared_ptr<ItemBase>& item, ClearCallback clear) {
    Reset();
    const auto* drill = dynamic_cast<const ItemDrill*>(item.get());
    if (!drill) return;
    collectPiecesType = drill->CollectType;
    leftCollectTargetAmount = drill->CollectCount;
    if (auto* text = ComponentOf<platform::TextRenderer>(drillScoreText))
        text->SetCharacterSize(ScoreCharacterSize(drill->CollectCount));
    SetDrillBody(drill->CollectCount);
    SetDirectionAndTextPosition(drill->Direction);
    // Needs the direction set just above. It adds half a step along the travel axis: for Right,
    // with a step of column 1 and row 0, the shift (-1, 1) becomes (-0.5, 1).
    if (platform::GameObject* child = rootChild.Get()) {
        const platform::Vector3 at = child->transform().localPosition();
        child->transform().SetLocalPosition({at.x + direction.x * 0.5f, at.y + direction.y * 0.5f, at.z});
    }
    onItemClear = std::move(clear);
}

void Drill::SetDrillBody(int32_t count) {
    if (platform::SkeletonPlayer* body = skeleton(); body && body->valid()) {
        body->SetSkin(SkinFor(collectPiecesType));
        // A step of zero time applies the new skin to the pose without moving the animation on.
        body->Update(0.0f);
    }
    if (auto* text = ComponentOf<platform::TextRenderer>(drillScoreText)) text->SetText(std::to_string(count));
}

// A direction that matches no row changes nothing: the parts stay where Reset put them and
// direction stays zero, so a strike would not travel.
void Drill::SetDirectionAndTextPosition(CoordinateInt itemDirection) {
    for (const DirectionLayout& layout : kLayouts) {
        if (layout.step.column != itemDirection.column || layout.step.row != itemDirection.row) continue;
        if (platform::GameObject* body = drillSkeleton.Get()) {
            body->transform().SetLocalPosition(layout.skeletonAt);
            body->transform().SetLocalRotation(layout.rotation);
        }
        if (platform::GameObject* child = rootChild.Get()) {
            const platform::Vector3 at = child->transform().localPosition();
            child->transform().SetLocalPosition({at.x + layout.childShift.x, at.y + layout.childShift.y, at.z});
        }
        direction = {static_cast<float>(layout.step.column), static_cast<float>(layout.step.row)};
        return;
    }
}

// With 2 left, the next piece shows 1 and plays the score reaction; the one after shows 0 and goes
// straight to the strike without that reaction.
void Drill::OnItemMatch(const std::shared_ptr<ItemBase>&, int32_t) {
    if (leftCollectTargetAmount <= 0) return;  // already striking: a late piece changes nothing
    --leftCollectTargetAmount;
    if (auto* text = ComponentOf<platform::TextRenderer>(drillScoreText)) text->SetText(std::to_string(leftCollectTargetAmount));
    if (leftCollectTargetAmount == 0) {
        strike();
        return;
    }
    if (platform::SkeletonPlayer* body = skeleton(); body && body->valid()) {
        const platform::TrackEntryPtr current = body->state().GetCurrent(0);
        // Pieces that land in quick succession let the running animation finish, and the sound is
        // skipped along with it.
        if (!current || current->IsComplete()) {
            body->state().SetAnimation(0, "score", false);
            BattleSounds::Play(kSoundCollect);
        }
    }
    // Switching off first makes the effect start again even if it is still active from the
    // previous piece.
    SetActive(scoreFx, false);
    SetActive(scoreFx, true);
}

void Drill::strike() {
    BattleSounds::Play(kSoundMove);
    platform::GameObject* object = gameObject();
    platform::GameObject* child = rootChild.Get();
    const SpawnedRef self(object);
    const platform::ObjectRef<Drill> component(this);
    // The callbacks run later, when the object may be gone or reused, so they go through these
    // references instead of capturing this.
    const auto live = [self, component]() -> Drill* { return self.Get() ? component.Get() : nullptr; };
    const bool horizontal = direction.x != 0.0f;
    const platform::Vector3 from = object->transform().position();
    const platform::Vector3 to{from.x + direction.x * kFlightLength, from.y + direction.y * kFlightLength, from.z};
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto sequence = tweens.sequence();
        if (child) {
            // The squeeze is to 0.9 along the travel axis only, x for a horizontal drill and y
            // otherwise.
            auto squeeze = platform::scaleTo(tweens, child->transform(), horizontal ? platform::Vector3{0.9f, 1.0f, 1.0f} : platform::Vector3{1.0f, 0.9f, 1.0f},
                                             kSqueezeTime);
            squeeze->setEase(platform::Ease::Linear);
            auto release = platform::scaleTo(tweens, child->transform(), {1.0f, 1.0f, 1.0f}, kReleaseTime);
            release->setEase(platform::Ease::Linear);
            sequence->append(squeeze).append(release);
        } else {
            // Without a child to scale, a plain wait of 0.3 + 0.1 = 0.4 seconds keeps the engine
            // call at the same moment.
            sequence->appendInterval(kStrikeTime);
        }
        sequence->appendCallback([live] {
            Drill* drill = live();
            if (!drill) return;
            if (platform::SkeletonPlayer* body = drill->skeleton(); body && body->valid()) body->state().SetAnimation(0, "move", false);
            SetActive(drill->drillMoveFx, true);
            ElementDrillControl::CallEngine(drill->drillUUID);
            drill->SetSortingOrder(kStrikeOrder);
        });
        // Moves the whole object 18 * 1.16 = 20.88 units from where it stood when the strike
        // began, ending 0.4 + 1.152 = 1.552 seconds after the start.
        auto fly = platform::moveTo(tweens, object->transform(), to, kFlightTime);
        fly->setEase(platform::Ease::Linear);
        sequence->append(fly);
        sequence->appendCallback([live] {
            Drill* drill = live();
            if (!drill || !drill->onItemClear) return;
            // The callback is moved to a local and the member emptied before the call, so it runs
            // at most once, and a Reset or new set-up inside it cannot destroy the function being
            // executed.
            const ClearCallback clear = std::move(drill->onItemClear);
            drill->onItemClear = nullptr;
            clear(drill, nullptr);
        });
        // Ties the sequence to the object's life, since the tweens hold its transform directly.
        sequence->setTarget(object, platform::aliveWhile(*object));
        return sequence;
    });
}

}  // namespace ElementItem

// ---- controller ---------------------------------------------------------------------------------

void ElementDrillControl::CallDirector(uint64_t drillId) { GameDirector::getInstance()->drillStartStrike(drillId); }

platform::GameObject* ElementDrillControl::create(const std::shared_ptr<ItemBase>& item) {
    const auto* drill = dynamic_cast<const ItemDrill*>(item.get());
    // The cast also yields null for a null item, so this check must come before the item is used
    // below.
    if (!drill || !drill->isReality()) return nullptr;
    return createComponent(item, item->ObjUUID(), static_cast<int32_t>(SkeletonType::Drill), static_cast<int32_t>(BattleOrderInLayer::Drill));
}
