/*
 * Runs skeleton decorations on a shared base that finds the skeleton and ties it to culling. A
 * crow is moved in Update through Fly, TurnEnd and Idle, while a leaf sets up one looping track
 * entry and needs no update of its own. Culling and the crow's states both switch the same enabled
 * flag of the animation, so the latest call decides.
 */
#include "world/mapobjects/MapObject.h"

#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "world/SceneLinks.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace MapObjects {

void MapObject::ReadFields(const nlohmann::json& fields) {
    skeletonLink_ = world::ReadLink(fields, "skeleton", skeletonLink_);
}

void MapObject::Init() {
    if (platform::GameObject* linked = world::ResolveLink(*gameObject(), skeletonLink_))
        skeleton_ = linked->GetComponent<platform::SkeletonAnimation>();
    // A link that yields no skeleton falls back to this search, and if it fails too, the object
    // gets neither collider nor culling.
    if (!skeleton_) skeleton_ = gameObject()->GetComponentInChildren<platform::SkeletonAnimation>(true);
    platform::SkeletonAnimation* animation = skeleton_.Get();
    if (!animation) return;
    animation->Initialize();
    platform::GameObject* holder = animation->gameObject();
    auto* box = holder->AddComponent<platform::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->FitToRenderer();
    // The collider and the culling object sit on the skeleton's object, which may be a child, so
    // the target has to be named for OnCulling to reach this component.
    holder->AddComponent<CullingObject>()->SetCullingTarget(this);
}

void MapObject::OnCulling(bool isCulling) {
    SetAnimationOn(!isCulling);
}

void MapObject::SetAnimationOn(bool on) {
    if (auto* animation = skeleton_.Get()) animation->SetEnabled(on);
}

// ---- Crow

void Crow::ReadFields(const nlohmann::json& fields) {
    MapObject::ReadFields(fields);
    flyOnAwake = fields.value("flyOnAwake", flyOnAwake);
    flyPathLink = world::ReadLink(fields, "flyPath", flyPathLink);
    // An absent field gives Left, and so does any number other than 1.
    initFlyDirection = fields.value("initFlyDirection", 0) == 1 ? Direction::Right : Direction::Left;
    flySpeed = fields.value("flySpeed", flySpeed);
    const int32_t instruction = fields.value("flyPathInstruction", static_cast<int32_t>(flyPathInstruction));
    // An out-of-range number keeps the current instruction, so the cast cannot produce an unnamed
    // value.
    if (instruction >= 0 && instruction <= 2) flyPathInstruction = static_cast<platform::EndOfPathInstruction>(instruction);
    loopFly = fields.value("loopFly", loopFly);
    loopIntervalSeconds = fields.value("loopIntervalSeconds", loopIntervalSeconds);
}

void Crow::Init() {
    MapObject::Init();
    if (platform::GameObject* linked = world::ResolveLink(*gameObject(), flyPathLink)) flyPath = linked->GetComponent<platform::PathCreator>();
    if (flyOnAwake) DoFly();
    else SetState(FlyState::Idle);
    // Comes after DoFly so that it can undo it: without a skeleton or path isFlying is cleared and
    // Update returns at once.
    if (!skeleton_ || !flyPath) Stop();
    SyncDiretion(initFlyDirection);
}

// Called in mid-flight, this restarts at the beginning of the path while the animation stays as it
// is, because SetState ignores an unchanged state.
void Crow::DoFly() {
    distanceTravelled = 0.0f;
    idleSeconds = 0.0f;
    isFlying = true;
    SetState(FlyState::Fly);
}

void Crow::Stop() {
    distanceTravelled = 0.0f;
    idleSeconds = 0.0f;
    isFlying = false;
    SetState(FlyState::Idle);
}

// Clears progress only; isFlying and the state stay as they are.
void Crow::Reset() {
    distanceTravelled = 0.0f;
    idleSeconds = 0.0f;
}

void Crow::SetState(FlyState newState) {
    if (newState == state) return;
    SetAnimationOn(newState == FlyState::Fly);
    state = newState;
}

