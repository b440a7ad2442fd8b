// The props' animations: the slingshot of the hammer, the rockets of random eliminate, the cross
// blast of the across prop and the big bomb. Each calls the engine when it hits and unlocks touch
// when it is over.

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/GameScene.h"
#include "battle/view/effects/ChessBoardShake.h"
#include "battle/view/match/PiecesMatchControl.h"
#include "battle/view/effects/FrameAniManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "battle/view/props/PropUseControl.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/Camera.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;
using platform::GameObject;
using GameObjectRef = platform::ObjectRef<GameObject>;

namespace {

// The board's point for the cell with z set to 0; callers that need another depth put in their
// own. Without a director the point is a default MatchVec2.
platform::Vector3 CellCentre(int32_t column, int32_t row) {
    const GameDirector* director = GameDirector::getInstanceIfExists();
    const MatchVec2 point = director ? director->pointForColumnRow(column, row) : MatchVec2();
    return {point.x, point.y, 0.0f};
}

void PlaySound(int32_t id) {
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(id, 0.0f, -1.0f, false);
}

void FlyTip(platform::Vector3 at) { FrameAniManager::getInstance()->Play(at.x, at.y, at.z, static_cast<int32_t>(FrameType::fly_tip)); }

// A one-off copy of the template, placed at the world position (under the parent when given).
GameObject* CopyAt(const std::string& name, platform::Vector3 position, GameObject* parent = nullptr) {
    // Null when the template gives no copy, so callers test the result or hold it in a reference
    // that may be empty.
    GameObject* object = BattleUtils::InstantiateTemplate(name);
    if (!object) return nullptr;
    if (parent) object->SetParent(parent, false);
    // Set after the parent, so that attaching the object cannot alter the world position asked
    // for.
    object->transform().SetPosition(position);
    return object;
}

// The copy of a template's child, as a scene object of its own.
GameObject* CopyChild(const std::string& templateName, const std::string& child) {
    GameObject* whole = BattleUtils::InstantiateTemplate(templateName);
    if (!whole) return nullptr;
    GameObject* part = whole->FindChild(child);
    // The child must leave its parent before the rest of the copy is destroyed below, or it would
    // go with it. A missing child is logged, the copy is still destroyed and the caller gets null.
    if (part) part->SetParent(nullptr, true);
    else Log::LogError("[battle] " + templateName + " has no child " + child);
    platform::Object::Destroy(whole);
    return part;
}

void DestroyLater(GameObject* object, float seconds) {
    if (!object) return;
    // A reference instead of the raw pointer, because the object may be destroyed by something
    // else before the delay ends.
    const GameObjectRef ref(object);
    BattleManager::DelayedCall(seconds, [ref] { platform::Object::Destroy(ref.Get()); }, nullptr);
}

// May give null, so each caller tests the sequence before adding steps to it.
std::shared_ptr<platform::Sequence> NewSequence() {
    return BattleTweens::Make([](platform::TweenManager& tweens) { return tweens.sequence(); });
}

// Mirrors the object's x to the other side of the board when the target lies left of the centre.
void MirrorFor(GameObject* object, platform::Vector3 target) {
    // With the object at local x 3, a target at x -2 moves it to -3, while a target at x 0 or more
    // leaves it at 3. The sign is flipped, not set, so a second call for the same target would
    // move it back.
    if (!object || target.x >= 0.0f) return;
    platform::Vector3 local = object->transform().localPosition();
    local.x = -local.x;
    object->transform().SetLocalPosition(local);
}

ChessBoardShake* BoardShake() {
    GameObject* scene = GameObject::Find("GameScene");
    return scene ? scene->GetComponent<ChessBoardShake>() : nullptr;
}

// The tip over the cell, then 0.3 s later the prop's own animation at the cell centre.
void TipThen(int32_t column, int32_t row, std::function<void(PropUseControl&, platform::Vector3)> next) {
    const platform::Vector3 centre = CellCentre(column, row);
    FlyTip(centre);
    // The shared pointer is taken now and held by the delayed call, so the prop control stays
    // alive through the 0.3 s. If there was none at this moment, only the tip is shown and next
    // does not run.
    const std::shared_ptr<PropUseControl> self = PropUseControl::currentInstance();
    BattleManager::DelayedCall(0.3f, [self, centre, next = std::move(next)] {
        if (self) next(*self, centre);
    }, nullptr);
}

}  // namespace

// ---- hammer ------------------------------------------------------------------------------------

