/*
 * Keeps a row of page dots in step with a carousel. ReadFields stores three object paths, Awake
 * turns them into references, CreatDians copies the template into the container, and ChangeCurDian
 * then moves the highlight from the old dot to the new one. The paths have to be read before
 * Awake, and there are no dots to switch until CreatDians has run with the carousel, template and
 * container all present.
 */
#include "ui/lists/carousel/CreateIndex.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/core/SceneManager.h"
#include "ui/SceneRef.h"
#include "ui/lists/carousel/Carousel.h"

namespace Reborn {

namespace {

// Like a scene path, but "/Root/Child" below this object's own root also finds an inactive
// object (a hidden dot template).
platform::GameObject* FindEvenInactive(const platform::Component& from, const std::string& path) {
    platform::GameObject* root = from.gameObject();
    while (root && root->parent()) root = root->parent();
    // The search starts at 1 to pass the leading slash. With the root named "Root", "/Root/A/B"
    // gives slash 5, the compared name is "Root" and FindChild receives "A/B". Other paths fall
    // back to FindSceneObject.
    const std::size_t slash = path.find('/', 1);
    if (!root || path.size() < 2 || path.front() != '/' || slash == std::string::npos || path.substr(1, slash - 1) != root->name()) {
        return FindSceneObject(from, path);
    }
    return root->FindChild(path.substr(slash + 1));
}

}  // namespace

void CreateIndex::Awake() {
    if (!templatePath_.empty()) dotTemplate = FindEvenInactive(*this, templatePath_);
    if (!containerPath_.empty()) dotsContainer = FindEvenInactive(*this, containerPath_);
    carousel = carouselPath_.empty() ? GetComponent<Carousel>() : FindSceneComponent<Carousel>(*this, carouselPath_);
}

void CreateIndex::CreatDians() {
    const Carousel* owner = carousel.Get();
    platform::GameObject* source = dotTemplate.Get();
    platform::GameObject* container = dotsContainer.Get();
    // created_ is still false on this return, so a call made too early, before the carousel has
    // two cells, can be repeated later.
    if (!owner || owner->CellCount() < 2 || created_ || !source || !container) return;
    created_ = true;
    for (int32_t i = 0; i < owner->CellCount(); ++i) {
        platform::GameObject* dot = engine().scenes().Copy(*source, container);
        if (!dot) break;
        // The template may be inactive, so its copy is switched on here.
        dot->SetActive(true);
        dots_.emplace_back(dot);
    }
    SetDot(0, true);
    lastIndex_ = 0;
}

void CreateIndex::ChangeCurDian(int32_t index) {
    if (index == lastIndex_) return;
    // lastIndex_ starts at -1 and SetDot ignores indexes outside dots_, so this is harmless while
    // no dot is current.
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
