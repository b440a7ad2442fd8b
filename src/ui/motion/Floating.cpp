/*
 * Each frame's height is computed afresh from the position saved in Start, so rounding never
 * accumulates, and x and z are written back to it.
 */
#include "ui/motion/Floating.h"

#include <cmath>

#include "platform/core/SceneFields.h"

void Floating::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    perRadian = platform::readSceneField(fields, "perRadian", perRadian);
    radius = platform::readSceneField(fields, "radius", radius);
}

void Floating::Start() { rest_ = transform().position(); }

void Floating::Update() {
    phase_ += perRadian;
    transform().SetPosition({rest_.x, rest_.y + std::cos(phase_) * radius, rest_.z});
}
