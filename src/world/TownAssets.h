#pragma once
// How the town gets its object templates and sprites: templates by name through the engine's
// content source (which the app host points at its asset bundles; a template is its own bundle),
// sprites through the render system (the game's art, else the engine's labelled placeholder).
// Calls that wait for a moment hang on a host component and are dropped with it.

#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace world {

std::shared_ptr<platform::Template> LoadTemplate(platform::Engine& engine, const std::string& name);
// A new copy of the named template under the parent; null (with one log line) when it is missing.
platform::GameObject* InstantiateTemplate(platform::Engine& engine, const std::string& name, platform::GameObject* parent);
// Loads the template in a later frame, as a loader reading from a bundle would, and hands it over
// (null when it is missing); nothing arrives once the host is gone.
void LoadTemplateAsync(platform::Component& host, const std::string& name,
                       std::function<void(std::shared_ptr<platform::Template>)> arrived);
std::shared_ptr<const platform::Sprite> FindSprite(platform::Engine& engine, const std::string& name);
// Calls back after the seconds of game time (or unscaled time); at once when seconds <= 0. Not
// called once the host is destroyed.
void CallLater(platform::Component& host, float seconds, bool unscaled, std::function<void()> callback);

}  // namespace world
