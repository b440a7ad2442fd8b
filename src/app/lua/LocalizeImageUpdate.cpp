/*
 * Keeps a sprite renderer in step with the current language. ReadFields supplies the id, Start
 * subscribes and shows the first sprite, and each language switch runs updateLocalization again
 * with the stored id.
 */
#include "app/lua/LocalizeImageUpdate.h"

#include <nlohmann/json.hpp>

#include "app/lua/LuaMananger.h"
#include "app/root/GameApp.h"
#include "platform/render/Sprite.h"
#include "platform/render/components/SpriteRenderer.h"

void LocalizeImageUpdate::ReadFields(const nlohmann::json& fields) {
    if (auto it = fields.find("LocalizeID"); it != fields.end() && it->is_string()) LocalizeID = it->get<std::string>();
}

void LocalizeImageUpdate::Start() {
    // The delegate is kept so that OnDestroy can remove this same one; it finds the component
    // through a reference and does nothing once that is gone.
    refresh_ = MakeDelegate<void()>([ref = platform::ObjectRef<LocalizeImageUpdate>(this)] {
        if (LocalizeImageUpdate* self = ref.Get()) self->updateLocalization(self->LocalizeID);
    });
    EventManager::AddOnLanguageSwitch(refresh_);
    updateLocalization(LocalizeID);
}

void LocalizeImageUpdate::OnDestroy() {
    if (refresh_) EventManager::RemoveOnLanguageSwitch(refresh_);
}

void LocalizeImageUpdate::updateLocalization(const std::string& id) {
    if (id != LocalizeID) LocalizeID = id;
    LuaMananger* lua = GameApp::App().LuaMgr();
    // With an empty id or no script manager the sprite is null, which replaces whatever the
    // renderer showed before.
    std::shared_ptr<const platform::Sprite> sprite =
        !LocalizeID.empty() && lua ? lua->getLocalizeImage(LocalizeID) : nullptr;
    if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->SetSprite(std::move(sprite));
}
