#include "battle/view/BattleUtils.h"

#include <vector>

#include <fmt/format.h>

#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "battle/elements/ElementProperty.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/RendererComponent.h"
#include "platform/render/components/SpriteRenderer.h"

void BattleUtils::SetSprite(platform::GameObject* target, const std::string& spriteName) {
    if (!target) return;
    ResourceMgr* resources = GameApp::App().ResMgr();
    const auto sprite = resources ? resources->GetSprite(spriteName) : nullptr;
    if (!sprite) return;
    auto* renderer = target->GetComponent<platform::SpriteRenderer>();
    if (!renderer) {
        Log::LogError(fmt::format("[battle] {0} has no sprite renderer for sprite {1}", target->name(), spriteName));
        return;
    }
    renderer->SetSprite(sprite->sprite());
}

void BattleUtils::SetSpriteSortingOrder(platform::GameObject* target, BattleOrderInLayer order) {
    SetSpriteSortingOrderNumber(target, static_cast<int32_t>(order));
}

void BattleUtils::SetSpriteSortingOrderNumber(platform::GameObject* target, int32_t order) {
    if (!target) return;
    auto* renderer = target->GetComponent<platform::SpriteRenderer>();
    if (!renderer) {
        Log::LogError(fmt::format("[battle] {0} has no sprite renderer for sorting order {1}", target->name(), order));
        return;
    }
    renderer->SetSortingOrder(order);
}

void BattleUtils::SetPieceSortingOrder(platform::GameObject* target, int32_t order) {
    SetSpriteSortingOrderNumber(target, order);
    if (auto* property = target ? target->GetComponent<ElementProperty>() : nullptr; property && property->HasAttachNodes())
        property->SetAttchNodeOrder(order + 1);
}

void BattleUtils::SetParticleSortingOrder(platform::GameObject* target, int32_t order) {
    if (!target) return;
    std::vector<platform::GameObject*> open{target};
    while (!open.empty()) {
        platform::GameObject* object = open.back();
        open.pop_back();
        for (auto* renderer : object->GetComponents<platform::RendererComponent>())
            if (renderer->enabled()) renderer->SetSortingOrder(order);
        for (std::size_t i = 0; i < object->childCount(); ++i)
            if (platform::GameObject* child = object->GetChild(i); child->activeSelf()) open.push_back(child);
    }
}
