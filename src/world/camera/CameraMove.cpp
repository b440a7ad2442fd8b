/*
 * Each Update turns the pointer into a goal given as a fraction of the screen, runs one spring
 * step toward it and puts the object at the matching spot of the range. Start comes first, since
 * it resolves the range and reads the screen size once. Without a range the spring still runs, but
 * the object stays put.
 */
#include "world/camera/CameraMove.h"

#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "world/SceneLinks.h"

#include <nlohmann/json.hpp>

void CameraMove::ReadFields(const nlohmann::json& fields) {
    Active = fields.value("Active", Active);
    strength = fields.value("strength", strength);
    damping = fields.value("damping", damping);
    LeftRightInverted = fields.value("LeftRightInverted", LeftRightInverted);
    UpDownInverted = fields.value("UpDownInverted", UpDownInverted);
    moveRange = world::ReadLink(fields, "moveRange", moveRange);
}

void CameraMove::Start() {
    range = world::ResolveLink(*gameObject(), moveRange);
    if (const platform::Input* input = platform::Input::Of(engine()))
        screenSize = {static_cast<float>(input->screenWidth()), static_cast<float>(input->screenHeight())};
    // A desktop window stays as the player placed it.
    Log::LogDebug("[CameraMove] would switch the display to full screen");
    posGoal = posCurrent = {0.5f, 0.5f};
    vel = {};
}

void CameraMove::Update() {
    if (!Active) return;
    const platform::Input* input = platform::Input::Of(engine());
    posGoal = {0.5f, 0.5f};
    if (input && (input->getMouseButton(platform::MouseButton::Left) || input->touchCount() > 0) && screenSize.x > 0.0f &&
        screenSize.y > 0.0f) {
        const platform::Vector2 pointer = input->touchCount() > 0 ? input->getTouch(0).position : input->mousePosition();
        float gx = pointer.x / screenSize.x;
        float gy = pointer.y / screenSize.y;
        // Mirrored unless inverted: a pointer at 20% of the width gives a goal of 0.8.
        if (!LeftRightInverted) gx = 1.0f - gx;
        if (UpDownInverted) gy = 1.0f - gy;
        posGoal = {gx, gy};
    }
    // One step per call, with no frame time in it. With strength 0.1 and damping 0.5, going from
    // rest at 0.5 toward 1, the speed is 0.05 and then 0.07, so the position reaches 0.55 and then
    // 0.62.
    acc = (posGoal - posCurrent) * strength - vel * damping;
    vel = vel + acc;
    posCurrent = posCurrent + vel;
    platform::GameObject* space = range.Get();
    if (!space) return;
    // Taking off 0.5 maps the centre to the range's local origin.
    const platform::Vector3 world = space->transform().TransformPoint({posCurrent.x - 0.5f, posCurrent.y - 0.5f, 0.0f});
    const float z = transform().position().z;
    transform().SetPosition({world.x, world.y, z});
}
