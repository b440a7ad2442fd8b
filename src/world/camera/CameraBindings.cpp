/*
 * Exposes the camera classes to Lua, so that scripts can steer the town camera and the drag camera
 * and hear when they move. Scripts reach a component through Of(gameObject), which gives null
 * without an object or a matching component, while CameraManager is reached through its static
 * properties. Script functions pass through ScriptCallback, so an error in one is logged and does
 * not stop the camera code that calls it. Vector3 and Camera are bound before the classes whose
 * methods take or return them.
 */
#include "world/camera/CameraBindings.h"

#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/render/components/Camera.h"
#include "world/ScriptCallbacks.h"
#include "world/camera/CameraBoundsMove.h"
#include "world/camera/CameraController.h"
#include "world/camera/CameraManager.h"
#include "world/camera/CameraMove.h"

#include <memory>
#include <vector>

namespace {

using platform::LuaFunction;
using world::ComponentOf;
using platform::Vector2;
using platform::Vector3;

// Another layer may have bound Camera to this state already; the lookup leaves that binding in
// place.
void BindCamera(platform::LuaState& lua) {
    if (lua.types().find<platform::Camera>()) return;
    platform::ClassBinder<platform::Camera>(lua, "Camera")
        .base<platform::Component>()
        .property("orthographicSize", &platform::Camera::orthographicSize, &platform::Camera::SetOrthographicSize)
        .property("cullingMask", &platform::Camera::cullingMask, &platform::Camera::SetCullingMask)
        .method("WorldToScreenPoint", &platform::Camera::WorldToScreenPoint)
        .method("ScreenToWorldPoint", &platform::Camera::ScreenToWorldPoint);
}

}  // namespace

void RegisterCameraBindings(platform::LuaState& lua) {
    world::BindVector3(lua);
    BindCamera(lua);
    // The three sizes are given getters only, so scripts can read them but not set them.
    platform::ClassBinder<CameraController>(lua, "CameraController")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<CameraController>)
        .property("MaxCameraSize", &CameraController::MaxCameraSize)
        .property("MinCameraSize", &CameraController::MinCameraSize)
        .property("DefaultCameraSize", &CameraController::DefaultCameraSize)
        .method("GetPosition", &CameraController::GetPosition)
        .method("GetCurrentOrthographicSize", &CameraController::GetCurrentOrthographicSize)
        .method("Move", &CameraController::Move)
        .method("Zoom", &CameraController::Zoom)
        .method("LookAt", &CameraController::LookAt)
        .method("ZoomAndLook", &CameraController::ZoomAndLook)
        .method("IsOutOfBoundary", &CameraController::IsOutOfBoundary)
        .method("SetDragging", &CameraController::SetDragging)
        .method("SetCameraChangedCallback",
                [](CameraController& c, LuaFunction f) { c.SetCameraChangedCallback(world::ScriptCallback(std::move(f))); })
        .method("ResumeCamera", &CameraController::ResumeCamera)
        .method("SuspendCamera", &CameraController::SuspendCamera)
        .method("StartShake", [](CameraController& c, LuaFunction f) { c.StartShake(world::ScriptCallback(std::move(f))); });
    // Has no component base and no Of lookup here: scripts start from Instance or main.
    platform::ClassBinder<CameraManager>(lua, "CameraManager")
        .staticProperty("main", [] { return CameraManager::main(); })
        .staticProperty("Instance", [] { return &CameraManager::Instance(); })
        .method("Init", &CameraManager::Init);
    // The areas, axes and spring settings are not offered to scripts; they come from the scene's
    // fields or from C++ callers.
    platform::ClassBinder<CameraBoundsMove>(lua, "CameraBoundsMove")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<CameraBoundsMove>)
        .method("SetActive", &CameraBoundsMove::SetActive)
        .method("IsActive", &CameraBoundsMove::IsActive)
        .property("AttachCamera", [](CameraBoundsMove& m) { return m.AttachCamera(); })
        .method("LookAt", &CameraBoundsMove::LookAt)
        .method("LookAtPosition", &CameraBoundsMove::LookAtPosition)
        .method("MoveTo", &CameraBoundsMove::MoveTo)
        // OnMove listeners: the id AddOnMove answers takes the listener out again.
        .method("AddOnMove", [](CameraBoundsMove& m, LuaFunction f) -> double {
            // The id is a 64-bit integer but Lua receives a double, which holds whole numbers
            // exactly up to 2^53, so it survives the round trip to RemoveOnMove.
            return static_cast<double>(m.AddMoveListener(world::ScriptCallback(std::move(f))));
        })
        .method("RemoveOnMove", [](CameraBoundsMove& m, double id) { m.RemoveMoveListener(static_cast<uint64_t>(id)); });
    // Active is bound through a getter alone; scripts change the state by SetActive.
    platform::ClassBinder<CameraMove>(lua, "CameraMove")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<CameraMove>)
        .method("SetActive", &CameraMove::SetActive)
        .property("Active", [](const CameraMove& m) { return m.Active; });
}
