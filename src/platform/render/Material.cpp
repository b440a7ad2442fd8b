/*
 * Builds materials from JSON and serves them by name out of a map. Loading passes each entry
 * through the same setters that other callers use, so the tint and blend kept beside the
 * properties follow the loaded values. Lookups hand out shared pointers, so a change made through
 * one is seen by every holder of that material.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

constexpr std::size_t kMaxMaterials = 4096;
constexpr const char* kTintProperty = "_Color";

Color ColorFromJson(const nlohmann::json& value) {
    // Uses the JSON library's own exception type so that the catch in Load skips a wrongly shaped
    // colour just as it skips a value of the wrong type.
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        throw nlohmann::json::type_error::create(302, "a colour is an array of 3 or 4 numbers", &value);
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value.size() == 4 ? value[3].get<float>() : 1.0f};
}

}  // namespace

Material::Material(std::string name, std::string style) : name_(std::move(name)) { SetStyle(std::move(style)); }

void Material::SetStyle(std::string style) {
    style_ = std::move(style);
    // The match is exact, case included; any other string, even an empty one, blends by alpha.
    blend_ = style_ == "Sprites/Additive" ? BlendMode::Additive : BlendMode::Alpha;
}

void Material::SetColor(const std::string& property, Color value) {
    colors_[property] = value;
    // tint_ mirrors the map entry, so a write to colors_ that bypasses this method would leave the
    // drawn tint stale.
    if (property == kTintProperty) tint_ = value;
}

bool Material::HasProperty(const std::string& property) const {
    return floats_.count(property) != 0 || colors_.count(property) != 0;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& entry) {
    auto material = std::make_shared<Material>(entry.at("name").get<std::string>(),
                                               entry.value("style", std::string(kDefaultStyle)));
    // Both objects need names: items() only refers to the object it walks, and a temporary made in
    // the loop header could be gone before the first step.
    const nlohmann::json floats = entry.value("floats", nlohmann::json::object());
    const nlohmann::json colors = entry.value("colors", nlohmann::json::object());
    if (!floats.is_object() || !colors.is_object())
        throw nlohmann::json::type_error::create(302, "\"floats\" and \"colors\" are objects", &entry);
    for (const auto& [key, value] : floats.items()) material->SetFloat(key, value.get<float>());
    for (const auto& [key, value] : colors.items()) material->SetColor(key, ColorFromJson(value));
    return material;
}

// The default material is held outside the map, so Find("Default") does not return it.
MaterialLibrary::MaterialLibrary() : default_(std::make_shared<Material>("Default")) {}

void MaterialLibrary::Register(std::shared_ptr<Material> material) {
    if (!material) return;
    const std::string name = material->name();
    // Replaces an earlier material of the same name; those who already hold the old one keep
    // drawing with it.
    materials_[name] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    Warn("missing material: " + name + " (drawn with the default style)");
    auto stand_in = std::make_shared<Material>(name);
    materials_[name] = stand_in;  // the warning is given once
    return stand_in;
}

void MaterialLibrary::Load(const nlohmann::json& document) {
    const auto it = document.find("materials");
    if (it == document.end() || !it->is_array()) {
        Warn("material list without a \"materials\" array");
        return;
    }
    for (const auto& entry : *it) {
        if (materials_.size() >= kMaxMaterials) {
            Warn("too many materials; the rest are skipped");
            return;
        }
        try {
            // Registration follows a complete parse, so an entry that throws halfway leaves
            // nothing in the map.
            Register(Material::FromJson(entry));
        } catch (const nlohmann::json::exception& error) {
            Warn(std::string("bad material entry: ") + error.what());
        }
    }
}

void MaterialLibrary::Warn(const std::string& message) const {
    if (warn_) warn_(message);
}

}  // namespace platform
