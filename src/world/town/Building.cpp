/*
 * Drives a building's skeleton, click box, outline and mist. Awake resolves the slot links and
 * caches the parts of the "mesh" child, then Init leaves the building active but unclickable and
 * still. SetBuidlingState picks animation, outline and interactivity, while culling and SetFreeze
 * switch the same skeletons on and off through SetAnimationEnable. A disabled skeleton is not
 * updated, so code that changes its look redraws it by hand.
 */
#include "world/town/Building.h"

#include "app/root/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/components/Camera.h"
#include "world/SceneLinks.h"
#include "world/clickable/SkeletonLook.h"
#include "world/town/OutlineSwitch.h"

#include <nlohmann/json.hpp>

namespace {

// The order is the index into links_, which Awake reads as 0 to 3, so the two must change
// together.
constexpr const char* kLinkFields[4] = {"fxSlot", "mistSlot", "indicatorTopSlot", "fxUnlockSlot"};

}  // namespace

// Indexed by BuildingState: Unlocked (2) still shows "lock", and Actived (3) plays "unlock".
const std::array<std::string, 4> Building::stateAnimations = {"", "lock", "lock", "unlock"};

Building::Building() = default;
// Copies the configuration alone. The resolved references stay null until the copy's own Awake,
// and its state starts at None, so the first real state it is given is not taken for a repeat.
Building::Building(const Building& other) : ObjectClickable(other), id(other.id) {
    for (int i = 0; i < 4; ++i) links_[i] = other.links_[i];
}

void Building::ReadFields(const nlohmann::json& fields) {
    ObjectClickable::ReadFields(fields);
    id = fields.value("id", id);
    for (int i = 0; i < 4; ++i) links_[i] = world::ReadLink(fields, kLinkFields[i], links_[i]);
}

void Building::Awake() {
    fxSlot_ = world::ResolveLink(*gameObject(), links_[0]);
    mistSlot_ = world::ResolveLink(*gameObject(), links_[1]);
    indicatorTopSlot_ = world::ResolveLink(*gameObject(), links_[2]);
    fxUnlockSlot_ = world::ResolveLink(*gameObject(), links_[3]);
    // Without this child Awake ends early: box, mesh and outline stay null and Init does not run.
    platform::GameObject* meshNode = gameObject()->FindChild("mesh");
    if (!meshNode) {
        Log::LogWarning("could not found the mesh node in building: " + gameObject()->name());
        return;
    }
    auto* collider = meshNode->GetComponent<platform::BoxCollider2D>();
    box = collider;
    if (collider) {
        // Measured before Init switches the box off; IsInteractWithPoint needs this size while the
        // box is disabled.
        const platform::Vector3 size = collider->bounds().size();
        boundsSize = {size.x, size.y};
    }
    auto* skeleton = meshNode->GetComponent<platform::SkeletonAnimation>();
    mesh = skeleton;
    if (skeleton) {
        auto* culling = meshNode->GetComponent<CullingObject>();
        if (!culling) culling = meshNode->AddComponent<CullingObject>();
        culling->SetCullingTarget(this);
        skeleton->Initialize();
    }
    auto* outlineSwitch = meshNode->GetComponent<OutlineSwitch>();
    outline = outlineSwitch;
    if (outlineSwitch) outlineSwitch->SetEnabled(false);
    Init();
}

void Building::Init() {
    SetActive(true);
    SetClickable(false);
    SetAnimationEnable(false);
}

// The mist follows the flag even when the mesh is missing or already in the wanted state.
void Building::SetAnimationEnable(bool enable) {
    for (const auto& ref : mistSkels)
        if (auto* skeleton = ref.Get()) skeleton->SetEnabled(enable);
    auto* skeleton = mesh.Get();
    if (!skeleton || !skeleton->valid() || skeleton->enabled() == enable) return;
    if (enable) {
        const auto current = skeleton->state().GetCurrent(0);
        if (!current) return;  // nothing to play: the mesh stays as it is
        if (platform::Approximately(current->animation().duration, 0.0f)) {
            world::RedrawSkeleton(skeleton);  // a still pose: shown once, no updates
            return;
        }
    }
    skeleton->SetEnabled(enable);
}

void Building::SetBuidlingState(int32_t stateId, bool instant) {
    // Setting the current state again does nothing. A number outside the enum is stored but
    // matches no case, so the appearance stays as it was.
    if (stateId == static_cast<int32_t>(state)) return;
    state = static_cast<BuildingState>(stateId);
    switch (state) {
        case BuildingState::Actived:
            isFreeze = false;
            SetAnimationEnable(true);
            SetInteractable(true);
            SafeSetAnimation(stateAnimations[3], true, false);
            SetOutlineEnable(false);
            break;
        case BuildingState::Unlocked:
            isFreeze = true;
            SetAnimationEnable(false);
            SetInteractable(true);
            SetSelectionEnable(true, instant);
            // This comes after SetAnimationEnable, so the new animation has the last word on the
            // mesh: a zero-length "lock" is drawn once and left disabled, one with a duration is
            // enabled.
            SafeSetAnimation(stateAnimations[2], false, false);
            // The outline comes last so that its redraw of a disabled mesh already shows the new
            // pose.
            SetOutlineEnable(true);
            break;
        case BuildingState::Locked:
            isFreeze = true;
            SetAnimationEnable(false);
            SetInteractable(true);
            SetSelectionEnable(false, instant);
            SafeSetAnimation(stateAnimations[1], false, false);
            SetOutlineEnable(false);
            break;
        default:
            break;
    }
}

