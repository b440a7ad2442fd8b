/*
 * Drives the view of a safe box: its body and match layer change animation together, and each hit
 * adds a sound and an effect. SetupItem resets the box, keeps the clear callback and shows the
 * starting level; OnItemMatch then passes the new level to DemoteLevel, which puts the callback on
 * a timer at level 0. The curLevel field remembers the last step shown, so that a jump from full
 * to open can be told from an ordinary hit.
 */
#include "battle/elements/stones/ElementSafeBoxControl.h"

#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemSafeBox.h"
#include "engine/foundation/MatchConfig.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/core/ComponentRegistry.h"

namespace {

constexpr float kClearDelay = 2.0f;
constexpr int32_t kFullLevel = 5;

const bool kRegistered = [] {
    platform::ComponentRegistry::Instance().Register<ElementItem::SafeBox>("SafeBox");
    return true;
}();

}  // namespace

namespace ElementItem {

void SafeBox::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    ReadChildPath(fields, "root", rootPath);
    ReadChildPath(fields, "body", bodyPath);
    ReadChildPath(fields, "matchBody", matchBodyPath);
    ReadChildPath(fields, "effects", effectsPath);
    // A list in the fields replaces the present one whole. Entries that are not strings are
    // skipped, so later paths move down an index, and the list stops at 16.
    if (const auto it = fields.find("matchLevelEffects"); it != fields.end() && it->is_array()) {
        matchLevelEffects.clear();
        for (const auto& path : *it)
            if (path.is_string() && matchLevelEffects.size() < 16) matchLevelEffects.push_back(path.get<std::string>());
    }
}

// Null when the child, its player or a valid skeleton is missing, so callers need one test before
// they touch the state.
platform::SkeletonPlayer* SafeBox::skeletonAt(const std::string& path) const {
    platform::GameObject* object = child(path);
    auto* skeleton = object ? object->GetComponent<platform::SkeletonPlayer>() : nullptr;
    return skeleton && skeleton->valid() ? skeleton : nullptr;
}

void SafeBox::playBoth(const std::string& bodyAnimation, const std::string& matchAnimation) {
    // Every animation of the box plays once, its breath too.
    if (platform::SkeletonPlayer* body = skeletonAt(bodyPath)) body->state().SetAnimation(0, bodyAnimation, false);
    if (platform::SkeletonPlayer* match = skeletonAt(matchBodyPath)) match->state().SetAnimation(0, matchAnimation, false);
}

// Only the body takes the given order; the match layer and the particles have fixed orders,
// whatever the caller passes.
void SafeBox::SetSortingOrder(int32_t sortingOrder) {
    const auto setMesh = [this](const std::string& path, int32_t order) {
        if (platform::GameObject* object = child(path))
            if (auto* renderer = object->GetComponent<platform::MeshRenderer>()) renderer->SetSortingOrder(order);
    };
    setMesh(bodyPath, sortingOrder);
    setMesh(matchBodyPath, static_cast<int32_t>(BattleOrderInLayer::Effect_SafeBox_1));
    if (platform::GameObject* effects = child(effectsPath))
        BattleUtils::SetParticleSortingOrder(effects, static_cast<int32_t>(BattleOrderInLayer::Effect_SafeBox_2));
}

void SafeBox::Reset() {
    forgetClear();
    for (const std::string& path : {bodyPath, matchBodyPath})
        if (platform::SkeletonPlayer* skeleton = skeletonAt(path)) skeleton->state().ClearTracks();
    for (const std::string& path : matchLevelEffects)
        if (platform::GameObject* effect = child(path)) effect->SetActive(false);
    // SetChildOffset adds to the position, so a reused box that did not go back to the origin here
    // would drift by half a tile each time.
    if (platform::GameObject* root = child(rootPath)) root->transform().SetLocalPosition({});
}

void SafeBox::SetupItem(platform::GameObject*, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) {
    Reset();
    if (!dynamic_cast<const MatchThree::ItemSafeBox*>(item.get())) return;
    keepClear(std::move(onItemClear));
    SetItemLevel(item->ItemLevel());
    curLevel = item->ItemLevel();
}

void SafeBox::SetItemLevel(int32_t level) {
    // Levels run from 1 to 5 and the names count the other way: level 5 reads index 4 and breathes
    // "lv1-breath".
    if (level < 1 || level > static_cast<int32_t>(breathAnimations.size())) return;
    const char* breath = breathAnimations[static_cast<std::size_t>(level - 1)];
    playBoth(breath, breath);
}

void SafeBox::OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) {
    DemoteLevel(curLevel, curLevel <= 0 && holdsClear() ? clearOnce(item) : nullptr);
}

int32_t SafeBox::MatchSound(int32_t level) {
    switch (level) {
        case 0: return 405;
        case 1: return 406;
        case 2:
        case 3: return 407;
        default: return 408;
    }
}

void SafeBox::DemoteLevel(int32_t level, std::function<void()> onClearComplete) {
    // A hit from 5 to 0 skips the steps between: the body plays index 0, "lv5-lv6", and the match
    // layer index 4, "lv1-lv2".
    if (level == 0 && curLevel == kFullLevel) {
        // Opened from full by one hit: the match layer still shows the first step.
        playBoth(matchAnimations[0], matchAnimations[static_cast<std::size_t>(curLevel - 1)]);
        BattleSounds::Play(MatchSound(0));
    } else if (level >= 0 && level < static_cast<int32_t>(matchAnimations.size())) {
        // A hit from 4 to 3 stores 3, plays "lv2-lv3" on both layers and sound 407.
        curLevel = level;
        const char* step = matchAnimations[static_cast<std::size_t>(level)];
        playBoth(step, step);
        BattleSounds::Play(MatchSound(level));
    }
    PlayMatchEffect(level);
    // Tied to the box's object, so the call is dropped if the object dies within the two seconds.
    if (level == 0 && onClearComplete) BattleManager::DelayedCall(kClearDelay, std::move(onClearComplete), gameObject());
}

void SafeBox::PlayMatchEffect(int32_t level) {
    // The effect list comes from the fields and may be shorter than the levels; a level without an
    // entry lights nothing. A lit effect is turned off again in Reset.
    if (level < 0 || level >= static_cast<int32_t>(matchLevelEffects.size())) return;
    if (platform::GameObject* effect = child(matchLevelEffects[static_cast<std::size_t>(level)])) effect->SetActive(true);
}

void SafeBox::SetChildOffset(float x, float y, float z) {
    if (platform::GameObject* root = child(rootPath)) root->transform().SetLocalPosition(root->transform().localPosition() + platform::Vector3{x, y, z});
}

}  // namespace ElementItem

platform::GameObject* ElementSafeBoxControl::create(const std::shared_ptr<MatchThree::ItemBase>& item) {
    return createWith(item, [](ElementItem::SafeBox& safeBox) {
        // Half a tile along x and half a tile back along y moves the pictures from the centre of
        // the real cell to the middle of the 2 x 2 block.
        safeBox.SetChildOffset(MatchConfig::Cof_TileWidth * 0.5f, MatchConfig::Cof_TileHeight * -0.5f, 0.0f);
    });
}
