#pragma once
// Scene descriptions of a building, an airship and a totem: a labelled skeleton on the child
// "mesh" with a still "lock" pose and a looping "unlock", a box and an outline.

#include <nlohmann/json.hpp>

#include <string>

inline nlohmann::json BuildingSkeleton() {
    return nlohmann::json::parse(R"({
        "bones": [{"name": "root"}, {"name": "roof", "parent": "root", "y": 0.5}],
        "animations": [
            {"name": "lock", "duration": 0},
            {"name": "unlock", "duration": 1.0, "bones": {"roof": {"rotate": [[0, 0], [0.5, 10], [1.0, 0]]}}},
            {"name": "breath", "duration": 2.0},
            {"name": "jh", "duration": 0.5},
            {"name": "close_breath", "duration": 1.0},
            {"name": "open", "duration": 0.5},
            {"name": "over", "duration": 0.5},
            {"name": "wave", "duration": 0.25}
        ]})");
}

inline nlohmann::json BuildingObject(const std::string& name, const std::string& type, int id, float x = 0.0f, float y = 0.0f) {
    nlohmann::json mesh = {{"name", "mesh"},
                           {"components", nlohmann::json::array({{{"type", "MeshRenderer"}},
                                                                 {{"type", "SkeletonAnimation"}, {"fields", {{"skeleton", BuildingSkeleton()}}}},
                                                                 {{"type", "BoxCollider2D"}, {"fields", {{"size", {4, 3}}}}},
                                                                 {{"type", "OutlineSwitch"}}})}};
    return {{"name", name},
            {"transform", {{"position", {x, y, 0}}}},
            {"components", nlohmann::json::array({{{"type", type}, {"fields", {{"id", id}}}}})},
            {"children", nlohmann::json::array({mesh})}};
}
