#include "ui/lists/carousel/CreateIndex.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/core/SceneManager.h"
#include "ui/SceneRef.h"
#include "ui/lists/carousel/Carousel.h"

namespace Reborn {

void CreateIndex::Awake() {
    if (!templatePath_.empty()) dotTemplate = FindSceneObject(*this, templatePath_);
    if (!containerPath_.empty()) dotsContainer = FindSceneObject(*this, containerPath_);
    carousel = carouselPath_.empty() ? GetComponent<Carousel>() : FindSceneComponent<Carousel>(*this, carouselPath_);
}

void CreateIndex::CreatDians() {
    const Carousel* owner = carousel.Get();
    platform::GameObject* source = dotTemplate.Get();
    platform::GameObject* container = dotsContainer.Get();
    if (!owner || owner->CellCount() < 2 || created_ || !source || !container) return;
    created_ = true;
    for (int32_t i = 0; i < owner->CellCount(); ++i) {
        platform::GameObject* dot = engine().scenes().Copy(*source, container);
        if (!dot) break;
        dot->SetActive(true);
        dots_.emplace_back(dot);
    }
    SetDot(0, true);
    lastIndex_ = 0;
}

void CreateIndex::ChangeCurDian(int32_t index) {
    if (index == lastIndex_) return;
    SetDot(lastIndex_, false);
    SetDot(index, true);
    lastIndex_ = index;
}

void CreateIndex::SetDot(int32_t index, bool current) {
    if (index < 0 || index >= static_cast<int32_t>(dots_.size())) return;
    platform::GameObject* dot = dots_[static_cast<std::size_t>(index)].Get();
    platform::GameObject* cur = dot ? dot->FindChild("curPage") : nullptr;
    platform::GameObject* other = dot ? dot->FindChild("notPage") : nullptr;
    if (!cur || !other) return;
    cur->SetActive(current);
    other->SetActive(!current);
}

void CreateIndex::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    templatePath_ = platform::readSceneField(fields, "dotTemplate", templatePath_);
    containerPath_ = platform::readSceneField(fields, "dotsContainer", containerPath_);
    carouselPath_ = platform::readSceneField(fields, "carousel", carouselPath_);
}

}  // namespace Reborn
