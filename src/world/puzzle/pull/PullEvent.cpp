/*
 * Reads lists of calls from scene fields and runs them when an event is raised. Read checks the
 * shape and the operation names, so bad data throws while loading. Invoke finds each target at the
 * moment of its call, picks the component that takes the operation, and tells the listeners last.
 * A call may raise further events that come back into Invoke, and a depth counter bounds such
 * chains.
 */
#include "world/puzzle/pull/PullEvent.h"

#include "platform/core/DepthGuard.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "world/puzzle/PuzzleMainEntry.h"
#include "world/puzzle/pull/PullMover.h"
#include "world/puzzle/pull/PullObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace Puzzle::Pull {

namespace {

// The tables sort operations by receiver and by whether they take a layer. A new name also needs a
// branch in callHero or callPiece, otherwise it passes the checks and does nothing.
constexpr std::array<std::string_view, 4> kPieceCalls = {"DoMove", "DoDisappear", "InverseMoveDirection", "InverseTouchDirection"};
constexpr std::array<std::string_view, 5> kHeroLayerCalls = {"Stand", "Move", "ForceMove", "TurnHorizontal", "TurnDirection"};
constexpr std::array<std::string_view, 5> kHeroCalls = {"DoStand", "DoMove", "LockMove", "SetMoving", "SetRigidPositionYFreeze"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool known(const std::string& call) {
    return among(kPieceCalls, call) || among(kHeroLayerCalls, call) || among(kHeroCalls, call) || call == "SetActive";
}

// Shared by all events on the thread, so a chain running through several PullEvent objects is
// counted as one.
thread_local int invokeDepth = 0;

void callHero(PullMover& hero, const PullEvent::Call& call, PullObjectLayer layer) {
    if (call.call == "Stand") hero.Stand(layer);
    else if (call.call == "Move") hero.Move(layer);
    else if (call.call == "ForceMove") hero.ForceMove(layer);
    else if (call.call == "TurnHorizontal") hero.TurnHorizontal(layer);
    else if (call.call == "TurnDirection") hero.TurnDirection(layer);
    else if (call.call == "DoStand") hero.DoStand();
    else if (call.call == "DoMove") hero.DoMove();
    else if (call.call == "LockMove") hero.LockMove();
    else if (call.call == "SetMoving") hero.SetMoving(call.value);
    else if (call.call == "SetRigidPositionYFreeze") hero.SetRigidPositionYFreeze(call.value);
}

void callPiece(PullObject& piece, const std::string& call) {
    if (call == "DoMove") piece.DoMove();
    else if (call == "DoDisappear") piece.DoDisappear();
    else if (call == "InverseMoveDirection") piece.InverseMoveDirection();
    else if (call == "InverseTouchDirection") piece.InverseTouchDirection();
}

}  // namespace

void PullEvent::Read(const nlohmann::json& fields, const std::string& key) {
    const auto it = fields.find(key);
    // An absent key keeps the calls read before, while an empty list clears them.
    if (it == fields.end()) return;
    if (!it->is_array() || it->size() > MaxCalls)
        throw platform::SceneError("field \"" + key + "\" must be a list of at most " + std::to_string(MaxCalls) + " calls");
    calls_.clear();
    for (const auto& entry : *it) {
        // In this JSON library find on a value that is not an object returns end(), so both
        // lookups can precede the is_object test.
        const auto target = entry.find("target");
        const auto call = entry.find("call");
        if (!entry.is_object() || target == entry.end() || !target->is_string() || call == entry.end() || !call->is_string() ||
            !known(call->get<std::string>()))
            throw platform::SceneError("field \"" + key + "\" has a call without a target or with an unknown operation: " + entry.dump());
        Call read{target->get<std::string>(), call->get<std::string>(), std::nullopt, false};
        if (const auto layer = entry.find("layer"); layer != entry.end()) {
            // Compared as 64 bits before narrowing; 4294967296 would otherwise wrap to 0 and pass.
            if (!layer->is_number_integer() || layer->get<int64_t>() < 0 || layer->get<int64_t>() > 1)
                throw platform::SceneError("field \"" + key + "\": \"layer\" must be 0 or 1");
            read.layer = layer->get<int32_t>();
        }
        if (const auto value = entry.find("value"); value != entry.end()) {
            if (!value->is_boolean()) throw platform::SceneError("field \"" + key + "\": \"value\" must be true or false");
            read.value = value->get<bool>();
        }
        calls_.push_back(std::move(read));
    }
}

void PullEvent::Invoke(platform::Component& from, PullObjectLayer layer) const {
    // Only the nested Invoke gives up here; the ones that led to it carry on with their remaining
    // calls.
    if (invokeDepth >= MaxDepth) {
        from.engine().log().WarningOnce("PullEvent.depth." + from.gameObject()->name(),
                                        "PullEvent: the events raised from '" + from.gameObject()->name() +
                                            "' call each other without end; the chain stops here");
        return;
    }
    const platform::DepthGuard depth(invokeDepth);
    // A call can destroy the component that raised the event. This reference is tested before each
    // call and each listener, so from is not used after that.
    const platform::ObjectRef<platform::Component> self(&from);
    for (const Call& call : calls_) {
        if (!self) break;
        platform::GameObject* target = FindInPuzzle(from, call.target);
        if (!target) {
            from.engine().log().WarningOnce("PullEvent.target." + call.target, "PullEvent: no object '" + call.target + "' to call");
            continue;
        }
        // A layer written in the call wins over the raised one: with "layer" 1 the hero gets 1
        // even if the event came with 0.
        const PullObjectLayer argument = call.layer ? static_cast<PullObjectLayer>(*call.layer) : layer;
        // Works on any object, whatever its components. When "value" is omitted it is false, so
        // the target is deactivated.
        if (call.call == "SetActive") {
            target->SetActive(call.value);
        } else if (auto* hero = target->GetComponent<PullMover>(); hero && (among(kHeroLayerCalls, call.call) || among(kHeroCalls, call.call))) {
            // DoMove is in both the hero and the piece table, so on an object with both components
            // the hero takes it.
            callHero(*hero, call, argument);
        } else if (auto* piece = target->GetComponent<PullObject>(); piece && among(kPieceCalls, call.call)) {
            callPiece(*piece, call.call);
        } else {
            from.engine().log().WarningOnce("PullEvent.call." + call.target + "." + call.call,
                                            "PullEvent: '" + call.target + "' has no operation " + call.call);
        }
    }
    // Iterates over a copy, so a listener may change the list during the loop. Listeners get the
    // raised layer, not one written in a call.
    const auto listeners = listeners_;
    for (const auto& listener : listeners)
        if (self) listener(layer);
}

}  // namespace Puzzle::Pull
