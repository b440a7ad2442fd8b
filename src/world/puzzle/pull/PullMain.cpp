/*
 * Turns pointer events into gestures for puzzle pieces and keeps the start and end state of one
 * game. Awake derives the swipe threshold and hands itself to the movers, GameStart checks the
 * puzzle and prepares a raycaster on the camera, and only then does isStart let gestures through.
 * A drag remembers the piece it began on until it ends, so the swipe goes to that piece even when
 * the pointer has left it. Movers switch the same isStart off and on through SetGameInputEnable,
 * and GameOver clears it before reporting to the proxy.
 */
#include "world/puzzle/pull/PullMain.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/input/Input.h"
#include "platform/physics2d/Physics2DRaycaster.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "world/puzzle/CollisionResultObject.h"
#include "world/puzzle/PuzzleGameProxy.h"
#include "world/puzzle/pull/ITouchHandler.h"
#include "world/puzzle/pull/PullMover.h"

#include <algorithm>
#include <cmath>

namespace Puzzle::Pull {

namespace {

constexpr const char* kIgnoreRaycastLayer = "Ignore Raycast";
constexpr int32_t kDefaultIgnoreRaycastLayer = 2;

// Asks the renderer for the layer by name first, as a project may number it differently; the fixed
// number serves when there is no render system or the name is unknown (a negative result).
int32_t ignoreRaycastLayer(platform::Engine& engine) {
    if (platform::RenderSystem* system = platform::RenderSystem::Of(engine)) {
        const int32_t layer = system->renderer().layers().nameToLayer(kIgnoreRaycastLayer);
        if (layer >= 0) return layer;
    }
    return kDefaultIgnoreRaycastLayer;
}

}  // namespace

void PullMain::Awake() {
    const platform::Input* input = engine().service<platform::Input>();
    const float dpi = input ? input->screen().dpi : 0.0f;
    if (std::isfinite(dpi) && dpi > 0.0f) {
        // Dots per inch times inches per centimetre: 96 * 0.3937008 gives about 37.8 dots per
        // centimetre.
        dotsPerCentimeter = dpi * CM_TO_INCH;
    } else {
        engine().log().Warning("PullMain: the screen reports no density; swipes are measured at 96 dots per inch");
    }
    // Kept squared so that OnDrag can compare without a square root: 0.8 cm at 37.8 dots is about
    // 30.2 pixels, stored as about 914. This class derives it only here, so a later change to
    // moveGestureDistanceLimit or dotsPerCentimeter has no effect on swipes.
    const float limit = dotsPerCentimeter * moveGestureDistanceLimit;
    distanceLimitInPixelsSquared = limit * limit;
    // Must happen before a mover needs the game: without mainEntry a mover can neither switch
    // input nor report a win or loss.
    for (PullMover* mover : gameObject()->GetComponentsInChildren<PullMover>(true)) mover->mainEntry = this;
    if (startOnCreation) GameStart(std::make_shared<PuzzleGameProxy>());
}

// Each early return leaves isStart false, so gestures stay ignored, though the proxy is already
// stored by then.
void PullMain::GameStart(std::shared_ptr<PuzzleGameProxy> proxy) {
    gameProxy = std::move(proxy);
    // A puzzle that could never end is refused rather than left running.
    const auto targets = gameObject()->GetComponentsInChildren<CollisionResultObject>(true);
    const bool hasTarget = std::any_of(targets.begin(), targets.end(), [](const CollisionResultObject* t) {
        return t->collisionTargetType != CollisionTargetType::None;
    });
    if (gameObject()->GetComponentsInChildren<PullMover>(true).empty() || !hasTarget) {
        engine().log().Warning("PullMain: the puzzle '" + gameObject()->name() +
                               "' needs a hero and a win or lose target; it does not start");
        return;
    }
    // A camera set from code wins over the scene's path, and the main camera is the last resort.
    if (!bindCamera && !cameraPath_.empty()) {
        if (platform::GameObject* found = FindInPuzzle(*this, cameraPath_)) bindCamera = found->GetComponent<platform::Camera>();
    }
    platform::Camera* camera = bindCamera ? bindCamera.Get() : platform::Camera::main();
    if (!camera) {
        engine().log().Warning("PullMain: no camera to take the pointer through; the game takes no input");
        return;
    }
    platform::Physics2DRaycaster* found = camera->GetComponent<platform::Physics2DRaycaster>();
    if (!found) {
        found = camera->gameObject()->AddComponent<platform::Physics2DRaycaster>();
        hasAttachedPhysicsRaycatser = true;
    } else {
        // Kept only for a raycaster that was already on the camera, so that OnDestroy can give its
        // mask back.
        historyLayerMask = found->eventMask;
    }
    raycaster = found;
    isStart = true;
    found->eventMask ^= platform::Layers::maskOf(ignoreRaycastLayer(engine()));
}

// Does nothing until GameStart has set the raycaster, so OnEnable may run before the game starts.
void PullMain::SetRaycasterEnabled(bool enabled) {
    if (platform::Physics2DRaycaster* r = raycaster.Get()) r->SetEnabled(enabled);
}

void PullMain::OnEnable() { SetRaycasterEnabled(true); }

void PullMain::OnDisable() { SetRaycasterEnabled(false); }

void PullMain::OnDestroy() {
    platform::Physics2DRaycaster* r = raycaster.Get();
    if (!r) return;
    // A raycaster added by GameStart goes away with the puzzle; a borrowed one stays on the
    // camera, with its old mask and switched on again, since OnDisable or GameOver may have
    // switched it off.
    if (hasAttachedPhysicsRaycatser) {
        platform::Object::Destroy(r);
    } else if (historyLayerMask) {
        r->eventMask = *historyLayerMask;
        r->SetEnabled(true);
    }
}

void PullMain::GameOver(bool isWin) {
    if (isGameOver) return;
    SetRaycasterEnabled(false);
    isStart = false;
    // Set before the proxy is told, so a GameOver call made from within that report returns at
    // once and the result is reported once.
    isGameOver = true;
    if (gameProxy) gameProxy->ProcessGameOver(isWin);
}

// Looks only at the object that was hit, not at its parents, and takes the first live handler in
// component order. It returns the component rather than the interface because touched_ holds a
// Component reference.
platform::Component* PullMain::HandlerUnder(const platform::PointerEventData& data) const {
    platform::GameObject* under = data.pointerCurrentRaycast.object();
    if (!under) return nullptr;
    for (const auto& component : under->components())
        if (dynamic_cast<ITouchHandler*>(component.get()) && !component->IsDestroyed()) return component.get();
    return nullptr;
}

ITouchHandler* PullMain::touchedHandler() const { return dynamic_cast<ITouchHandler*>(touched_.Get()); }

void PullMain::OnPointerClick(platform::PointerEventData& data) {
    // A click that ends a drag is dropped, so that one swipe does not also count as a tap.
    if (!isStart || data.dragging) return;
    if (auto* handler = dynamic_cast<ITouchHandler*>(HandlerUnder(data))) handler->OnGestureTap();
}

void PullMain::OnBeginDrag(platform::PointerEventData& data) {
    if (!isStart) return;
    if (platform::Component* handler = HandlerUnder(data)) {
        touched_ = handler;
        touchStartPos = data.position;
    }
}

void PullMain::OnDrag(platform::PointerEventData& data) {
    ITouchHandler* handler = touchedHandler();
    if (!isStart || !handler) return;
    // Measured from where the drag began, not from the last event, so slow swipes add up. Past the
    // limit the handler is called on each drag event; PullObject turns the repeats down while its
    // action runs.
    const platform::Vector2 moved = data.position - touchStartPos;
    if (moved.x * moved.x + moved.y * moved.y > distanceLimitInPixelsSquared) handler->OnGestureMove(moved);
}

void PullMain::OnEndDrag(platform::PointerEventData&) {
    touched_ = nullptr;
    touchStartPos = {};
}

void PullMain::ReadFields(const nlohmann::json& fields) {
    cameraPath_ = platform::readSceneField(fields, "bindCamera", cameraPath_);
    startOnCreation = platform::readSceneField(fields, "startOnCreation", startOnCreation);
    moveGestureDistanceLimit = platform::readSceneField(fields, "moveGestureDistanceLimit", moveGestureDistanceLimit);
    // Zero is allowed and makes the smallest movement a swipe.
    if (!std::isfinite(moveGestureDistanceLimit) || moveGestureDistanceLimit < 0.0f || moveGestureDistanceLimit > 100.0f)
        throw platform::SceneError("field \"moveGestureDistanceLimit\" must be 0 to 100 centimetres");
}

}  // namespace Puzzle::Pull
