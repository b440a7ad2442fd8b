/*
 * Turns a controller's JSON text into checked states, parameters and transitions, and samples the
 * key curves the states carry. Parse reads states first, since transitions and the default state
 * are checked against them, and reports bad input as AnimationAssetError. What it returns
 * therefore has unique state names, positive lengths and transition targets that exist, which the
 * animator relies on when it divides by a length or follows a transition.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/anim/AssetJson.h"

namespace platform {

namespace {

using nlohmann::json;

using assetjson::List;

// Makes every caller here give its own range, both ends included, instead of falling back on
// Number's defaults.
float FiniteFloat(const json& value, const char* what, float min, float max) { return assetjson::Number(value, what, min, max); }

// A missing list gives an empty curve, which the animator takes as leaving that property alone.
AnimationCurve ReadCurve(const json& state, const char* key) {
    AnimationCurve curve;
    for (const auto& key_ : List(state, key, AnimatorController::kMaxEntries)) {
        if (!key_.is_array() || key_.size() != 2) throw AnimationAssetError("a key is a [seconds, value] pair");
        curve.keys.emplace_back(FiniteFloat(key_[0], "a key time", 0.0f, 3600.0f), FiniteFloat(key_[1], "a key value", -1e6f, 1e6f));
    }
    // Evaluate needs the keys in time order. The stable sort keeps keys of equal time in file
    // order, so a pair such as [0.2, 1], [0.2, 0] makes a jump: 1 at 0.2 s, falling to 0 just
    // after.
    std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return curve;
}

AnimatorCondition::Mode ModeOf(const std::string& mode) {
    if (mode == "true") return AnimatorCondition::Mode::True;
    if (mode == "false") return AnimatorCondition::Mode::False;
    if (mode == "greater") return AnimatorCondition::Mode::Greater;
    if (mode == "less") return AnimatorCondition::Mode::Less;
    if (mode == "trigger") return AnimatorCondition::Mode::Trigger;
    throw AnimationAssetError("unknown condition mode " + mode);
}

}  // namespace

// Finds the segment around the time and interpolates in it: keys (0, 1) and (0.5, 1.2) give 1.1 at
// 0.25 s. Times outside the keys hold the nearest end value, and an empty curve gives 1, neutral
// for both scale and alpha.
float AnimationCurve::Evaluate(float seconds) const {
    if (keys.empty()) return 1.0f;
    if (seconds <= keys.front().first) return keys.front().second;
    // The keys are sorted by time: the segment ends at the first key at or after the time. Most
    // curves are short, so the first segment is tried before a search.
    auto after = keys.begin() + 1;
    // Written as a negation so that NaN, for which every comparison is false, enters the branch
    // too and is caught there.
    if (after != keys.end() && !(seconds <= after->first)) {
        // NaN gets the last value; the search below would find no key less than it and stop at its
        // first candidate.
        if (std::isnan(seconds)) return keys.back().second;
        // Starts one key further on, as the first segment has just been ruled out.
        after = std::lower_bound(after + 1, keys.end(), seconds,
                                 [](const std::pair<float, float>& key, float t) { return key.first < t; });
    }
    if (after == keys.end()) return keys.back().second;
    const auto& [t1, v1] = *after;
    const auto& [t0, v0] = *(after - 1);
    return t1 > t0 ? v0 + (v1 - v0) * (seconds - t0) / (t1 - t0) : v1;
}

// The missing name doubles as the frame name, so the sprite lookup is made under that name.
AnimatorState AnimatorController::PlaceholderState(const std::string& name) {
    AnimatorState state;
    state.name = name;
    state.frames = {name};
    state.length = 0.5f;
    return state;
}

// Null when no state has the name. The pointer is into the controller's own list, so it is valid
// only while the controller lives and the list does not grow.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const auto& state : states_)
        if (state.name == name) return &state;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string name, const std::string& text) {
    // With exceptions off, malformed text comes back as a discarded value, tested on the next
    // line.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw AnimationAssetError("animator " + name + " is not a JSON object");
    auto controller = std::make_shared<AnimatorController>();
    // The argument is moved from here, so later messages take the name from the controller.
    controller->name_ = std::move(name);
    try {
        for (const auto& entry : List(doc, "states", kMaxStates)) {
            AnimatorState state;
            state.name = entry.at("name").get<std::string>();
            for (const auto& frame : List(entry, "frames", kMaxFrames)) state.frames.push_back(frame.get<std::string>());
            // The lower bound keeps the length above zero for the divisions by it; without the key
            // the state keeps its default of 0.5 s.
            if (entry.contains("length")) state.length = FiniteFloat(entry["length"], "a state length", 0.001f, 3600.0f);
            state.loop = entry.value("loop", false);
            if (entry.contains("speed")) state.speed = FiniteFloat(entry["speed"], "a state speed", -100.0f, 100.0f);
            state.scale = ReadCurve(entry, "scaleKeys");
            state.alpha = ReadCurve(entry, "alphaKeys");
            for (const auto& event : List(entry, "events", kMaxEntries))
                state.events.push_back({FiniteFloat(event.at("time"), "an event time", 0.0f, 3600.0f), event.at("name").get<std::string>()});
            // FindState returns the first match, so a second state of the same name could never be
            // reached. The check comes before the push, or the state would find itself.
            if (controller->FindState(state.name)) throw AnimationAssetError("state " + state.name + " is named twice");
            controller->states_.push_back(std::move(state));
        }
        for (const auto& entry : List(doc, "parameters", kMaxEntries)) {
            AnimatorParameter parameter;
            parameter.name = entry.at("name").get<std::string>();
            const std::string type = entry.value("type", std::string("bool"));
            if (type == "bool") parameter.type = AnimatorParameterType::Bool;
            else if (type == "float") parameter.type = AnimatorParameterType::Float;
            else if (type == "trigger") parameter.type = AnimatorParameterType::Trigger;
            else throw AnimationAssetError("unknown parameter type " + type);
            if (entry.contains("default")) {
                const auto& d = entry["default"];
                // Booleans and numbers both end as a float: true becomes 1 and false 0, the form
                // in which the animator holds every parameter.
                parameter.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : FiniteFloat(d, "a default", -1e9f, 1e9f);
            }
            controller->parameters_.push_back(std::move(parameter));
        }
        for (const auto& entry : List(doc, "transitions", kMaxEntries)) {
            AnimatorTransition transition;
            transition.from = entry.value("from", std::string("any"));
            transition.to = entry.at("to").get<std::string>();
            // Possible only because all states have been read by now; it lets the animator use the
            // target without a null check.
            if (!controller->FindState(transition.to)) throw AnimationAssetError("a transition goes to unknown state " + transition.to);
            if (entry.contains("duration")) transition.duration = FiniteFloat(entry["duration"], "a duration", 0.0f, 3600.0f);
            // Stays unset when absent, which differs from 0: an exit time of 0 counts as a reason
            // to leave even without conditions.
            if (entry.contains("exitTime")) transition.exitTime = FiniteFloat(entry["exitTime"], "an exit time", 0.0f, 1e6f);
            for (const auto& c : List(entry, "conditions", kMaxEntries)) {
                AnimatorCondition condition;
                condition.parameter = c.at("parameter").get<std::string>();
                condition.mode = ModeOf(c.value("mode", std::string("true")));
                if (c.contains("value")) condition.value = FiniteFloat(c["value"], "a condition value", -1e9f, 1e9f);
                transition.conditions.push_back(std::move(condition));
            }
            controller->transitions_.push_back(std::move(transition));
        }
        // Falls back on the first state listed. With no states it stays empty, which the check
        // below accepts.
        controller->defaultState_ = doc.value("defaultState", controller->states_.empty() ? std::string() : controller->states_.front().name);
    } catch (const json::exception& error) {
        // Missing keys and wrong types raise the JSON library's own exceptions, turned here into
        // the one type callers catch; an AnimationAssetError thrown above passes through
        // unchanged.
        throw AnimationAssetError("animator " + controller->name_ + ": " + error.what());
    }
    if (!controller->defaultState_.empty() && !controller->FindState(controller->defaultState_))
        throw AnimationAssetError("animator " + controller->name_ + ": unknown default state " + controller->defaultState_);
    return controller;
}

}  // namespace platform
