#pragma once
// Fills the text of its object with the script's localised text for an id, and refreshes it
// when the language changes. The text goes to the object's text mesh.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/root/EventManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class TextRenderer;
}  // namespace platform

class LocalizeTextUpdate : public platform::Component {
public:
    static constexpr const char* NameReplaceLabel = "<playername>";

    // The text id; set in the object's template ("LocalizeID") or by code.
    std::string LocalizeID;
    // Format arguments of the text ({0}, {1}, ...), when set.
    std::optional<std::vector<std::string>> fillList;

    void updateLocalization(const std::string& id);
    void setFillList(std::vector<std::string> args);
    // When true, "<playername>" in the text becomes the player's name.
    void EnableNameLabel(bool enable) { enableNameLabel_ = enable; }

    platform::TextRenderer* textMesh() const;
    void SetTextMesh(platform::TextRenderer* mesh);

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::string Localized() const;

    platform::ObjectRef<platform::TextRenderer> textMesh_;
    bool enableNameLabel_ = false;
    EventManager::LanguageSwitchAction refresh_;
};
