#pragma once
// Shows on its object's sprite renderer the script's localised sprite for an image id, and
// refreshes it when the language changes.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/root/EventManager.h"
#include "platform/core/Component.h"

class LocalizeImageUpdate : public platform::Component {
public:
    // The image id; set in the object's template ("LocalizeID") or by code.
    std::string LocalizeID;

    void updateLocalization(const std::string& id);
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    EventManager::LanguageSwitchAction refresh_;
};
