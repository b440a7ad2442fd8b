#pragma once
// How the town gets its object templates and sprites: templates by name through the engine's
// content source (which the app host points at its asset bundles; a template is its own bundle),
// sprites out of the sprite cache or their atlas bundles.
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
using SpriteArrived = std::function<void(std::shared_ptr<const platform::Sprite>)>;
// A sprite of the game's atlases by name: handed over at once when the sprite cache holds it;
// otherwise the atlas the sprite list names for it is loaded in the background and the sprite
// handed over on arrival (nothing arrives once the host is gone). A name that no atlas lists,
// or an atlas that cannot be loaded, gives nothing: arrived is not called, with one warning.
void LoadSprite(platform::Component& host, const std::string& name, SpriteArrived arrived);
// Calls back after the seconds of game time (or unscaled time); at once when seconds <= 0. Not
// called once the host is destroyed.
void CallLater(platform::Component& host, float seconds, bool unscaled, std::function<void()> callback);

}  // namespace world