void PropUseControl::playHammerAni(int32_t column, int32_t row) {
    // Counted from this call: the tip at once, the slingshot at 0.3 s, the shot 2.0 s later, the
    // hit after another 0.2 s, so the engine is called at about 2.5 s. Touch is unlocked 1.5 s
    // after the hit, at about 4.0 s, by playHammerAttackAni.
    TipThen(column, row, [column, row](PropUseControl& props, platform::Vector3 target) {
        // The sequence callbacks run long after this function has returned, so they hold a shared
        // pointer and not the props reference.
        const std::shared_ptr<PropUseControl> self = props.currentInstance();
        GameObject* slingshot = CopyChild("slingshot_prop", "Slingshot");
        MirrorFor(slingshot, target);
        // Read after mirroring, because the aim below depends on the side the slingshot really
        // stands on.
        const platform::Vector3 start = slingshot ? slingshot->transform().localPosition() : platform::Vector3{};
        if (slingshot) {
            // Aim the sling's own child at the cell: the angle from straight up, turned about Y.
            const float dx = target.x - start.x, dy = target.y - start.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            // With dx 3 and dy 4 the length is 5 and acos(0.8) is 36.87 degrees; dx -3 gives
            // -36.87, since acos alone cannot tell left from right. The length test avoids a
            // division by zero when the target is at the start, and the clamp keeps a rounding
            // error from taking acos out of its range.
            const float angle = length < 1e-15f ? 0.0f : std::acos(std::clamp(dy / length, -1.0f, 1.0f)) * 57.29578f;
            if (GameObject* sling = slingshot->FindChild("Slingshot")) sling->transform().SetLocalEulerAngles({0.0f, dx < 0.0f ? -angle : angle, 0.0f});
        }
        PlaySound(120);
        const GameObjectRef slingshotRef(slingshot);
        if (auto sequence = NewSequence()) {
            sequence->appendInterval(1.1f).appendInterval(0.9f);
            sequence->appendCallback([self, target, start, column, row] { self->playHammerAttackAni(target, start, column, row); });
            sequence->appendInterval(1.5f);
            // The slingshot stays for 1.5 s after the shot. The reference may be empty here, when
            // the template had no such child.
            sequence->appendCallback([slingshotRef] { platform::Object::Destroy(slingshotRef.Get()); });
        }
    });
}

// Flies the stone to the cell, strikes, then unlocks touch. The second position is not used; the
// stone starts where its template puts it, mirrored if needed.
void PropUseControl::playHammerAttackAni(platform::Vector3 target, platform::Vector3, int32_t column, int32_t row) {
    GameObject* stone = CopyChild("slingshot_prop", "Slingshot_stone");
    MirrorFor(stone, target);
    const GameObjectRef stoneRef(stone);
    auto sequence = NewSequence();
    if (!sequence) return;
    if (stone)
        BattleTweens::Make([&](platform::TweenManager& tweens) {
            // Only x and y come from the target. The stone keeps its own depth, so it stays in the
            // same layer during the flight.
            const platform::Vector3 end{target.x, target.y, stone->transform().localPosition().z};
            sequence->append(platform::moveTo(tweens, stone->transform(), end, 0.2f, platform::Space::Local));
            return 0;
        });
    else
        sequence->appendInterval(0.2f);
    // Without a stone the sequence waits the same 0.2 s, so the hit comes at the same time either
    // way.
    const std::shared_ptr<PropUseControl> self = currentInstance();
    sequence->appendCallback([self, stoneRef, target, column, row] {
        if (self) self->playHammerEffect(stoneRef.Get(), target, column, row);
    });
    sequence->appendInterval(1.5f);
    sequence->appendCallback([self] {
        if (self) self->unlockTouch();
    });
}

void PropUseControl::playHammerEffect(GameObject* stone, platform::Vector3 target, int32_t column, int32_t row) {
    // The strike comes before the effect is copied, so the hammer still works on the board when
    // the effect template is missing and the function returns early.
    strikeWithProp(PropId_Hammer, column, row, [column, row](GameDirector& director) { director.useHammerItem(column, row); });
    GameObject* effect = CopyChild("slingshot_prop", "Slingshot_effect");
    platform::Object::Destroy(stone);
    if (!effect) return;
    // Cell x and y, with the template's own depth lowered by 1.5: a child at z 0 ends at -1.5.
    const float z = effect->transform().localPosition().z - 1.5f;
    effect->transform().SetLocalPosition({target.x, target.y, z});
    DestroyLater(effect, 4.0f);
}

