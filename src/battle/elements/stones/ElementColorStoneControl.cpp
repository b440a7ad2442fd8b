/*
 * Shows a coloured stone, its level and its hit effects on a pooled object. SetupItem resets the
 * component and dresses it for the item, and the colour found then also picks the effects for the
 * rest of that use. A hit that leaves a level changes the sprite; the last one hides the body,
 * plays the closing effects and schedules the clear callback. The colour, the last shown level and
 * the two effect references are shared by these steps, so Reset has to come before a new item.
 */
#include "battle/elements/stones/ElementColorStoneControl.h"

#include <fmt/format.h>

#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemColourStone.h"
#include "platform/anim/Animator.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/core/ComponentRegistry.h"

namespace {

constexpr int32_t kClearSound = 76;
// Seconds for which the object stays after the last hit, so the closing effects can play before it
// is given back.
constexpr float kClearDelay = 1.0f;

const bool kRegistered = [] {
    platform::ComponentRegistry::Instance().Register<ElementItem::ColorStone>("ColorStone");
    return true;
}();

}  // namespace

namespace ElementItem {

// These words are part of sprite and child names, so they must match the assets: PiecesType_B at
// level 2 gives "element_colorstone_yellow_2".
const std::map<MatchThree::PiecesType, std::string>& ColorStone::stoneColors() {
    static const std::map<MatchThree::PiecesType, std::string> colors = {
        {MatchThree::PiecesType_A, "red"},   {MatchThree::PiecesType_B, "yellow"}, {MatchThree::PiecesType_C, "white"},
        {MatchThree::PiecesType_D, "blue"},  {MatchThree::PiecesType_E, "green"},  {MatchThree::PiecesType_F, "purple"}};
    return colors;
}

void ColorStone::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    ReadChildPath(fields, "body", bodyPath);
    ReadChildPath(fields, "effect", effectPath);
}

void ColorStone::SetSortingOrder(int32_t sortingOrder) {
    if (platform::GameObject* stone = body())
        if (auto* sprite = stone->GetComponent<platform::SpriteRenderer>()) sprite->SetSortingOrder(sortingOrder);
    // The effects lie one order above the body: 11 when the body has 10.
    if (platform::GameObject* effects = effect())
        if (auto* group = effects->GetComponent<platform::SortingGroup>()) group->SetSortingOrder(sortingOrder + 1);
}

void ColorStone::Reset() {
    curItemLevel = 0;
    // Ends the current use, so a clear still waiting from it does nothing to the next stone.
    forgetClear();
    color.clear();
    // The last hit hides the body, and a reused object would otherwise stay without one.
    if (platform::GameObject* stone = body()) stone->SetActive(true);
}

void ColorStone::SetupItem(platform::GameObject*, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) {
    Reset();
    if (item) SetBodySprite(*item, item->ItemLevel());
    keepClear(std::move(onItemClear));
}

void ColorStone::SetBodySprite(const MatchThree::ItemBase& item, int32_t level) {
    // The colour is looked up once per use, and later level changes keep it. An item that is no
    // colour stone, or has an unlisted type, leaves it empty, which turns all effects off and
    // repeats the lookup next time.
    if (color.empty()) {
        const auto* stone = dynamic_cast<const MatchThree::ItemColourStone*>(&item);
        const auto found = stone ? stoneColors().find(stone->MatchPiecesType) : stoneColors().end();
        if (found != stoneColors().end()) color = found->second;
        SetEffect(color);
    }
    gameObject()->SetName(color + "stone_" + std::to_string(level));
    if (platform::GameObject* stone = body()) BattleUtils::SetSprite(stone, fmt::format("element_colorstone_{0}_{1}", color, level));
    curItemLevel = level;
}

void ColorStone::SetEffect(const std::string& colorWord) {
    matchFxLevel_v1v2.Reset();
    matchFxLevel_v3.Reset();
    platform::GameObject* effects = effect();
    if (!effects) return;
    for (std::size_t i = 0; i < effects->childCount(); ++i) effects->GetChild(i)->SetActive(false);
    platform::GameObject* own = colorWord.empty() ? nullptr : effects->FindChild(colorWord);
    if (!own) return;
    // The colour's group is switched on while its two effects are switched off below, so that a
    // hit only has to activate the effect itself.
    own->SetActive(true);
    matchFxLevel_v1v2 = own->FindChild("eff_element_colorstone_" + colorWord + "_1");
    matchFxLevel_v3 = own->FindChild("eff_element_colorstone_" + colorWord);
    for (platform::GameObject* fx : {matchFxLevel_v1v2.Get(), matchFxLevel_v3.Get()})
        if (fx) fx->SetActive(false);
}

void ColorStone::PlayEffectFx(platform::GameObject* effect) {
    if (!effect) return;
    // Switching it off first makes an effect that is still active from an earlier hit start again.
    effect->SetActive(false);
    effect->SetActive(true);
}

void ColorStone::OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) {
    BattleSounds::Play(kClearSound);
    if (curLevel > 0) {
        if (item) SetBodySprite(*item, curLevel);
        PlayEffectFx(matchFxLevel_v1v2.Get());
        if (platform::GameObject* stone = body())
            if (auto* animator = stone->GetComponent<platform::Animator>()) animator->Play("rock");
        return;
    }
    PlayEffectFx(matchFxLevel_v3.Get());
    // curItemLevel is still the level shown before this hit, because this path does not call
    // SetBodySprite. A stone cleared from level 3 plays both effects, one cleared from level 1
    // only the first.
    if (curItemLevel == 2 || curItemLevel == 3) PlayEffectFx(matchFxLevel_v1v2.Get());
    if (platform::GameObject* stone = body()) stone->SetActive(false);
    // A second final hit within the delay schedules another call, but the first to run takes the
    // callback and ends the use, so the other does nothing.
    if (holdsClear()) BattleManager::DelayedCall(kClearDelay, clearOnce(item), gameObject());
}

}  // namespace ElementItem
