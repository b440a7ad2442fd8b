/*
 * Draws a cake spanning several board cells with a single pooled object. The control's create runs
 * for each cell, finds or spawns the object by the real cell's id and lets the cell fill in its
 * own corner. Later hits use the same id lookup to redraw one corner and play its crumble. The
 * explosion message starts the blast, and the end of its upper layer calls the stored clear
 * callback. The jellyCakes map ties these calls together, so a cake must have been through create
 * before a hit or blast can show anything.
 */
#include "battle/elements/candies/JellyCake.h"

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/match/PiecesMatchControl.h"
#include "engine/elements/kinds/ItemJellyCake.h"
#include "platform/anim/Animator.h"
#include "platform/render/components/SortingGroup.h"

using namespace MatchThree;

namespace ElementItem {

namespace {

constexpr int32_t kCrumbleSound = 68;
constexpr int32_t kBlastSound = 67;
constexpr float kBlastSoundDelay = 0.16f;
constexpr float kBlastShake = 0.4f;

const char* cornerObject(int32_t corner) {
    switch (corner) {
        case SquareCorner_LeftTop: return "root/left_top";
        case SquareCorner_RightTop: return "root/right_top";
        case SquareCorner_RightBottom: return "root/right_bottom";
        case SquareCorner_LeftBottom: return "root/left_bottom";
        default: return nullptr;
    }
}

// A cell that is not an ItemMultiLink counts as corner 0.
int32_t cornerOf(const ItemBase& cell) {
    const auto* part = dynamic_cast<const ItemMultiLink*>(&cell);
    return part ? static_cast<int32_t>(part->CornerType) : 0;
}

}  // namespace

// The result is the key under which a cake is stored and found, so it must be the same for all
// cells of one cake. A cell with no link to a real cell stands for itself and gives its own id.
uint64_t realityIdOf(const ItemBase& cell) {
    const auto* part = dynamic_cast<const ItemMultiLink*>(&cell);
    return part && part->RealityObject ? part->RealityObject->ObjUUID() : cell.ObjUUID();
}

namespace {

std::string cornerLevel(int32_t corner, int32_t level) { return std::to_string(corner) + "_" + std::to_string(level); }

}  // namespace

void JellyCake::SetSortingOrder(int32_t sortingOrder) {
    // Relies on the SquareCorner values being consecutive, with LeftTop the lowest and LeftBottom
    // the highest.
    for (int32_t corner = SquareCorner_LeftTop; corner <= SquareCorner_LeftBottom; ++corner)
        ElementParts::SetSortingOrder(ElementParts::Child(gameObject(), cornerObject(corner)), sortingOrder);
}

// Unlike the mailbox, coin and shell, this does not call Reset: it runs once per cell on one
// shared object, and a reset would wipe the corners set up before.
void JellyCake::SetupItem(platform::GameObject*, const std::shared_ptr<ItemBase>& cell, ClearCallback clear) {
    if (!cell) return;
    SetUpJellyCake(*cell, cell->ItemLevel());
    if (!onClearItem) onClearItem = std::move(clear);
}

void JellyCake::SetUpJellyCake(const ItemBase& cell, int32_t level) {
    const int32_t corner = cornerOf(cell);
    // Corner 2 at level 1 asks for the sprite element_jellycake_2_1. A corner without an object
    // name gets no sprite but is still entered in flags.
    if (const char* name = cornerObject(corner))
        BattleUtils::SetSprite(ElementParts::Child(gameObject(), name), "element_jellycake_" + cornerLevel(corner, level));
    flags.insert(corner);
}

// True once SetUpJellyCake has run for this corner since the last Reset.
bool JellyCake::IsCornerTypeInited(const ItemBase& cell) const { return flags.count(cornerOf(cell)) != 0; }

void JellyCake::OnItemMatch(const std::shared_ptr<ItemBase>& cell, int32_t curLevel) {
    if (!cell) return;
    SetUpJellyCake(*cell, curLevel);
    SetFrameType(*cell, curLevel);
}

// Plays over the corner that OnItemMatch has just redrawn, so the new sprite is already
// underneath. Both names use the level passed in: corner 3 at level 1 plays jellycake_3_1_vanish
// on eff_jellycake_3_1. If there is no such effect object, the sound is left out too.
void JellyCake::SetFrameType(const ItemBase& cell, int32_t level) {
    const std::string name = cornerLevel(cornerOf(cell), level);
    platform::GameObject* crumble = ElementParts::Child(gameObject(), "frame_ani/eff_jellycake_" + name);
    if (!crumble) return;
    PlayAnimAndSetSortingGroup(crumble, "jellycake_" + name + "_vanish", kCrumbleOrder, nullptr);
    ElementParts::PlaySound(kCrumbleSound);
}

// onClear runs only after the animation has played through, which takes an animator and a current
// battle to carry the wait; without either it is dropped.
void JellyCake::PlayAnimAndSetSortingGroup(platform::GameObject* object, const std::string& state, int32_t order, std::function<void()> onClear) {
    if (!object) return;
    if (auto* group = object->GetComponent<platform::SortingGroup>()) group->SetSortingOrder(order);
    // Has to be active before the wait starts, because YieldAniFinish gives up on an inactive
    // object.
    object->SetActive(true);
    auto* animator = object->GetComponent<platform::Animator>();
    if (!animator) return;
    ElementParts::PlayState(animator, state);
    if (BattleManager* battle = BattleManager::getInstance())
        battle->startRoutine(YieldAniFinish(platform::ObjectRef<platform::Animator>(animator), std::move(onClear)));
}

// The parameters are taken by value so that the coroutine keeps them between frames, after the
// caller has returned. The animator is looked up again after each pause, since it may be gone by
// then.
platform::Routine JellyCake::YieldAniFinish(platform::ObjectRef<platform::Animator> animator, std::function<void()> onClear) {
    while (true) {
        platform::Animator* playing = animator.Get();
        // Hidden meanwhile (the object was reset or given back): the wait ends quietly.
        if (!playing || !playing->gameObject()->activeInHierarchy()) co_return;
        if (playing->normalizedTime() >= 1.0f) break;
        co_await platform::NextFrame{};
    }
    // Hidden before the callback runs, as the callback may give the whole object back to the pool.
    if (platform::Animator* done = animator.Get()) done->gameObject()->SetActive(false);
    if (onClear) onClear();
}

void JellyCake::StartBoom(const ItemBase& reality) {
    ElementParts::SetActive(ElementParts::Child(gameObject(), "root"), false);
    PlayAnimAndSetSortingGroup(ElementParts::Child(gameObject(), "boom_bg"), "jellycake_blast", kBlastOrder, nullptr);
    const platform::Vector3 at = transform().position();
    ParticleManager::getInstance()->PlayParticles(at.x, at.y, 0.0f, static_cast<int32_t>(ParticalType::JellyCake));
    const platform::ObjectRef<JellyCake> self(this);
    // Of the two blast layers only this one carries the clear, so one blast clears the cake once.
    // The callback is moved out of the cake before the call, because clearing may reset the cake,
    // and the emptied member makes a second blast end do nothing.
    PlayAnimAndSetSortingGroup(ElementParts::Child(gameObject(), "boom_up"), "jellycake_up_blast", kBlastOrder, [self] {
        JellyCake* cake = self.Get();
        if (!cake || !cake->onClearItem) return;
        const ClearCallback clear = std::move(cake->onClearItem);
        cake->onClearItem = nullptr;
        clear(cake, nullptr);
    });
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(kBlastSound, kBlastSoundDelay, -1.0f, false);
    if (const auto match = PiecesMatchControl::currentInstance()) match->ShakeChessboard(reality.Column, reality.Row, kBlastShake);
}

// Hiding the effect objects also ends a YieldAniFinish still waiting on them, without its
// callback.
void JellyCake::Reset() {
    onClearItem = nullptr;
    flags.clear();
    ElementParts::SetActive(ElementParts::Child(gameObject(), "root"), true);
    for (const char* part : {"boom_bg", "boom_up"}) ElementParts::SetActive(ElementParts::Child(gameObject(), part), false);
    if (platform::GameObject* frames = ElementParts::Child(gameObject(), "frame_ani"))
        for (std::size_t i = 0; i < frames->childCount(); ++i) frames->GetChild(i)->SetActive(false);
}

}  // namespace ElementItem