// ---- random eliminate ---------------------------------------------------------------------------

void PropUseControl::playElimateAni(const std::optional<std::vector<CoordinateInt>>& list) {
    if (!list) {
        Log::LogError("play elimate list null");
        return;
    }
    // Without a target nothing falls, so nothing is shown, locked or charged.
    if (list->empty()) return;
    lockTouch();
    // One overlay serves all the rockets. Each of them asks to destroy it at its end, and the
    // reference is empty for those that come after the first.
    const GameObjectRef overlay(BattleUtils::InstantiateTemplate("elimate"));
    PlaySound(88);
    const std::vector<CoordinateInt> cells = *list;  // the engine empties its own list on its next matching frame
    for (const CoordinateInt& cell : cells) FlyTip(CellCentre(cell.column, cell.row));
    const std::shared_ptr<PropUseControl> self = currentInstance();
    // The cells are captured by value, so the rockets fall on the cells that showed the tips,
    // whatever happens to the caller's list in this second.
    BattleManager::DelayedCall(1.0f, [self, cells, overlay] {
        if (!self) return;
        for (const CoordinateInt& cell : cells) self->dropRocket(cell, overlay);
    }, nullptr);
}

// Shows one rocket and does not strike the board. From the start of the fall: landing at 1.0 s,
// blast gone at about 1.55 s, rocket and overlay destroyed and touch unlocked at 3.0 s.
void PropUseControl::dropRocket(CoordinateInt cell, GameObjectRef overlay) {
    const platform::Vector3 centre = CellCentre(cell.column, cell.row);
    // The rocket falls in the effect camera's view onto the point that the main camera shows at the cell.
    platform::Camera* main = platform::Camera::main();
    // Falls back to the main camera when no effect camera is set. With no camera at all, landing
    // keeps the cell centre at z -85.
    platform::Camera* effects = fxCamera.Get() ? fxCamera.Get() : main;
    if (fxCamera) fxCamera->SetEnabled(true);
    platform::Vector3 landing{centre.x, centre.y, -85.0f};
    if (main && effects) {
        platform::Vector3 screen = main->WorldToScreenPoint({centre.x, centre.y, -100.0f});
        // The z of a screen point is its depth from the camera. Adding 15 to the depth of a point
        // at z -100 matches the fallback above, -100 + 15 = -85.
        screen.z += 15.0f;
        landing = effects->ScreenToWorldPoint(screen);
    }
    GameObject* rocket = BattleUtils::InstantiateTemplate("elimate_fall");
    if (!rocket) return;
    // Raises only the starting point for cell 4, 4. The landing point does not contain it, so this
    // rocket still comes down on its cell.
    const float raise = cell.column == 4 && cell.row == 4 ? 1.16f : 0.0f;
    rocket->transform().SetPosition({landing.x, landing.y + raise, landing.z - 15.0f});
    rocket->SetActive(true);
    const GameObjectRef rocketRef(rocket);
    const platform::ObjectRef<platform::Camera> fx = fxCamera;
    auto sequence = NewSequence();
    if (!sequence) return;
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto fall = platform::moveTo(tweens, rocket->transform(), landing, 1.0f);
        // InQuad starts slowly and speeds up: after half of the 1.0 s the rocket has covered a
        // quarter of the way, 3.75 of the 15 units in z.
        fall->setEase(platform::Ease::InQuad);
        sequence->append(fall);
        return 0;
    });
    sequence->appendCallback([rocketRef, centre] {
        PlaySound(89);
        PlaySound(24);
        GameObject* blast = CopyAt("elimate_bomb", centre, GameObject::Find("Canvas"));
        if (blast) blast->SetActive(true);
        const GameObjectRef blastRef(blast);
        // The blast has a sequence of its own, so its steps run beside the 2.0 s wait of the
        // rocket's sequence and do not lengthen it.
        if (auto after = NewSequence()) {
            after->appendInterval(0.05f);
            // Hides just these two children. The rocket object stays until the outer sequence
            // ends, so its other parts can go on showing.
            after->appendCallback([rocketRef] {
                if (GameObject* object = rocketRef.Get())
                    for (const char* part : {"huojian", "glow"})
                        if (GameObject* child = object->FindChild(part)) child->SetActive(false);
            });
            after->appendInterval(0.5f);
            after->appendCallback([blastRef] { platform::Object::Destroy(blastRef.Get()); });
        }
    });
    sequence->appendInterval(2.0f);
    const std::shared_ptr<PropUseControl> self = currentInstance();
    sequence->appendCallback([self, fx, rocketRef, overlay] {
        if (fx) fx->SetEnabled(false);
        if (self) self->unlockTouch();
        platform::Object::Destroy(rocketRef.Get());
        platform::Object::Destroy(overlay.Get());
    });
}

