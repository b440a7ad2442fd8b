/*
 * Runs the totem's signs, its one-off effects and its text tip. Links read by ReadFields become
 * sign references in Awake and bone followers in Init, and the sign calls work from those lists.
 * Activating a sign plays two animations in a row and starts both sign effects. An effect is a
 * template copied under a parent, with its later steps left to world::CallLater. Those steps hold
 * scene objects through ObjectRef, since a sign, copy or totem may be gone when they run.
 * SpriteBuilding, at the end, stands apart and passes colour and state through to its sprite.
 */
#include "world/town/Totem.h"

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/tween/EngineTweens.h"
#include "world/SceneLinks.h"
#include "world/TownAssets.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace {

using platform::GameObject;
using platform::ObjectRef;

// Both ends of each range count: with topOfMiddle 13, 7 gives 2, 8 and 13 give 3, and 2 or 14
// falls through to 1.
int32_t LevelLayer(int32_t value, int32_t topOfMiddle) {
    if (value >= 3 && value <= 7) return 2;
    if (value >= 8 && value <= topOfMiddle) return 3;
    return 1;
}

}  // namespace

int32_t Totem::GetMeshLevelLayer(int32_t buildingLevel) {
    return LevelLayer(buildingLevel, 13);
}

// Takes the zero-based index, not the level: activating level 8 passes index 7 and gets layer 2,
// while GetMeshLevelLayer(8) is 3.
int32_t Totem::GetSignLevelLayer(int32_t signIndex) {
    return LevelLayer(signIndex, 12);
}

void Totem::ReadFields(const nlohmann::json& fields) {
    Building::ReadFields(fields);
    if (const auto it = fields.find("signs"); it != fields.end() && it->is_array()) {
        // A new list replaces the old one whole. Entries that are not strings are dropped, which
        // moves the later signs down one level.
        signLinks.clear();
        for (const auto& link : *it)
            if (link.is_string()) signLinks.push_back(link.get<std::string>());
    }
    collectableLink = world::ReadLink(fields, "colllectableSlot", collectableLink);
}

void Totem::Awake() {
    signs.clear();
    for (const std::string& link : signLinks) {
        GameObject* object = world::ResolveLink(*gameObject(), link);
        auto* skeleton = object ? object->GetComponent<platform::SkeletonAnimation>() : nullptr;
        if (skeleton) skeleton->Initialize();
        // An unresolved link still adds an empty entry, so that each later sign keeps the place
        // its level points to.
        signs.emplace_back(skeleton);
    }
    colllectableSlot = world::ResolveLink(*gameObject(), collectableLink);
    Building::Awake();
}

// Builds followers in step with signs, with an empty entry where a sign is missing, so Awake must
// have filled signs first. The followers end up disabled, and UpdateBoneFollowerOnce calls Follow
// on them directly when needed.
void Totem::Init() {
    followers.clear();
    for (const auto& sign : signs) followers.emplace_back(sign ? sign->GetComponent<platform::BoneFollower>() : nullptr);
    Building::Init();
    SetBoneFollowerEnable(false);
}

void Totem::SetAnimationEnable(bool enable) {
    Building::SetAnimationEnable(enable);
    for (const auto& sign : signs)
        if (auto* skeleton = sign.Get()) skeleton->SetEnabled(enable);
    UpdateBoneFollowerOnce();
}

void Totem::SetBoneFollowerEnable(bool enable) {
    for (const auto& follower : followers)
        if (auto* f = follower.Get()) f->SetEnabled(enable);
}

void Totem::UpdateBoneFollowerOnce() {
    for (const auto& follower : followers)
        if (auto* f = follower.Get()) f->Follow();
}

