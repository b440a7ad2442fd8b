/*
 * Walks a sprite along a path borrowed from a PathSelector. Starting a walk releases the previous
 * path, obtains a new one and hands it to BeginWalk; from then on Update advances the walker while
 * the path reference is alive. At the end Update runs the completion and gives the path back,
 * unless the completion has started another walk. Sprite loading and fading work independently of
 * walking.
 */
#include "world/mapitems/PathActor.h"

#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/EngineTweens.h"
#include "world/SceneLinks.h"
#include "world/TownAssets.h"
#include "world/camera/CameraController.h"
#include "world/mapitems/PathSelector.h"

#include <nlohmann/json.hpp>

#include <cmath>

void PathActor::ReadFields(const nlohmann::json& fields) {
    selectorLink = world::ReadLink(fields, "pathSelector", selectorLink);
    cameraLink = world::ReadLink(fields, "followCamera", cameraLink);
    speed = fields.value("speed", speed);
}

void PathActor::Awake() {
    sprite = gameObject()->GetComponentInChildren<platform::SpriteRenderer>(true);
    if (auto* object = world::ResolveLink(*gameObject(), selectorLink)) pathSelector = object->GetComponent<PathSelector>();
    if (auto* object = world::ResolveLink(*gameObject(), cameraLink)) followCamera = object->GetComponent<CameraController>();
}

void PathActor::SetPathSelector(PathSelector* selector) {
    pathSelector = selector;
}

void PathActor::SetFollowCamera(CameraController* camera) {
    followCamera = camera;
}

void PathActor::SetActorSprite(const std::string& spriteName) {
    if (!sprite) return;
    requestedSprite_ = spriteName;
    platform::ObjectRef<PathActor> self(this);
    world::LoadSprite(*this, spriteName, [self, spriteName](std::shared_ptr<const platform::Sprite> found) {
        PathActor* actor = self.Get();
        platform::SpriteRenderer* shown = actor ? actor->sprite.Get() : nullptr;
        if (shown && found && actor->requestedSprite_ == spriteName) shown->SetSprite(std::move(found));
    });
}

void PathActor::ReleasePath() {
    // The pointer is copied first because path and completion are cleared before the selector is
    // told. The completion of a walk broken off this way is dropped, not run.
    platform::PathCreator* current = path.Get();
    path.Reset();
    OnWalkComplete = nullptr;
    if (auto* selector = pathSelector.Get(); selector && current) selector->Release(current);
}

void PathActor::BeginWalk(platform::PathCreator* walkPath, float walkSpeed, Completion onComplete) {
    distanceTravelled = 0.0f;
    // NaN or positive infinity would spoil distanceTravelled and end the walk after one step; such
    // a speed becomes 0 and the walker stays at the start of its path.
    speed = std::isfinite(walkSpeed) ? walkSpeed : 0.0f;
    OnWalkComplete = std::move(onComplete);
    path = walkPath;
}

void PathActor::WalkByPath(int32_t pathIndex, float walkSpeed, Completion onComplete) {
    // The current walk is given up before the lookup, so an unknown index also stops the walker.
    ReleasePath();
    PathSelector* selector = pathSelector.Get();
    platform::PathCreator* preset = selector ? selector->GetPresetPath(pathIndex) : nullptr;
    if (!preset) {
        Log::LogWarning("Can not found preset path index: " + std::to_string(pathIndex));
        return;
    }
    BeginWalk(preset, walkSpeed, std::move(onComplete));
}

void PathActor::WalkByPoints(float fromX, float fromY, float toX, float toY, float walkSpeed, Completion onComplete) {
    ReleasePath();
    PathSelector* selector = pathSelector.Get();
    if (!selector) {
        Log::LogWarning("path actor " + gameObject()->name() + " has no path selector");
        return;
    }
    // Both ends take the walker's own depth, as the caller supplies just x and y.
    const float z = transform().position().z;
    BeginWalk(selector->GeneratePath({fromX, fromY, z}, {toX, toY, z}), walkSpeed, std::move(onComplete));
}

void PathActor::Update() {
    platform::PathCreator* current = path.Get();
    if (!current) return;
    const float length = current->path().length();
    // A path without length is walked at once: the walk ends, its completion runs.
    if (distanceTravelled < length) {
        // At speed 5 and 0.1 seconds a frame the distance grows by 0.5: a path of length 1.2 is
        // finished in the third frame at 1.5, where Stop holds the point at the path's end.
        distanceTravelled += speed * time().deltaTime();
        const platform::Vector3 point = current->path().GetPointAtDistance(distanceTravelled, platform::EndOfPathInstruction::Stop);
        transform().SetPosition({point.x, point.y, transform().position().z});
        if (auto* camera = followCamera.Get()) camera->LookAt(transform().position(), false);
    }
    if (distanceTravelled < length) return;
    if (OnWalkComplete) {
        // The call runs on a copy because the completion may begin the next walk, which reassigns
        // OnWalkComplete while the function is still executing.
        const Completion done = OnWalkComplete;
        done();
    }
    // A completion that began the next walk has released this path already.
    if (path.Get() == current) ReleasePath();
}

platform::Vector2 PathActor::GetPathEndPoint(int32_t pathIndex) const {
    const PathSelector* selector = pathSelector.Get();
    const platform::PathCreator* preset = selector ? selector->GetPresetPath(pathIndex) : nullptr;
    return preset ? preset->path().endPoint().xy() : platform::Vector2{};
}

void PathActor::SetAnimation(bool isFadeIn, float duration) {
    auto* renderer = sprite.Get();
    if (!renderer || !renderer->sprite()) return;
    platform::ObjectRef<platform::SpriteRenderer> target(renderer);
    auto tween = platform::tweenManagerOf(engine()).value(isFadeIn ? 0.0f : 1.0f, isFadeIn ? 1.0f : 0.0f, duration, [target](float alpha) {
        if (auto* r = target.Get()) {
            // The colour is read afresh at each step, so the fade changes alpha and keeps a tint
            // that was set meanwhile.
            platform::Color c = r->color();
            c.a = alpha;
            r->SetColor(c);
        }
    });
    tween->setTarget(renderer, platform::aliveWhile(*renderer));
}