// Of four cells created in turn, the first spawns the object and the other three find it under the
// same id, whichever of them is the real one. A stored reference whose component is gone counts as
// not found, and the new object replaces it.
platform::GameObject* ElementJellyCakeControl::create(const std::shared_ptr<ItemBase>& cell) {
    if (!cell || cell->ItemType != ItemType_JellyCake) return nullptr;
    const uint64_t id = ElementItem::realityIdOf(*cell);
    ElementItem::JellyCake* cake = GetJellyCake(id);
    if (!cake) {
        platform::GameObject* object = BattlePoolManager::getInstance().spawnSkeleton(static_cast<int32_t>(ElementItem::JellyCake::PoolKey));
        cake = ElementParts::ComponentOf<ElementItem::JellyCake>(object);
        if (!cake) return nullptr;
        // Comes before SetupItem, since it empties the flags and the callback that SetupItem
        // fills.
        cake->Reset();
        cake->SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::Jelly_Cake));
        jellyCakes[id] = platform::ObjectRef<ElementItem::JellyCake>(cake);
    }
    cake->SetupItem(cake->gameObject(), cell, &ClearCallback);
    const auto* part = dynamic_cast<const ItemMultiLink*>(cell.get());
    return !part || part->isReality() ? cake->gameObject() : nullptr;
}

ElementItem::JellyCake* ElementJellyCakeControl::GetJellyCake(uint64_t id) const {
    const auto found = jellyCakes.find(id);
    return found == jellyCakes.end() ? nullptr : found->second.Get();
}

ElementJellyCakeControl::ElementJellyCakeControl() { on<&ElementJellyCakeControl::boomStarts>(Msg_JellyCakeBombStart); }

void ElementJellyCakeControl::OnItemMatch(platform::GameObject*, const std::shared_ptr<ItemBase>& item, int32_t curLevel) {
    if (ElementItem::JellyCake* cake = item ? GetJellyCake(ElementItem::realityIdOf(*item)) : nullptr) cake->OnItemMatch(item, curLevel);
}

// The message carries the real cell, so its own id is already the map key.
void ElementJellyCakeControl::boomStarts(const MsgJellyCakeBombStart& bomb) {
    if (!bomb.realityJellyCake) return;
    if (ElementItem::JellyCake* cake = GetJellyCake(bomb.realityJellyCake->ObjUUID())) cake->StartBoom(*bomb.realityJellyCake);
}

// StartBoom clears with a null item, so nothing here relies on the item.
void ElementJellyCakeControl::OnItemClear(ElementItem::JellyCake* cake, const std::shared_ptr<ItemBase>&) {
    if (!cake) return;
    platform::GameObject* object = cake->gameObject();
    BattlePoolManager::getInstance().despawnObject(object);
    if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(object);
}

// Resetting drops each clear callback before the map is emptied, so a blast cut short by the end
// of the game does not clear its cake later.
void ElementJellyCakeControl::gameOver() {
    for (auto& [id, cake] : jellyCakes)
        if (ElementItem::JellyCake* component = cake.Get()) component->Reset();
    jellyCakes.clear();
}