// Levels count from 1, so level 1 is signs[0]. When the level is out of range or the sign is
// missing or not valid, onComplete is dropped without being called; a caller must not wait on it
// in those cases.
void Totem::PlayTargetLevelSignActiveAnimation(int32_t targetLevel, std::function<void()> onComplete) {
    // A level outside the row of signs has no sign to show.
    if (targetLevel < 1 || static_cast<std::size_t>(targetLevel) > signs.size()) return;
    const int32_t index = targetLevel - 1;
    platform::SkeletonAnimation* sign = signs[static_cast<std::size_t>(index)].Get();
    if (!sign || !sign->valid()) return;
    sign->SetEnabled(true);
    // Old tracks go first, then the one-shot animation starts and the looping one is queued behind
    // it on the same track.
    sign->state().ClearTracks();
    sign->state().SetAnimation(0, SIGN_ACTIVE_NAME, false);
    sign->state().AddAnimation(0, SIGN_ACTIVED_NAME, true, 0.0f);
    const int32_t layer = GetSignLevelLayer(index);
    PlaySignPromoteFX(sign, layer, 1.5f);
    PlaySignBreathFX(sign, layer, 0.4f);
    // The listener id exists only once Add has returned, yet the handler needs it to remove
    // itself, so both share it through a pointer.
    auto listener = std::make_shared<uint64_t>(0);
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    ObjectRef<platform::SkeletonAnimation> signRef(sign);
    *listener = sign->state().Complete.Add(this, [listener, done, signRef](platform::TrackEntry& entry) {
        // The looping animation completes on this same state, so the name check lets only the
        // one-shot end the activation.
        if (entry.animationName() != SIGN_ACTIVE_NAME) return;
        if (auto* s = signRef.Get()) s->state().Complete.Remove(*listener);
        if (*done) {
            // Moved out and emptied before the call, so that a further completion, even one raised
            // from inside the callback, finds nothing left to run.
            auto callback = std::move(*done);
            *done = nullptr;
            callback();
        }
    });
}

// Copies the effect under the sign's "slot" child, or the sign itself without one, and turns on
// the child for the layer, such as "level_2". A duration of zero or less schedules no removal.
void Totem::PlaySignPromoteFX(platform::SkeletonAnimation* sign, int32_t signLevelLayer, float duration) {
    if (!sign) return;
    const auto effect = world::LoadTemplate(engine(), SIGN_PROMOTE_FX_NAME);
    if (!effect) return;
    GameObject* slot = sign->gameObject()->FindChild("slot");
    GameObject* copy = effect->Instantiate(engine(), slot ? slot : sign->gameObject());
    if (GameObject* level = copy->FindChild("level_" + std::to_string(signLevelLayer))) level->SetActive(true);
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(kPromoteSound, 0.0f, -1.0f, false);
    if (duration > 0.0f) {
        ObjectRef<GameObject> copyRef(copy);
        world::CallLater(*this, duration, false, [copyRef] { platform::Object::Destroy(copyRef.Get()); });
    }
}

void Totem::PlaySignBreathFX(platform::SkeletonAnimation* sign, int32_t signLevelLayer, float delay) {
    if (!sign) return;
    const std::string name = SIGN_BREATH_FX_PREFIX + std::to_string(signLevelLayer);
    ObjectRef<platform::SkeletonAnimation> signRef(sign);
    platform::Engine* owner = &engine();
    // The sign is looked up again after the delay, because it may have been destroyed meanwhile.
    // The copy gets no removal timer, unlike the promote effect.
    world::CallLater(*this, delay, true, [signRef, name, owner] {
        auto* s = signRef.Get();
        if (!s) return;
        GameObject* slot = s->gameObject()->FindChild("slot");
        world::InstantiateTemplate(*owner, name, slot ? slot : s->gameObject());
    });
}

// Effects go beside the mesh, under the parent of its object, and fall back to the totem's own
// object when there is no mesh or no parent.
GameObject* Totem::EffectParent() const {
    const auto* skeleton = MeshSkeleton();
    GameObject* parent = skeleton ? skeleton->gameObject()->parent() : nullptr;
    return parent ? parent : gameObject();
}

void Totem::PlayTotemUpgradeFx(platform::Vector3 position, float delay) {
    const auto effect = world::LoadTemplate(engine(), TOTEM_UPGRADE_SMOKE_FX_NAME);
    if (!effect) return;
    ObjectRef<GameObject> parent(EffectParent());
    platform::Engine* owner = &engine();
    // Both timers are set now, before the copy exists, so they share a holder that the first fills
    // and the second reads. With a delay of 0.5 the copy appears at 0.5 and is destroyed at 2.5.
    auto copy = std::make_shared<ObjectRef<GameObject>>();
    world::CallLater(*this, delay, true, [effect, parent, position, owner, copy] {
        GameObject* under = parent.Get();
        if (!under) return;
        GameObject* made = effect->Instantiate(*owner, under);
        made->transform().SetLocalPosition(position);
        *copy = made;
    });
    world::CallLater(*this, delay + 2.0f, true, [copy] { platform::Object::Destroy(copy->Get()); });
}

// The copy is made at once; boomDelay only times the change from circle to glow. With 0.8 the
// change comes at 0.8 and the removal at 1.8.
void Totem::PlayTotemCollectFx(float boomDelay) {
    const auto effect = world::LoadTemplate(engine(), TOTEM_COLLECT_BLAST_FX_NAME);
    if (!effect) return;
    ObjectRef<GameObject> copy(effect->Instantiate(engine(), EffectParent()));
    platform::ObjectRef<Totem> self(this);
    world::CallLater(*this, boomDelay, true, [self, copy] {
        GameObject* made = copy.Get();
        Totem* totem = self.Get();
        if (!made || !totem) return;
        if (GameObject* glow = made->FindChild("blast_glow")) glow->SetActive(true);
        if (GameObject* circle = made->FindChild("circle")) circle->SetActive(false);
        world::CallLater(*totem, 1.0f, true, [copy] { platform::Object::Destroy(copy.Get()); });
    });
}

