/*
 * Shows a curtain that counts matched pieces down to zero and then opens. SetupItem sizes cloth,
 * top strip, body and effects from the item's width and height, and each later OnItemMatch takes
 * one off the count; the one that reaches zero calls open, which starts three timers for the
 * explosion, the roll and the clear. The engine is told when the roll completes, while giving the
 * object back is left to the separate clear timer. The timers outlive the call, so each checks
 * that the curtain is still on the same spawn.
 */
#include "battle/elements/curtains/Curtain.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/root/Log.h"
#include "battle/elements/ElementViewControl.h"
#include "battle/elements/curtains/CollectorFlight.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"

using namespace MatchThree;

namespace {

constexpr int32_t kSoundCollect = 411;
constexpr int32_t kSoundBomb = 412;
constexpr int32_t kSoundClose = 413;
constexpr int32_t kSoundClear = 414;
constexpr const char* kBodyBone = "control_bomb_center";

const bool kRegistered = [] {
    platform::ComponentRegistry::Instance().Register<ElementItem::Curtain>("Curtain");
    return true;
}();

void SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// The renderer of the cloth: on its child "sprite", else on the cloth node itself.
platform::SpriteRenderer* ClothRenderer(platform::GameObject* cloth) {
    if (!cloth) return nullptr;
    platform::GameObject* sprite = cloth->FindChild("sprite");
    return (sprite ? sprite : cloth)->GetComponent<platform::SpriteRenderer>();
}

void SetTiled(platform::SpriteRenderer* renderer, platform::Vector2 size) {
    if (!renderer) return;
    renderer->SetDrawMode(platform::SpriteDrawMode::Tiled);
    renderer->SetSize(size);
}

// The cloth's renderer sits on a child of the cloth node raised by half its height, so the cloth
// hangs from its bottom edge and a change of height keeps that edge in place.
void SizeCloth(platform::GameObject* cloth, platform::Vector2 size) {
    platform::SpriteRenderer* renderer = ClothRenderer(cloth);
    SetTiled(renderer, size);
    // A renderer on the cloth node itself is not raised, as that would move the cloth and with it
    // the edge meant to stay put.
    if (renderer && renderer->gameObject() != cloth) renderer->gameObject()->transform().SetLocalPosition({0.0f, size.y / 2.0f, 0.0f});
}

}  // namespace

namespace ElementItem {

void Curtain::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    for (const char* key : {"rootChild", "cloth", "top", "bombsRoot", "scoreText", "fx", "headFx", "scoreFx", "readyExplosionFx",
                            "gearClearFx", "chainFat", "chainThin", "fxFollow"})
        if (const auto it = fields.find(key); it != fields.end() && it->is_string()) paths[key] = it->get<std::string>();
    // An array replaces the list held before; entries that aren't strings are dropped and at most
    // 16 are kept. Anything but an array leaves the list as it is.
    const auto list = [&fields](const char* key, std::vector<std::string>& into) {
        const auto it = fields.find(key);
        if (it == fields.end() || !it->is_array()) return;
        into.clear();
        for (const auto& entry : *it)
            if (entry.is_string() && into.size() < 16) into.push_back(entry.get<std::string>());
    };
    list("bombSkeletons", bombSkeletonPaths);
    list("gearParticles", gearParticlePaths);
}

void Curtain::Awake() {
    for (const auto& [key, path] : paths) parts[key] = platform::ObjectRef<platform::GameObject>(gameObject()->FindChild(path));
    for (const auto& path : bombSkeletonPaths) {
        platform::GameObject* body = gameObject()->FindChild(path);
        // A path that finds nothing still adds an empty reference, because SetupBombBody picks the
        // body by its position in this list.
        bombSkeletons.emplace_back(body ? body->GetComponent<platform::SkeletonPlayer>() : nullptr);
    }
}

platform::GameObject* Curtain::part(const std::string& key) const {
    const auto found = parts.find(key);
    return found == parts.end() ? nullptr : found->second.Get();
}

platform::GameObject* Curtain::GetScoreSlot() const { return part("scoreText"); }

platform::SkeletonPlayer* Curtain::BodySkeleton() const { return bodySkeleton.Get(); }

std::string Curtain::SkinFor(PiecesType colour) {
    switch (colour) {
        case PiecesType_A: return "red";
        case PiecesType_B: return "yellow";
        case PiecesType_C: return "purple-white";
        case PiecesType_D: return "blue";
        case PiecesType_E: return "green";
        case PiecesType_F: return "purple";
        default: return "default";
    }
}