// ---- across -------------------------------------------------------------------------------------

void PropUseControl::playAcrossAni(int32_t column, int32_t row) {
    TipThen(column, row, [column, row](PropUseControl& props, platform::Vector3 centre) {
        const std::shared_ptr<PropUseControl> self = props.currentInstance();
        // HandleEvent receives only the animation event, so the cell and its centre reach it
        // through these members. They must be set before the animation starts.
        self->across_column = column;
        self->across_row = row;
        self->across_posV3 = centre;
        GameObject* across = CopyAt("across", centre);
        PlaySound(64);
        const GameObjectRef acrossRef(across);
        auto* skeleton = across ? across->GetComponentInChildren<platform::SkeletonAnimation>(true) : nullptr;
        BattleUtils::PlaySkeletonAnimation(
            skeleton, "start", false, false,
            [self](platform::TrackEntry& entry, const platform::TimedEvent& event) { self->HandleEvent(entry, event); },
            [self, acrossRef](platform::TrackEntry*) {
                // Touch is unlocked when the animation ends, not when the board is struck; the
                // strike hangs on the "start" event in HandleEvent.
                self->unlockTouch();
                platform::Object::Destroy(acrossRef.Get());
            });
    });
}

void PropUseControl::HandleEvent(platform::TrackEntry&, const platform::TimedEvent& event) {
    // The skeleton may send other events too; this one alone marks the hit.
    if (event.name != "start") return;
    if (ChessBoardShake* shake = BoardShake()) shake->StartShake(0.5f);
    const GameObjectRef blast(CopyAt("across_bomb", across_posV3));
    // Copied out of the members, so that another across prop that sets them during the next 0.1 s
    // cannot redirect this strike.
    const int32_t column = across_column, row = across_row;
    auto sequence = NewSequence();
    if (!sequence) return;
    const std::shared_ptr<PropUseControl> self = currentInstance();
    sequence->appendInterval(0.1f);
    sequence->appendCallback([self, column, row] {
        if (self)
            self->strikeWithProp(PropId_Across, column, row, [column, row](GameDirector& director) { director.useCrossMatchItem(column, row); });
    });
    sequence->appendInterval(4.0f);
    // The blast goes 4.1 s after the event: the 0.1 s before the strike and 4.0 s more.
    sequence->appendCallback([blast] { platform::Object::Destroy(blast.Get()); });
}

// ---- bomb ---------------------------------------------------------------------------------------

void PropUseControl::playBombAni(int32_t column, int32_t row) {
    // Counted from the call: tip at once, bomb at 0.3 s, strike at about 3.5 s, end at about 5.5
    // s.
    TipThen(column, row, [column, row](PropUseControl& props, platform::Vector3 centre) {
        const std::shared_ptr<PropUseControl> self = props.currentInstance();
        self->lowerMusic();
        const GameObjectRef bomb(CopyAt("bigbomb", centre));
        auto sequence = NewSequence();
        if (!sequence) return;
        // Tied to the start of the sequence and not to this line, so the sound and the 3.2 s up to
        // the strike run from the same moment.
        sequence->onStart([] { PlaySound(57); });
        sequence->appendInterval(3.2f);
        sequence->appendCallback([self, column, row] {
            // The shake gets the struck piece's board coordinate and starts before the engine is
            // called, so both belong to the same moment. A scene without a ChessBoardShake skips
            // it and still strikes.
            if (ChessBoardShake* shake = BoardShake()) shake->StartPieceShake(PiecesMatchControl::GetPieceCoordinateInChessBoard(column, row), 0.4f);
            self->strikeWithProp(PropId_Bomb, column, row, [column, row](GameDirector& director) { director.useBombPropAtColumnRow(column, row); });
        });
        sequence->appendInterval(2.0f);
        sequence->appendCallback([self, bomb] {
            platform::Object::Destroy(bomb.Get());
            self->unlockTouch();
            // Undoes the lowerMusic call made when the bomb appeared, so the two must stay paired.
            self->restoreMusic();
        });
    });
}