void Totem::LoadBuildingTip() {
    GameObject* parent = gameObject()->parent();
    // Climbs to the grandparent when there is one, otherwise stays at the parent.
    if (parent && parent->parent()) parent = parent->parent();
    GameObject* made = world::InstantiateTemplate(engine(), kTipTemplateName, parent);
    totem_tip = made;
    texts.clear();
    tipBackgrouds.clear();
    if (!made) return;
    made->SetActive(false);
    for (auto* text : made->GetComponentsInChildren<platform::TextRenderer>(true)) {
        texts.emplace_back(text);
    }
    for (auto* sprite : made->GetComponentsInChildren<platform::SpriteRenderer>(true)) tipBackgrouds.emplace_back(sprite);
}

void Totem::ShowTip(platform::Camera* mainTownCamera, const std::string& text) {
    if (!totem_tip) LoadBuildingTip();
    GameObject* made = totem_tip.Get();
    // One tip at a time: a call made while the tip is rising is ignored, its text included.
    if (totem_tip_show || !made || !mainTownCamera) return;
    totem_tip_show = true;
    const platform::Input* input = platform::Input::Of(engine());
    const platform::Vector2 pointer = input ? input->mousePosition() : platform::Vector2{};
    // Depth from the camera to the totem, so the tip lands at the pointer on the totem's plane:
    // totem z 0 and camera z -10 give 10.
    const float distance = transform().position().z - mainTownCamera->transform().position().z;
    made->transform().SetPosition(mainTownCamera->ScreenToWorldPoint({pointer.x, pointer.y, distance}));
    made->SetActive(true);
    for (const auto& label : texts)
        if (auto* t = label.Get()) t->SetText(text);
    TipFade();
    platform::ObjectRef<Totem> self(this);
    ObjectRef<GameObject> tipRef(made);
    auto& tweens = platform::tweenManagerOf(engine());
    // Raises the tip 2 units in 2 seconds, the same length as the fade. The end of this move, not
    // of the fade, hides the tip and lets the next one show, so keep the two lengths equal.
    tweens.to<platform::Vector3>([tipRef] { return tipRef ? tipRef->transform().position() : platform::Vector3{}; },
                                 [tipRef](const platform::Vector3& p) {
                                     if (auto* t = tipRef.Get()) t->transform().SetPosition(p);
                                 },
                                 made->transform().position() + platform::Vector3{0.0f, 2.0f, 0.0f}, 2.0f)
        ->setTarget(made, platform::aliveWhile(*made))
        .onComplete([self, tipRef] {
            if (auto* totem = self.Get()) totem->totem_tip_show = false;
            if (auto* t = tipRef.Get()) t->SetActive(false);
        });
}

void Totem::TipFade() {
    // The fade works on copies of the lists, so reloading the tip does not change what it fades.
    auto texts_ = texts;
    auto sprites = tipBackgrouds;
    auto& tweens = platform::tweenManagerOf(engine());
    auto fade = tweens.value(1.0f, 0.0f, 2.0f, [texts_, sprites](float alpha) {
        for (const auto& ref : texts_)
            if (auto* t = ref.Get()) {
                auto c = t->color();
                c.a = alpha;
                t->SetColor(c);
            }
        for (const auto& ref : sprites)
            if (auto* s = ref.Get()) {
                auto c = s->color();
                c.a = alpha;
                s->SetColor(c);
            }
    });
    // InQuad starts slowly: after 1 of the 2 seconds the eased progress is 0.25, so alpha is still
    // 0.75.
    fade->setEase(platform::Ease::InQuad);
    fade->setTarget(this, platform::aliveWhile(*this));
}

void SpriteBuilding::Awake() {
    sprite = GetComponent<platform::SpriteRenderer>();
}

void SpriteBuilding::SetColor(platform::Color color) {
    if (auto* s = sprite.Get()) s->SetColor(color);
}

platform::Color SpriteBuilding::GetColor() const {
    const auto* s = sprite.Get();
    return s ? s->color() : platform::Color{};
}

// Needs an active, enabled renderer that also has a picture set.
bool SpriteBuilding::IsEnable() const {
    const auto* s = sprite.Get();
    return s && s->isActiveAndEnabled() && s->sprite();
}