// Layers from back to front are cloth, top strip, bombs, score text and effects: order 10 gives
// 10, 11, 12, 13 and 14. Whatever is sorted next above the curtain needs to leave these five
// orders free.
void Curtain::SetSortingOrder(int32_t order) {
    sortingOrder = order;
    if (auto* cloth = ClothRenderer(part("cloth"))) cloth->SetSortingOrder(order);
    if (platform::GameObject* top = part("top"))
        if (auto* renderer = top->GetComponent<platform::SpriteRenderer>()) renderer->SetSortingOrder(order + 1);
    if (platform::GameObject* bombs = part("bombsRoot"))
        if (auto* group = bombs->GetComponent<platform::SortingGroup>()) group->SetSortingOrder(order + 2);
    if (platform::GameObject* text = part("scoreText"))
        if (auto* renderer = text->GetComponent<platform::TextRenderer>()) renderer->SetSortingOrder(order + 3);
    if (platform::GameObject* fx = part("fx")) BattleUtils::SetParticleSortingOrder(fx, order + 4);
}

// Prepares a pooled object for its next use. Setting the id to 0 and dropping the callback cuts it
// off from the last curtain; the bodies are hidden because only the one for the new height is
// shown later.
void Curtain::Reset() {
    onItemClear = nullptr;
    collectPiecesType = PiecesType_None;
    leftCollectTargetAmount = 0;
    curtainUUID = 0;
    for (const auto& body : bombSkeletons) {
        platform::SkeletonPlayer* skeleton = body.Get();
        if (!skeleton) continue;
        if (skeleton->valid()) skeleton->state().ClearTracks();
        skeleton->gameObject()->SetActive(false);
    }
    bodySkeleton = bombSkeletons.empty() ? platform::ObjectRef<platform::SkeletonPlayer>() : bombSkeletons.front();
    if (platform::GameObject* child = part("rootChild")) child->transform().SetLocalPosition({});
    for (const char* on : {"cloth", "top", "scoreText", "headFx"}) SetActive(part(on), true);
    for (const char* off : {"scoreFx", "readyExplosionFx", "gearClearFx"}) SetActive(part(off), false);
}

void Curtain::SetupItem(platform::GameObject*, const std::shared_ptr<ItemBase>& item, ClearCallback clear) {
    Reset();
    const auto* curtain = dynamic_cast<const ItemCurtain*>(item.get());
    if (!curtain) return;
    const float tileW = MatchConfig::Cof_TileWidth, tileH = MatchConfig::Cof_TileHeight;
    const float w = static_cast<float>(curtain->Width) * tileW, h = static_cast<float>(curtain->Height) * tileH;
    if (platform::GameObject* cloth = part("cloth")) {
        SizeCloth(cloth, {w, h});
        cloth->transform().SetLocalPosition({0.0f, -h / 2.0f, 0.0f});
    }
    if (platform::GameObject* top = part("top")) {
        auto* renderer = top->GetComponent<platform::SpriteRenderer>();
        if (renderer) SetTiled(renderer, {w, renderer->size().y});
        // The strip's local y equals the cloth's height, which open relies on when it lowers the
        // strip with the shrinking cloth.
        top->transform().SetLocalPosition({0.0f, h, 0.0f});
    }
    if (platform::GameObject* bombs = part("bombsRoot")) bombs->transform().SetLocalPosition({0.0f, h / 2.0f, 0.0f});
    // Moves from the centre of the first cell to the centre of the area: 3 wide and 2 high gives
    // one tile right and half a tile down.
    SetChildOffset(w / 2.0f - tileW / 2.0f, -h / 2.0f + tileH / 2.0f);
    collectPiecesType = curtain->CollectType;
    leftCollectTargetAmount = curtain->CollectCount;
    // The body has to be chosen before the next two calls, which both read bodySkeleton, and the
    // root child must already be moved, since chains and gears are placed from its world position.
    SetupBombBody(*curtain);
    SetBodyBoneFollower();
    SetupBombEffectShap(*curtain, w, h);
    showScore();
    onItemClear = std::move(clear);
    curtainUUID = curtain->ObjUUID();
}

void Curtain::SetChildOffset(float x, float y) {
    if (platform::GameObject* child = part("rootChild")) child->transform().SetLocalPosition({x, y, 0.0f});
}

