#pragma once
// An object template: one object entry of the scene format (an object tree with components
// and fields), checked when it is read and built into new scene objects on demand.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Engine;
class GameObject;

class Template {
public:
    // Throws SceneError when the text is not one well-formed object entry, names a component
    // type that is not registered, or gives a field a value its component refuses.
    static std::shared_ptr<Template> Parse(std::string name, const std::string& text);
    // The template of that name from the engine's content source, cached; null with one log
    // line when it is missing or malformed.
    static std::shared_ptr<Template> Load(Engine& engine, const std::string& name);

    Template(std::string name, nlohmann::json description);

    const std::string& name() const { return name_; }
    const nlohmann::json& description() const { return description_; }
    // Builds a new object tree in the engine, under the parent or as a root of the active scene.
    // Never throws: a tree that cannot be built logs once and gives an empty placeholder object.
    GameObject* Instantiate(Engine& engine, GameObject* parent = nullptr) const;

private:
    std::string name_;
    nlohmann::json description_;
};

}  // namespace platform
