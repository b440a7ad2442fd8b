/*
 * Draws the potion box and empties its bottles as the engine clears their colours. SetupItem
 * resets the object and copies the item's colours into curPotionPiecesTypes; OnItemMatch compares
 * that copy with the item's current list and calls ClearBottle for each slot that has become none.
 * ClearBottle updates the copy, plays the effects, and once all four slots are none it schedules
 * the stored clear callback. The copy therefore has to follow what is on screen, since it alone
 * decides which bottles are still to be cleared.
 */
#include "battle/elements/dishes/Potion.h"

#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "battle/view/BattleUtils.h"
#include "engine/elements/kinds/ItemPotion.h"
#include "engine/foundation/MatchConfig.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

namespace ElementItem {

namespace {

constexpr int32_t kBottleSound = 415;
constexpr int32_t kClearSound = 416;
constexpr const char* kBottles[Potion::BottleCount] = {"potion_top_left", "potion_top_right", "potion_bottom_left", "potion_bottom_right"};

}  // namespace

std::string Potion::BottleSkin(PiecesType colour) {
    switch (colour) {
        case PiecesType_A: return "red";
        case PiecesType_B: return "yellow";
        case PiecesType_C: return "orange";
        case PiecesType_D: return "blue";
        case PiecesType_E: return "green";
        case PiecesType_F: return "purple";
        default: return "default";
    }
}

std::string Potion::BottleClearEffect(PiecesType colour) {
    const std::string skin = BottleSkin(colour);
    // PiecesType_A gives "eff_potion_bottle_red". A colour without a skin of its own gets no name,
    // and ClearBottle then skips the effect.
    return skin == "default" ? std::string() : "eff_potion_bottle_" + skin;
}

bool Potion::IsEmpty(const Colours& colours) {
    for (PiecesType colour : colours)
        if (colour != PiecesType_None) return false;
    return true;
}

platform::GameObject* Potion::part(const std::string& name) const { return ElementParts::Child(gameObject(), "root/" + name); }

platform::GameObject* Potion::Bottle(int32_t index) const { return index >= 0 && index < BottleCount ? part(kBottles[index]) : nullptr; }

platform::GameObject* Potion::GetBottleSlot(int32_t index) const { return part("slots/slot_" + std::to_string(index)); }

// Layers the box from back to front. For o = 10 the back is at 10, the two top bottles at 11, the
// two bottom ones at 12 and the front at 13. The effects take a fixed order that does not depend
// on o.
void Potion::SetSortingOrder(int32_t o) {
    ElementParts::SetSortingOrder(part("box_back"), o);
    for (int32_t i = 0; i < BottleCount; ++i) ElementParts::SetSortingOrder(Bottle(i), i < 2 ? o + 1 : o + 2);
    ElementParts::SetSortingOrder(part("box_front"), o + 3);
    if (platform::GameObject* effects = part("effects"))
        BattleUtils::SetParticleSortingOrder(effects, static_cast<int32_t>(BattleOrderInLayer::Effect_Potion));
}

void Potion::SetupItem(platform::GameObject*, const std::shared_ptr<ItemBase>& item, ClearCallback clear) {
    // Has to come first: Reset drops the callback, the colours and the child offset that the
    // following lines set.
    Reset();
    onItemClear = std::move(clear);
    // The object is at the top-left cell; the drawing sits at the centre of the four.
    SetChildOffset({0.5f * MatchConfig::Cof_TileWidth, -0.5f * MatchConfig::Cof_TileHeight, 0.0f});
    const auto* potion = dynamic_cast<const ItemPotion*>(item.get());
    if (!potion) return;
    for (int32_t i = 0; i < BottleCount; ++i) {
        curPotionPiecesTypes[i] = potion->getPotionTypeList()[i];
        if (auto* bottle = Bottle(i) ? Bottle(i)->GetComponent<platform::SkeletonPlayer>() : nullptr)
            bottle->SetSkin(BottleSkin(curPotionPiecesTypes[i]));
    }
}

void Potion::SetChildOffset(platform::Vector3 offset) {
    if (platform::GameObject* root = ElementParts::Child(gameObject(), "root")) root->transform().SetLocalPosition(offset);
}

// Clears only slots that went from a colour to none since the last look. If the copy holds A, D,
// none, none and the item now lists none, D, none, none, only slot 0 is cleared.
void Potion::OnItemMatch(const std::shared_ptr<ItemBase>& item, int32_t) {
    const auto* potion = dynamic_cast<const ItemPotion*>(item.get());
    if (!potion) return;
    const auto now = potion->getPotionTypeList();
    for (int32_t i = 0; i < BottleCount; ++i)
        if (now[i] == PiecesType_None && curPotionPiecesTypes[i] != PiecesType_None) ClearBottle(i, item);
}

// index must lie within 0 to 3, as it goes into the colour array unchecked.
void Potion::ClearBottle(int32_t index, const std::shared_ptr<ItemBase>& item) {
    const PiecesType colour = curPotionPiecesTypes[index];
    // The colour was read above because it is lost here. Marking the slot now keeps a repeated
    // match from clearing it again and lets the IsEmpty test below see this bottle as gone.
    curPotionPiecesTypes[index] = PiecesType_None;
    ElementParts::PlaySound(kBottleSound);
    ElementParts::SetActive(Bottle(index), false);
    const platform::GameObject* slot = GetBottleSlot(index);
    const std::string effect = BottleClearEffect(colour);
    ResourceMgr* resources = GameApp::App().ResMgr();
    // A missing slot, effect name or template costs only the effect; the bottle still counts as
    // cleared.
    if (slot && !effect.empty() && resources && resources->LoadTemplate(effect, effect, false)) {
        if (platform::GameObject* copy = BattleUtils::InstantiateTemplate(effect)) {
            copy->SetParent(part("bottle_effects"), false);
            // Set in world space after parenting, so the copy lands on the slot wherever
            // bottle_effects sits.
            copy->transform().SetPosition(slot->transform().position());
            copy->SetActive(true);
        }
    }
    PlayPotionClickAnimation(index);
    if (!IsEmpty(curPotionPiecesTypes)) return;
    ElementParts::SetActive(part("box_back"), false);
    ElementParts::SetActive(part("box_front"), false);
    ElementParts::PlaySound(kClearSound);
    ElementParts::SetActive(part("box_clear"), true);
    const platform::ObjectRef<Potion> self(this);
    // The reference lets the delayed call notice that the potion is gone, while the captured item
    // stays alive for the callback.
    ElementParts::After(kLeaveDelay, true, [self, item] {
        Potion* potion = self.Get();
        if (!potion || !potion->onItemClear) return;
        // Taken out of the member before it runs, so it fires at most once and a Reset from inside
        // it cannot destroy the function being executed. If Reset emptied the member during the
        // delay, nothing is called.
        const ClearCallback clear = std::move(potion->onItemClear);
        potion->onItemClear = nullptr;
        clear(potion, item);
    });
}

void Potion::PlayPotionClickAnimation(int32_t leftOut) {
    for (const char* box : {"box_back", "box_front"}) ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), std::string("root/") + box), PotionClickAnimationName);
    for (int32_t i = 0; i < BottleCount; ++i) {
        platform::GameObject* bottle = Bottle(i);
        // Bottles cleared earlier are inactive and stay still.
        if (i == leftOut || !bottle || !bottle->activeSelf()) continue;
        ElementParts::PlayOnce(bottle->GetComponent<platform::SkeletonPlayer>(), PotionClickAnimationName);
    }
}

// Undoes what ClearBottle changed, so the object can be used again: box and bottles return, the
// clear animation is hidden and leftover effect copies are destroyed.
void Potion::Reset() {
    onItemClear = nullptr;
    for (const char* name : {"box_back", "box_front", kBottles[0], kBottles[1], kBottles[2], kBottles[3]}) {
        ElementParts::SetActive(part(name), true);
        ElementParts::ClearState(ElementParts::SkeletonAt(gameObject(), std::string("root/") + name));
    }
    ElementParts::SetActive(part("box_clear"), false);
    if (platform::GameObject* effects = part("bottle_effects"))
        while (effects->childCount() > 0) {
            platform::GameObject* old = effects->GetChild(effects->childCount() - 1);
            // The loop runs until childCount is 0, so detaching is what makes it advance, whenever
            // the destruction itself happens.
            old->SetParent(nullptr, false);
            platform::Object::Destroy(old);
        }
    curPotionPiecesTypes.fill(PiecesType_None);
    SetChildOffset({});
}

}  // namespace ElementItem