void Curtain::SetupBombBody(const ItemCurtain& curtain) {
    // The list starts with the body for height 2, so height 3 takes index 1. A height outside the
    // list gives no body, and the steps that need one are skipped, while counting and opening
    // still run.
    const int32_t index = curtain.Height - 2;
    bodySkeleton = index >= 0 && index < static_cast<int32_t>(bombSkeletons.size()) ? bombSkeletons[static_cast<std::size_t>(index)]
                                                                                    : platform::ObjectRef<platform::SkeletonPlayer>();
    platform::SkeletonPlayer* body = bodySkeleton.Get();
    if (!body) return;
    body->gameObject()->SetActive(true);
    if (!body->valid()) return;
    body->SetSkin(SkinFor(curtain.CollectType));
    body->state().SetAnimation(0, "breath", false);
    // Applies skin and first pose now, so the follower set next reads a bone that is already in
    // place.
    body->Update(0.0f);
}

// Ties the score text and the effects node to the body's bone, so they move with its animation.
// Rotation is not followed, which keeps the number upright, and the direct Follow call places both
// without waiting for the next update.
void Curtain::SetBodyBoneFollower() {
    platform::SkeletonPlayer* body = bodySkeleton.Get();
    if (!body) return;
    for (const char* key : {"scoreText", "fxFollow"}) {
        platform::GameObject* node = part(key);
        auto* follower = node ? node->GetComponent<platform::BoneFollower>() : nullptr;
        if (!follower) continue;
        follower->SetSkeleton(body);
        follower->SetBoneName(kBodyBone);
        follower->followBoneRotation = false;
        follower->followZPosition = false;
        follower->Follow();
    }
}

void Curtain::SetupBombEffectShap(const ItemCurtain& curtain, float w, float h) {
    platform::GameObject* fat = part("chainFat");
    platform::GameObject* thin = part("chainThin");
    platform::GameObject* child = part("rootChild");
    platform::GameObject* bombs = part("bombsRoot");
    platform::SkeletonPlayer* body = bodySkeleton.Get();
    // Curtains of height 2 show no chains. Both are switched explicitly each time because Reset
    // doesn't touch them and a pooled object may carry the last curtain's setting.
    const bool chains = curtain.Height != 2 && child && bombs && body;
    SetActive(fat, chains);
    SetActive(thin, chains);
    if (chains) {
        // The chain fills the gap from the bombs root down to the body, less 0.4.
        const float length = bombs->transform().position().y - body->gameObject()->transform().position().y - 0.4f;
        auto* thinSystem = thin ? thin->GetComponent<platform::ParticleSystem>() : nullptr;
        const platform::Vector3 shapeScale{thinSystem ? thinSystem->shape().scale.x : 1.0f, thinSystem ? thinSystem->shape().scale.y : 1.0f,
                                           length};
        const platform::Vector3 at = child->transform().position();
        for (platform::GameObject* chain : {fat, thin}) {
            auto* system = chain ? chain->GetComponent<platform::ParticleSystem>() : nullptr;
            if (!system) continue;
            system->shape().scale = shapeScale;
            // Three particles for each unit of length, rounded up: a length of 1.5 gives 5.
            if (!system->emission().bursts.empty()) system->emission().bursts.front().count = static_cast<int32_t>(std::ceil(3.0f * length));
            // Half the length is taken off so that the chain's upper end lies 0.2 below the area's
            // top edge and the rest hangs down from there.
            chain->transform().SetPosition({at.x, at.y + h / 2.0f - 0.2f - length / 2.0f, at.z});
        }
    }
    for (const auto& path : gearParticlePaths) {
        platform::GameObject* gear = gameObject()->FindChild(path);
        if (auto* system = gear ? gear->GetComponent<platform::ParticleSystem>() : nullptr) system->shape().scale.x = w;
    }
    if (platform::GameObject* gearClear = part("gearClearFx"); gearClear && child) {
        const platform::Vector3 at = child->transform().position();
        gearClear->transform().SetPosition({at.x, at.y - h / 2.0f - 0.1f, at.z});
    }
}

void Curtain::showScore() const {
    if (platform::GameObject* text = part("scoreText"))
        if (auto* renderer = text->GetComponent<platform::TextRenderer>()) renderer->SetText(std::to_string(leftCollectTargetAmount));
}

// The arguments are not used: each call stands for one landed piece, so 5 becomes 4 whatever is
// passed.
void Curtain::OnItemMatch(const std::shared_ptr<ItemBase>&, int32_t) {
    if (leftCollectTargetAmount <= 0) return;  // already opening: a late piece changes nothing
    --leftCollectTargetAmount;
    showScore();
    if (leftCollectTargetAmount == 0) {
        open();
        return;
    }
    if (platform::SkeletonPlayer* body = bodySkeleton.Get(); body && body->valid()) {
        // A running animation, the idle included, is left to finish, so pieces landing close
        // together don't restart it; they still get effect and sound.
        const platform::TrackEntryPtr current = body->state().GetCurrent(0);
        if (!current || current->IsComplete()) body->state().SetAnimation(0, "score", false);
    }
    // Off and on again restarts an effect that is still active from the last piece.
    SetActive(part("scoreFx"), false);
    SetActive(part("scoreFx"), true);
    BattleSounds::Play(kSoundCollect);
}

