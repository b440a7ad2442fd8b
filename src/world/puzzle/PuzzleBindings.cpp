/*
 * Exposes the mini-game classes and enumerations to Lua and registers their components for scenes.
 * RegisterPuzzleComponentTypes is the starting point: it fills the component registry and hands
 * RegisterPuzzleBindings to LuaMananger, which supplies the Lua state. The quoted strings are the
 * names scripts and scene data depend on, so a C++ member can be renamed freely while its string
 * has to stay.
 */
#include "world/puzzle/PuzzleBindings.h"

#include "app/lua/LuaMananger.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/physics2d/Physics2DComponentTypes.h"
#include "world/puzzle/CollisionResultObject.h"
#include "world/puzzle/PuzzleGameProxy.h"
#include "world/puzzle/pull/PullMain.h"
#include "world/puzzle/pull/PullMover.h"
#include "world/puzzle/pull/PullObject.h"

using namespace Puzzle;
using namespace Puzzle::Pull;

namespace {

// The component of that type on a scene object, for scripts (Puzzle.Pull.PullMain.Of(root)).
template <typename T>
T* ComponentOf(platform::GameObject* object) {
    // A null object and an object without the component both give null, so a script can test the
    // result of Of.
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void RegisterPuzzleBindings(platform::LuaState& lua) {
    // The one class here that scripts construct themselves. GameStart calls shared_from_this, so
    // the instance has to be owned by a shared_ptr, or that call throws.
    platform::ClassBinder<PuzzleGameProxy>(lua, "Puzzle.PuzzleGameProxy")
        .constructor<>()
        .method("GameStart", &PuzzleGameProxy::GameStart)
        .method("ProcessGameOver", &PuzzleGameProxy::ProcessGameOver)
        .method("GameExit", &PuzzleGameProxy::GameExit);
    // An abstract base, bound without a constructor or Of. GameStart is left out because a game is
    // started through the proxy, which passes itself along. The methods are virtual, so a call
    // from a script runs the override of the actual game.
    platform::ClassBinder<PuzzleMainEntry>(lua, "Puzzle.PuzzleMainEntry")
        .base<platform::Component>()
        .method("GameOver", &PuzzleMainEntry::GameOver)
        .method("SetGameInputEnable", &PuzzleMainEntry::SetGameInputEnable)
        .method("IsGameOver", &PuzzleMainEntry::IsGameOver);
    // Of gives scripts their way from a scene object to the running game; GameOver,
    // SetGameInputEnable and IsGameOver come through the base.
    platform::ClassBinder<PullMain>(lua, "Puzzle.Pull.PullMain")
        .staticFunction("Of", &ComponentOf<PullMain>)
        .base<PuzzleMainEntry>()
        .property("isStart", &PullMain::isStart)
        .property("dotsPerCentimeter", &PullMain::dotsPerCentimeter)
        .property("moveGestureDistanceLimit", &PullMain::moveGestureDistanceLimit);
    // The target and its type are not bound. A script passes an object to the three checks and
    // learns only whether it ends the game and with which result.
    platform::ClassBinder<CollisionResultObject>(lua, "Puzzle.CollisionResultObject")
        .staticFunction("Of", &ComponentOf<CollisionResultObject>)
        .base<platform::Component>()
        .method("IsGameOver", &CollisionResultObject::IsGameOver)
        .method("IsWin", &CollisionResultObject::IsWin)
        .method("IsLose", &CollisionResultObject::IsLose);
    // Has no Of here. Its Type and Layer reach scripts through PullObject, which names it as base.
    platform::ClassBinder<PullTrigger>(lua, "Puzzle.Pull.PullTrigger")
        .base<platform::Component>()
        .property("Type", &PullTrigger::Type)
        .property("Layer", &PullTrigger::Layer);
    // The two flags are bound through lambdas that return a copy, with no setter. DoMove,
    // DoDisappear and the two Inverse methods can also be called by name from PullEvent, which
    // keeps its own list, so a new operation meant for both has to be added in both places.
    platform::ClassBinder<PullObject>(lua, "Puzzle.Pull.PullObject")
        .staticFunction("Of", &ComponentOf<PullObject>)
        .base<PullTrigger>()
        .property("isActive", [](const PullObject& p) { return p.isActive; })
        .property("isAcceptGesture", [](const PullObject& p) { return p.isAcceptGesture; })
        .method("OnGestureTap", &PullObject::OnGestureTap)
        .method("OnGestureMove", &PullObject::OnGestureMove)
        .method("DoMove", &PullObject::DoMove)
        .method("DoDisappear", &PullObject::DoDisappear)
        .method("InverseMoveDirection", &PullObject::InverseMoveDirection)
        .method("InverseTouchDirection", &PullObject::InverseTouchDirection);
    // Stand, Move, ForceMove, TurnHorizontal and TurnDirection take a layer, SetMoving and
    // SetRigidPositionYFreeze take a boolean, and DoStand, DoMove and LockMove take nothing.
    platform::ClassBinder<PullMover>(lua, "Puzzle.Pull.PullMover")
        .staticFunction("Of", &ComponentOf<PullMover>)
        .base<platform::Component>()
        .property("isMoving", [](const PullMover& m) { return m.isMoving; })
        .property("isLockMoving", [](const PullMover& m) { return m.isLockMoving; })
        .property("curLayer", [](const PullMover& m) { return m.curLayer; })
        .method("Stand", &PullMover::Stand)
        .method("Move", &PullMover::Move)
        .method("ForceMove", &PullMover::ForceMove)
        .method("TurnHorizontal", &PullMover::TurnHorizontal)
        .method("TurnDirection", &PullMover::TurnDirection)
        .method("DoStand", &PullMover::DoStand)
        .method("DoMove", &PullMover::DoMove)
        .method("LockMove", &PullMover::LockMove)
        .method("SetMoving", &PullMover::SetMoving)
        .method("SetRigidPositionYFreeze", &PullMover::SetRigidPositionYFreeze);
    platform::EnumBinder<CollisionTargetType>(lua, "Puzzle.CollisionTargetType")
        .value("None", CollisionTargetType::None)
        .value("WinTarget", CollisionTargetType::WinTarget)
        .value("LoseTarget", CollisionTargetType::LoseTarget);
    // Scripts need these values for the PullMover methods that take a layer.
    platform::EnumBinder<PullObjectLayer>(lua, "Puzzle.Pull.PullObjectLayer")
        .value("Layer1", PullObjectLayer::Layer1)
        .value("Layer2", PullObjectLayer::Layer2);
    platform::EnumBinder<PullTouchType>(lua, "Puzzle.Pull.PullTouchType")
        .value("None", PullTouchType::None)
        .value("Tap", PullTouchType::Tap)
        .value("MoveUp", PullTouchType::MoveUp)
        .value("MoveDown", PullTouchType::MoveDown)
        .value("MoveLeft", PullTouchType::MoveLeft)
        .value("MoveRight", PullTouchType::MoveRight);
    // "Unkown" is the spelling scripts have to use, since the string is the key they look up.
    platform::EnumBinder<PullObjectType>(lua, "Puzzle.Pull.PullObjectType")
        .value("Unkown", PullObjectType::Unkown)
        .value("RingDoor", PullObjectType::RingDoor)
        .value("RingLift", PullObjectType::RingLift)
        .value("RingTrap", PullObjectType::RingTrap)
        .value("RingNormal", PullObjectType::RingNormal)
        .value("Wall", PullObjectType::Wall)
        .value("WallStop", PullObjectType::WallStop)
        .value("WallStopAndTurn", PullObjectType::WallStopAndTurn)
        .value("Box", PullObjectType::Box)
        .value("StairDown", PullObjectType::StairDown)
        .value("Mover", PullObjectType::Mover)
        .value("Layer", PullObjectType::Layer)
        .value("Trigger", PullObjectType::Trigger)
        .value("TriggerDrop", PullObjectType::TriggerDrop);
}

void RegisterPuzzleComponentTypes() {
    platform::RegisterPhysics2DComponentTypes();
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<PullMain>("PullMain");
    registry.Register<PullObject>("PullObject");
    registry.Register<PullTrigger>("PullTrigger");
    // Scenes can create this one by name, but it has no script binding above.
    registry.Register<PullWatcher>("PullWatcher");
    registry.Register<PullMover>("PullMover");
    registry.Register<CollisionResultObject>("CollisionResultObject");
    static bool bound = false;
    // The registrations above run on each call, whereas the flag lets the bindings be added once
    // only, however often this function is called.
    if (!bound) {
        bound = true;
        LuaMananger::AddBindings(&RegisterPuzzleBindings);
    }
}