void Crow::SyncDiretion(Direction dir) {
    if (dir == flyDirection) return;
    if (auto* animation = skeleton_.Get()) {
        platform::Transform& t = animation->gameObject()->transform();
        platform::Vector3 scale = t.localScale();
        // Positive x scale stands for Left. Taking the absolute value first makes the result
        // independent of the current sign: 0.5 or -0.5 becomes -0.5 for Right and 0.5 for Left.
        scale.x = dir == Direction::Right ? -std::fabs(scale.x) : std::fabs(scale.x);
        t.SetLocalScale(scale);
    }
    flyDirection = dir;
}

float Crow::GetPathLength() const {
    const platform::PathCreator* path = flyPath.Get();
    const float length = path ? path->path().length() : 0.0f;
    // A reversing flight goes out and back, so a path 10 long counts as 20. Without a path the
    // length is 0.
    return flyPathInstruction == platform::EndOfPathInstruction::Reverse ? 2.0f * length : length;
}

void Crow::Update() {
    if (!isFlying || time().frameCount() % 2 == 0) return;
    const float dt = time().deltaTime();
    switch (state) {
        case FlyState::Fly: {
            const platform::PathCreator* path = flyPath.Get();
            if (!path) {
                Stop();
                return;
            }
            const float total = GetPathLength();
            if (distanceTravelled < total) {
                distanceTravelled += flySpeed * dt;
                platform::Vector3 direction = path->path().GetDirectionAtDistance(distanceTravelled, flyPathInstruction);
                const platform::Vector3 point = path->path().GetPointAtDistance(distanceTravelled, flyPathInstruction);
                // On the way back the crow travels against the path's own direction, so x is
                // negated for facing. With a path 10 long, this applies from beyond 10 up to the
                // end at 20.
                if (flyPathInstruction == platform::EndOfPathInstruction::Reverse && distanceTravelled > path->path().length())
                    direction.x = -direction.x;
                SyncDiretion(direction.x > 0.0f ? Direction::Right : Direction::Left);
                transform().SetPosition({point.x, point.y, transform().position().z});
            }
            // Tested apart from the movement, so the step that crosses the end also leaves Fly. A
            // path of zero length gets here without moving.
            if (distanceTravelled >= total) {
                SetAnimationOn(false);
                state = FlyState::TurnEnd;
            }
            break;
        }
        case FlyState::TurnEnd:
            // Without looping, isFlying goes false and Update does nothing more until DoFly. With
            // looping it stays true, which keeps the Idle timer below running.
            if (!loopFly) {
                isFlying = false;
                Reset();
            }
            SetAnimationOn(false);
            state = FlyState::Idle;
            break;
        case FlyState::Idle:
            if (!loopFly) break;
            idleSeconds += dt;
            // The pause is over, so the next flight starts from distance zero.
            if (idleSeconds >= loopIntervalSeconds) {
                distanceTravelled = 0.0f;
                idleSeconds = 0.0f;
                isFlying = true;
                SetAnimationOn(true);
                state = FlyState::Fly;
            }
            break;
    }
}

// ---- Leaf

void Leaf::ReadFields(const nlohmann::json& fields) {
    MapObject::ReadFields(fields);
    const int32_t type = fields.value("leafAnimationType", static_cast<int32_t>(leafAnimationType));
    if (type >= 0 && type <= 2) leafAnimationType = static_cast<LeafAnimationType>(type);
    loopIntervalSeconds = fields.value("loopIntervalSeconds", loopIntervalSeconds);
}

void Leaf::Init() {
    MapObject::Init();
    if (skeleton_) Loop();
}

void Leaf::Loop() {
    platform::SkeletonAnimation* animation = skeleton_.Get();
    // Validity is checked before the skeleton and its data are used.
    if (!animation || !animation->valid()) return;
    const std::string& name = animations[static_cast<std::size_t>(leafAnimationType)];
    const auto* data = animation->skeleton().data().FindAnimation(name);
    if (!data) {
        Log::LogWarning("leaf " + gameObject()->name() + " has no animation " + name);
        return;
    }
    // The sway, then a still pause of the interval, over and over.
    const auto entry = animation->state().SetAnimation(0, name, true);
    // Moving the end past the animation's duration creates the pause: a 2 second sway with an
    // interval of 3 loops every 5 seconds. A negative interval counts as 0.
    if (entry) entry->SetAnimationEnd(data->duration + std::max(0.0f, loopIntervalSeconds));
}

}  // namespace MapObjects