void Curtain::open() {
    if (platform::SkeletonPlayer* body = bodySkeleton.Get(); body && body->valid()) body->state().SetAnimation(0, "explosion", false);
    platform::GameObject* cloth = part("cloth");
    const auto* clothRenderer = ClothRenderer(cloth);
    const float height = clothRenderer ? clothRenderer->size().y : 0.0f;
    // The divisor is 20 tile heights a second, so a row takes 0.05 s and a curtain of 4 rows 0.2
    // s.
    const float rollTime = height / (MatchConfig::Cof_TileHeight * 9.0f / 0.45f);  // kRollSecondsPerRow a row
    const SpawnedRef self(gameObject());
    const platform::ObjectRef<Curtain> component(this);
    const uint64_t id = curtainUUID;
    // Each step runs only while the curtain is still out on this spawn.
    const auto live = [self, component]() -> Curtain* { return self.Get() ? component.Get() : nullptr; };

    BattleManager::DelayedCall(kBombTime, [live] {
        Curtain* curtain = live();
        if (!curtain) return;
        SetActive(curtain->part("readyExplosionFx"), true);
        SetActive(curtain->part("scoreText"), false);
        if (platform::SkeletonPlayer* body = curtain->bodySkeleton.Get()) body->gameObject()->SetActive(false);
        SetActive(curtain->part("headFx"), false);
        BattleSounds::Play(kSoundBomb);
    }, nullptr);
    BattleManager::DelayedCall(kRollStart, [live, height, rollTime, id] {
        Curtain* curtain = live();
        if (!curtain) return;
        BattleSounds::Play(kSoundClose);
        platform::GameObject* top = curtain->part("top");
        const platform::Vector3 topAt = top ? top->transform().localPosition() : platform::Vector3{};
        BattleTweens::Make([&](platform::TweenManager& tweens) {
            auto roll = tweens.value(height, kRolledHeight, rollTime, [live, topAt](float value) {
                Curtain* rolling = live();
                if (!rolling) return;
                platform::GameObject* cloth = rolling->part("cloth");
                // The width stays while the height shrinks; SizeCloth lowers the renderer with it,
                // so the lower edge doesn't move and the strip comes down.
                if (const auto* renderer = ClothRenderer(cloth)) SizeCloth(cloth, {renderer->size().x, value});
                if (platform::GameObject* strip = rolling->part("top")) strip->transform().SetLocalPosition({topAt.x, value, topAt.z});
            });
            roll->setEase(platform::Ease::Linear);
            roll->onComplete([live, id] {
                Curtain* rolled = live();
                if (!rolled) return;
                // The engine hears of the destroyed curtain only here, once the cloth has rolled,
                // not when the count reached zero. CallEngine goes through engineCall if that is
                // set, else to CallDirector.
                ElementCurtainControl::CallEngine(id);
                BattleSounds::Play(kSoundClear);
                SetActive(rolled->part("cloth"), false);
                SetActive(rolled->part("top"), false);
                SetActive(rolled->part("gearClearFx"), true);
            });
            return roll;
        });
    }, nullptr);
    // Counted from open, not from the end of the roll, so kClearAfterRoll has to be longer than
    // kRollStart; a clear that came first would end the spawn, and the roll's completion with its
    // engine call would not run.
    BattleManager::DelayedCall(rollTime + kClearAfterRoll, [live] {
        Curtain* curtain = live();
        if (!curtain || !curtain->onItemClear) return;
        // Moved out first because clear returns the object to the pool; the item can be null since
        // the controller's OnItemClear doesn't read it.
        const ClearCallback clear = std::move(curtain->onItemClear);
        curtain->onItemClear = nullptr;
        clear(curtain, nullptr);
    }, nullptr);
}

}  // namespace ElementItem

// ---- controller ---------------------------------------------------------------------------------

void ElementCurtainControl::CallDirector(uint64_t curtainId) { GameDirector::getInstance()->completeCurtainDestroy(curtainId); }

platform::GameObject* ElementCurtainControl::create(const std::shared_ptr<ItemBase>& item) {
    // The component is kept under the item's id, the same id that CollectPieces later takes as its
    // target.
    if (!item) return nullptr;
    return createComponent(item, item->ObjUUID(), static_cast<int32_t>(SkeletonType::Curtain), static_cast<int32_t>(BattleOrderInLayer::Curtain));
}