// Plays on track 0, the one SetAnimationEnable looks at when it resumes. Returns false, with the
// mesh untouched, when there is no valid skeleton or the name is unknown.
bool Building::SafeSetAnimation(const std::string& animationName, bool loop, bool setupPose) {
    auto* skeleton = mesh.Get();
    if (!skeleton || !skeleton->valid()) return false;
    // The runtime would play a stand-in for an unknown name; the building keeps what it plays.
    if (!world::HasSkeletonAnimation(skeleton, animationName)) {
        Log::LogWarning("building play animation error: no animation \"" + animationName + "\" in skeleton " +
                        skeleton->skeleton().data().name());
        return false;
    }
    if (setupPose) skeleton->SetToSetupPose();
    const auto entry = skeleton->state().SetAnimation(0, animationName, loop);
    // A pose with no duration gains nothing from updates, so it is drawn once before the skeleton
    // goes off.
    if (entry && platform::Approximately(entry->animation().duration, 0.0f)) {
        world::RedrawSkeleton(skeleton);
        skeleton->SetEnabled(false);
    } else {
        skeleton->SetEnabled(true);
    }
    return true;
}

void Building::SetOutlineEnable(bool enable) {
    auto* outlineSwitch = outline.Get();
    if (!outlineSwitch) return;
    outlineSwitch->SetEnabled(enable);
    auto* skeleton = mesh.Get();
    if (skeleton && !skeleton->enabled()) world::RedrawSkeleton(skeleton);
}

bool Building::OutlineEnabled() const {
    const auto* outlineSwitch = outline.Get();
    return outlineSwitch && outlineSwitch->enabled();
}

platform::Vector3 Building::GetPosition() const {
    const auto* collider = box.Get();
    return collider ? collider->bounds().center : transform().position();
}

bool Building::IsInteractWithPoint(platform::Vector2 point, platform::Camera* townCam) const {
    const auto* collider = box.Get();
    if (!collider || !townCam) return false;
    const platform::Vector2 world = townCam->ScreenToWorldPoint({point.x, point.y, 0.0f}).xy();
    platform::Bounds area = collider->bounds();
    // A building that is not clickable can still be hit here: the size saved in Awake is halved,
    // since extents run from the centre, so 4 by 2 gives 2 by 1.
    if (!collider->enabled()) area.extents = {boundsSize.x * 0.5f, boundsSize.y * 0.5f, 0.0f};
    return area.Contains2D(world);
}

void Building::OnCulling(bool isCulling) {
    // isFreeze is shared with SetFreeze and the state changes, so the last caller wins.
    isFreeze = isCulling;
    SetAnimationEnable(!isCulling);
}

void Building::SetFreeze(bool value) {
    isFreeze = value;
    SetAnimationEnable(!value);
}

bool Building::Clickable() const {
    const auto* collider = box.Get();
    return collider && collider->enabled();
}

void Building::SetClickable(bool clickable) {
    if (auto* collider = box.Get()) collider->SetEnabled(clickable);
}

void Building::SetMistNode(platform::GameObject* node) {
    mistSkels.clear();
    if (!node) return;
    mist = node;
    for (auto* skeleton : node->GetComponentsInChildren<platform::SkeletonAnimation>(true)) {
        mistSkels.emplace_back(skeleton);
        skeleton->SetEnabled(false);
    }
}

bool Building::IsUnlocked() const {
    return state == BuildingState::Unlocked || state == BuildingState::Actived;
}

void Building::SetColor(platform::Color color) {
    auto* skeleton = mesh.Get();
    world::SetSkeletonColor(skeleton, color);
    if (skeleton && !skeleton->enabled()) world::RedrawSkeleton(skeleton);
}

platform::Color Building::GetColor() const {
    return world::GetSkeletonColor(mesh.Get());
}

bool Building::IsEnable() const {
    return mesh.Get() != nullptr && IsUnlocked();
}

// The state is not stored, so a repeated call is not skipped and Actived starts "breath" again.
void Airship::SetBuidlingState(int32_t stateId, bool) {
    isFreeze = false;
    SetAnimationEnable(true);
    SetInteractable(true);
    if (stateId == static_cast<int32_t>(BuildingState::Actived)) SafeSetAnimation("breath", true, false);
}

// Goes straight to OnPointerClick with an event built here at (0, 0), so no pointer has to hit the
// box.
void Airship::SimulateClick() {
    platform::PointerEventData click;
    click.position = {};
    click.eligibleForClick = true;
    OnPointerClick(click);
}
