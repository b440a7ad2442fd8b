#pragma once
// The path of one flying fish, advanced by the frame time: a spiral around its start followed by
// a cubic Bézier dash to its target, a Bézier dash alone, or a plain Bézier flight with a time
// curve. It holds no scene object: each step gives the position, the rotation to show and whether
// the flight arrived, and the component that owns the object applies them.

#include <cstdint>
#include <optional>

#include "engine/foundation/MatchEnums.h"
#include "platform/core/Vector.h"

class FishFlight {
public:
    enum class CurveType : int32_t {
        None = 0,
        EaseInOutCubic = 1,
        EaseInOutSine = 2,
    };

    // What one step did. rotation is the z angle to show (heading - 45, the fish art being drawn
    // turned); fishArrived ends a fish flight (its object goes back after the arrival effect),
    // flyArrived ends a plain Bézier flight (its object stays for the caller).
    struct StepResult {
        std::optional<platform::Vector3> position;
        std::optional<float> rotation;
        bool fishArrived = false;
        bool flyArrived = false;
    };

    // The Bézier phase keeps at least this long, so a spiral that takes the whole flight cannot
    // leave it a zero or negative duration (which would fly the fish backwards for ever).
    static constexpr float kMinBezierTime = 0.1f;

    // Resets the flight to its defaults; position is the object's current position, start_angle
    // is kept.
    void initdata(platform::Vector3 position);
    // A fish flight from start to target; FishFish_Numb is the fish's number in a fish-and-fish
    // group (MixType FishMix_FishFish flies the spiral first).
    void Play(platform::Vector3 target, platform::Vector3 start, MatchThree::FishMixType MixType, int32_t FishFish_Numb);
    // A plain Bézier flight over fly_time seconds; Timer is not reset (each flight is meant to
    // use a fresh flight).
    void PlayBezierFly(platform::Vector3 target, platform::Vector3 start, float fly_time);
    // A plain Bézier flight with its own control points and the cubic time curve.
    void PlayBezierRewardFly(platform::Vector3 target, platform::Vector3 start, float fly_time);
    void SetEaseInOutQuadCubic() { curveType = CurveType::EaseInOutCubic; }
    void SetEaseInOutSine() { curveType = CurveType::EaseInOutSine; }

    // One frame: position is where the object is now.
    StepResult Step(float deltaTime, platform::Vector3 position);

    // The spiral point after time seconds: angle th = time 2 pi circles / archimeda_time, radius
    // a + b th around centre, turned about centre by startangle degrees (counter-clockwise).
    static platform::Vector3 GenerateArchimedeanSpirals(platform::Vector3 centre, float circles, float a, float b, float time,
                                                        float archimeda_time, float startangle);
    // point + (origin - point) turned by angle degrees about axis.
    static platform::Vector3 V3RotateAround(platform::Vector3 origin, platform::Vector3 point, platform::Vector3 axis, float angle);
    // asin(dy / length) in whole degrees (halves to even), 180 minus that when dx < 0 and dy is not
    // 0; none for a step that did not move.
    static std::optional<float> Heading(float dx, float dy);
    // The eased share of the plain flight.
    static float EvaluateCurve(CurveType type, float f);

    bool isactive = false;
    bool archimedes_active = false;
    bool target_isactive = false;
    float archimedes_round = 1.5f;
    float total_archimeda_time = 0.0f;
    float archimedes_add_round = 0.0f;
    float archimeda_time = 0.9f;
    float Timer = 0.0f;
    platform::Vector3 start;
    platform::Vector3 target;
    float start_angle = 0.0f;
    MatchThree::FishMixType fishMixType = MatchThree::FishMixType{};
    platform::Vector3 A;
    platform::Vector3 B;
    float bezier_time = 1.1f;
    platform::Vector3 fishPrevPosition;
    CurveType curveType = CurveType::None;
    // The heading of the last step that moved.
    float heading = 0.0f;

private:
    // Turns the spiral on and gives its share of a flight of flightTime seconds, in proportion
    // to its length (3.768 TW per turn) against the rest of the way from where the spiral would
    // be after guessTime; the Bézier phase gets the remainder.
    float startSpiral(float guessTime, float turns, float flightTime);
    void endSpiral(platform::Vector3 position);
    platform::Vector3 spiralPoint(float time) const;
};
