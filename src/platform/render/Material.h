#pragma once
// Materials: named draw styles of ours with properties. A renderer draws with a material; the
// material's style decides how its pixels combine ("Sprites/Additive" adds, every other style
// blends by alpha) and its "_Color" tints every draw. Other properties (floats, colours) are
// kept for the views that read and set them (a shader's parameters, by name).

#include "platform/render/Geometry.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

enum class BlendMode : uint8_t { Alpha, Additive };

class Material {
public:
    static constexpr const char* kDefaultStyle = "Sprites/Default";

    explicit Material(std::string name, std::string style = kDefaultStyle);

    const std::string& name() const { return name_; }
    const std::string& style() const { return style_; }
    void SetStyle(std::string style);

    bool HasProperty(const std::string& property) const;
    float GetFloat(const std::string& property) const;  // 0 when unset
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    Color GetColor(const std::string& property) const;  // white when unset
    void SetColor(const std::string& property, Color value);
    // Offset of the main texture in texture coordinates (scrolling textures).
    Vector2 textureOffset() const { return textureOffset_; }
    void SetTextureOffset(Vector2 offset) { textureOffset_ = offset; }

    // What the draw list carries for every draw: the "_Color" tint and the blend, kept at hand
    // as the colour and style are set.
    Color tint() const { return tint_; }
    BlendMode blend() const { return blend_; }

    // An own copy that a renderer can change without touching the shared one.
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    // {"name": "glow", "style": "Sprites/Additive", "floats": {"_Speed": 2}, "colors": {"_Color": [1, 1, 0, 1]}}
    // Throws nlohmann::json::exception on a malformed entry.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& entry);

private:
    std::string name_;
    std::string style_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    Vector2 textureOffset_;
    Color tint_;
    BlendMode blend_ = BlendMode::Alpha;
};

// Materials by name. An unknown name gets a default material of that name (so the object still
// draws) and one warning.
class MaterialLibrary {
public:
    using WarningSink = std::function<void(const std::string&)>;

    MaterialLibrary();

    void SetWarningSink(WarningSink sink) { warn_ = std::move(sink); }
    void Register(std::shared_ptr<Material> material);
    bool Contains(const std::string& name) const { return materials_.count(name) != 0; }
    std::shared_ptr<Material> Find(const std::string& name);
    // The material drawn when a renderer names none.
    const std::shared_ptr<Material>& defaultMaterial() const { return default_; }
    // Adds every entry of {"materials": [...]}; a bad entry is skipped with a warning.
    void Load(const nlohmann::json& document);

private:
    void Warn(const std::string& message) const;

    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::shared_ptr<Material> default_;
    WarningSink warn_;
};

}  // namespace platform
