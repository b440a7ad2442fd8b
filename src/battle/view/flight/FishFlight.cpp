/*
 * Computes where a flying object is and which way it faces, from a timer and three phase flags.
 * Play either sets up a Bézier dash directly or starts a spiral, whose end builds the dash from
 * the point reached. The plain flights use a separate flag and pass their time share through a
 * curve. Step advances the shared Timer and runs the phase whose flag is set, so a phase that
 * hands over to another has to reset Timer as well as switch flags.
 */
#include "battle/view/flight/FishFlight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/view/flight/BezierHelper.h"
#include "engine/foundation/MatchConfig.h"

using platform::Vector3;

namespace {

// About 57.3: multiplying turns radians into degrees, dividing turns degrees into radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kSpiralCircles = 1.5f;
constexpr float kSpiralGrowth = 0.1f;
// Length of one spiral turn in tile widths.
constexpr float kSpiralTurnLength = 3.768f;
// The fish art is drawn turned by this many degrees.
constexpr float kArtTurn = 45.0f;

float tileWidth() { return MatchConfig::Cof_TileWidth; }
float tileHeight() { return MatchConfig::Cof_TileHeight; }

// Compares squared lengths, so points closer than 0.00001 units count as the same.
bool samePoint(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

// Direction of a vector in degrees in [0, 360); 0 for the zero vector.
float directionDegrees(float dx, float dy) {
    if (dx == 0.0f && dy == 0.0f) return 0.0f;
    float angle = std::atan(dy / dx) * kDegrees;
    if (dx < 0.0f) angle += 180.0f;
    else if (dy < 0.0f) angle += 360.0f;
    return angle;
}

}  // namespace

// Besides start_angle, the heading and curveType also survive this reset, so an easing chosen
// earlier still applies to a later plain flight.
void FishFlight::initdata(Vector3 position) {
    Timer = 0.0f;
    isactive = archimedes_active = target_isactive = false;
    A = B = Vector3{};
    archimedes_round = 1.5f;
    total_archimeda_time = 0.0f;
    archimedes_add_round = 0.0f;
    archimeda_time = 0.9f;
    bezier_time = 1.1f;
    fishPrevPosition = position;
}

// For the z axis and an offset in the plane, dot is 0 and cross is the offset turned a quarter: at
// 90 degrees an offset of (1, 0) becomes (0, 1).
Vector3 FishFlight::V3RotateAround(Vector3 origin, Vector3 point, Vector3 axis, float angle) {
    // Rodrigues' rotation of (origin - point) about the unit axis.
    const Vector3 k = BezierHelper::Normalized(axis);
    const Vector3 v = origin - point;
    const float c = std::cos(angle / kDegrees);
    const float s = std::sin(angle / kDegrees);
    const Vector3 cross{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    const float dot = k.x * v.x + k.y * v.y + k.z * v.z;
    return point + v * c + cross * s + k * (dot * (1.0f - c));
}

Vector3 FishFlight::GenerateArchimedeanSpirals(Vector3 centre, float circles, float a, float b, float time, float archimedaTime,
                                                float startangle) {
    // At time 0 the angle is 0 and the radius is a, so the path begins beside the centre and not
    // on it. archimedaTime is the time for all the circles and must not be 0.
    const float th = time * 2.0f * std::numbers::pi_v<float> * circles / archimedaTime;
    const float r = a + b * th;
    const Vector3 p{centre.x + r * std::cos(th), centre.y + r * std::sin(th), 0.0f};
    return V3RotateAround(p, centre, {0.0f, 0.0f, 1.0f}, startangle);
}

// The result lies between -90 and 270: (1, -1) gives -45, while (-1, -1) gives 180 + 45 = 225. The
// clamp keeps a rounding error in dy / length from making asin return NaN.
std::optional<float> FishFlight::Heading(float dx, float dy) {
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) return std::nullopt;
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    const float value = std::nearbyint(std::asin(std::clamp(dy / length, -1.0f, 1.0f)) * kDegrees);
    return dx < 0.0f && dy != 0.0f ? 180.0f - value : value;
}

float FishFlight::EvaluateCurve(CurveType type, float f) {
    switch (type) {
        case CurveType::EaseInOutSine: return (1.0f - std::cos(std::numbers::pi_v<float> * f)) / 2.0f;
        // Two cubic halves that meet at 0.5: f = 0.25 gives 0.0625 and f = 0.75 gives 0.9375.
        case CurveType::EaseInOutCubic: {
            if (f < 0.5f) return 4.0f * f * f * f;
            const float g = 2.0f - 2.0f * f;
            return 1.0f - g * g * g / 2.0f;
        }
        case CurveType::None: break;
    }
    return f;
}

Vector3 FishFlight::spiralPoint(float time) const {
    return GenerateArchimedeanSpirals(start, archimedes_round, 0.6f * tileWidth(), kSpiralGrowth, time, archimeda_time, start_angle);
}

// Needs start, target and start_angle to be set already, because the guessed end point depends on
// them. If the rest of the way is as long as the spiral, the spiral gets 1.6 * 0.5 = 0.8 s; in a
// 1.6 s flight that leaves 0.8 s for the dash. With no way left, the cap gives 1.5 s and 0.1 s.
float FishFlight::startSpiral(float guessTime, float turns, float flightTime) {
    archimeda_time = 0.9f;
    archimedes_round = kSpiralCircles;
    archimedes_active = true;
    const Vector3 end = spiralPoint(guessTime);
    const float spiralLength = kSpiralTurnLength * tileWidth() * turns;
    const float rest = BezierHelper::Length(target - end);
    total_archimeda_time = std::min(1.6f * spiralLength / (spiralLength + rest), flightTime - kMinBezierTime);
    bezier_time = flightTime - total_archimeda_time;
    return total_archimeda_time;
}

void FishFlight::Play(Vector3 target_, Vector3 start_, MatchThree::FishMixType MixType, int32_t FishFish_Numb) {
    // Comes first because it clears the phase flags and restores the default durations; a fish
    // that flies no spiral keeps the 1.1 s dash set there.
    initdata(start_);
    fishMixType = MixType;
    start = fishPrevPosition = start_;
    target = target_;
    const Vector3 S = start;
    const Vector3 T = target;
    const float dx = T.x - S.x;
    const float dy = T.y - S.y;
    const float Wx = 9.0f * tileWidth();
    const float Wy = 9.0f * tileHeight();

    if (MixType == MatchThree::FishMix_FishFish) {
        float b = directionDegrees(dx, dy);
        bool turned = true;
        // The added angles make up for the different start angles, so that these numbers all leave
        // the spiral 75 degrees behind the target's direction. For a target straight to the right,
        // number 0 turns 240 degrees from 45 and number 1 turns 480 from 165; both end at 285.
        switch (FishFish_Numb) {
            case 0:
            case 3: start_angle = 45.0f; b += 240.0f; break;
            case 1:
            case 4: start_angle = 165.0f; b += 120.0f; break;
            case 2: start_angle = -75.0f; break;
            default: turned = false; break;
        }
        archimedes_add_round = 0.0f;
        if (turned) {
            archimedes_add_round = std::fmod(b, 360.0f) / 360.0f;
            // Brings the extra share into the range above -0.6 and up to 0.4, so the spiral makes
            // between 0.4 and 1.4 turns: 240 degrees is 0.667, which becomes -0.333 and gives two
            // thirds of a turn.
            if (archimedes_add_round > 0.4f) archimedes_add_round -= 1.0f;
        }
        const float spiral = startSpiral((archimedes_add_round + 1.0f) * 0.6f, kSpiralCircles + archimedes_add_round, 1.6f);
        // Rescales the spiral's speed so that exactly 1 + archimedes_add_round turns fit into its
        // time. The guess time passed above reaches that same angle at the default speed, so the
        // guessed end is the real one.
        archimeda_time = 1.5f * spiral / (archimedes_add_round + 1.0f);
        return;
    }

    const float distance = BezierHelper::Length(T - S);
    // From here on the dash's two control points are chosen by the start column's side, the
    // distance and the target's direction. Their offsets are mostly shares of Wx and Wy, which
    // span nine tiles.
    if (S.x > 3.5f) {
        if (dx + dy > 0.0f) {
            A = S + Vector3{0.4f * Wx, 0.3f * Wy};
            B = S + Vector3{-0.5f * Wx, -0.6f * Wy};
        } else {
            A = S + Vector3{0.6f * Wx, 0.6f * Wy};
            B = {S.x - 0.8f * Wx, 0.5f * Wy};
        }
    } else if (distance < 5.6f * tileWidth()) {
        if (dx > dy && dx > 0.0f && dy > 0.0f) {
            const float spiral = startSpiral(0.5f, kSpiralCircles, 1.2f);
            // Fits 1.5 * 5 / 9 turns, which is 300 degrees, into the spiral's time; 0.5 s at the
            // default speed reaches the same angle. The control points are left to endSpiral.
            archimeda_time = spiral * 9.0f / 5.0f;
            return;
        }
        if (dx > dy) {
            A = S + Vector3{0.6f * Wx, 0.6f * Wy};
            B = {S.x - 0.8f * Wx, S.y + 0.4f * Wy};
        } else {
            A = Vector3{0.6f * Wx, 0.6f * Wy} + (dx > 0.0f && dy > 0.0f ? T : S);
            B = {S.x + 0.4f * Wx, S.y - 0.8f * Wy};
        }
    } else if (dx < dy) {
        if (dx + dy < 0.0f) {
            A = S + Vector3{0.5f * Wx, 0.2f * Wy};
            B = {S.x - 0.4f * Wx, S.y + 0.6f * Wy};
        } else {
            A = {S.x + 2.0f * tileWidth(), S.y + 2.0f * tileWidth()};
            B = {(S.x + 2.0f * T.x) / 3.0f + tileWidth(), (S.y + 2.0f * T.y) / 3.0f};
        }
    } else {
        A = S + Vector3{0.3f * Wx, 0.6f * Wy};
        B = dx + dy >= 0.0f ? Vector3{(S.x + 2.0f * T.x) / 3.0f, (S.y + 2.0f * T.y) / 3.0f + tileWidth()}
                            : Vector3{S.x + 0.8f * Wx, S.y - 0.3f * Wy};
    }
    // Control points built from S or T carry their z along, so it is flattened here.
    A.z = B.z = 0.0f;
    isactive = true;
}

void FishFlight::PlayBezierFly(Vector3 target_, Vector3 start_, float fly_time) {
    bezier_time = fly_time;
    start = fishPrevPosition = start_;
    target = target_;
    // Both control points share the target's x, so the object comes in vertically. With a tile
    // height of 1, a flight from (0, 0) to (3, 6) gets A = (3, -1) and B = (3, 3).
    A = {target.x, start.y - tileHeight(), 0.0f};
    B = {target.x, (start.y + target.y) / 2.0f, 0.0f};
    target_isactive = true;
}

void FishFlight::PlayBezierRewardFly(Vector3 target_, Vector3 start_, float fly_time) {
    Timer = 0.0f;
    // Has to run before A, B and curveType are set, since it writes its own control points.
    PlayBezierFly(target_, start_, fly_time);
    const float dx = target.x - start.x;
    const float dy = target.y - start.y;
    A = {start.x + 2.0f * dx / 3.0f, start.y + dy / 4.0f, 0.0f};
    B = {target.x, start.y + 2.0f * dy / 3.0f, 0.0f};
    curveType = CurveType::EaseInOutCubic;
}

void FishFlight::endSpiral(Vector3 p) {
    archimedes_active = false;
    const float toTarget = Heading(target.x - fishPrevPosition.x, target.y - fishPrevPosition.y).value_or(heading);
    // Bends the dash by how far the heading must still turn: 100 degrees give o = 3, which moves A
    // one unit off the straight line because the offset is divided by 3 below.
    const float o = 0.03f * std::fabs(toTarget - heading);
    // Lifts negative headings into 270 to 360. A heading of exactly 0 becomes 360 and falls to the
    // last branch, which has no bend.
    const float m = heading > 0.0f ? heading : heading + 360.0f;
    const float tx = target.x;
    const float ty = target.y;
    if (m > 0.0f && m < 90.0f) A = {p.x + 2.0f * (tx - p.x) / 3.0f, p.y + (ty - p.y - o) / 3.0f, 0.0f};
    else if (m >= 90.0f && m < 270.0f) A = {p.x + (tx - p.x) / 3.0f, p.y + (ty - p.y + o) / 3.0f, 0.0f};
    else if (m >= 270.0f && m < 360.0f) A = {p.x + (tx - p.x) / 3.0f, p.y + (ty - p.y - o) / 3.0f, 0.0f};
    else A = {p.x + (tx - p.x) / 3.0f, p.y + (ty - p.y) / 3.0f, 0.0f};
    B = {p.x + 2.0f * (tx - p.x) / 3.0f, p.y + 2.0f * (ty - p.y) / 3.0f, 0.0f};
    start = p;
    isactive = true;
    // The dash measures its share from 0, so the spiral's time must not carry over.
    Timer = 0.0f;
}

FishFlight::StepResult FishFlight::Step(float deltaTime, Vector3 position) {
    StepResult result;
    Timer += deltaTime;
    if (archimedes_active) {
        const Vector3 point = spiralPoint(Timer);
        result.position = position = point;
        if (auto h = Heading(point.x - fishPrevPosition.x, point.y - fishPrevPosition.y)) heading = *h;
        fishPrevPosition = point;
        // The spiral's last frame returns without a rotation, and the dash begins with the next
        // step.
        if (Timer > total_archimeda_time || samePoint(position, target)) {
            endSpiral(position);
            return result;
        }
        result.rotation = heading - kArtTurn;
    }
    if (isactive) {
        const float t = Timer / bezier_time;
        const Vector3 point = BezierHelper::Cubic(start, A, B, target, t);
        const bool moved = point.x != position.x || point.y != position.y;
        // Without movement there is no direction, so the previous heading stays.
        if (auto h = Heading(point.x - fishPrevPosition.x, point.y - fishPrevPosition.y)) heading = *h;
        fishPrevPosition = point;
        result.position = position = point;
        if (moved) result.rotation = heading - kArtTurn;
        // Arrival is checked also when the step did not move: a path of zero length still ends.
        if (t >= 1.0f || samePoint(position, target)) {
            Timer = 0.0f;
            isactive = false;
            result.fishArrived = true;
        }
        if (!moved) return result;
    }
    if (target_isactive) {
        // A flight without duration counts as finished at once, which avoids dividing by zero.
        const float f = bezier_time > 0.0f ? std::min(Timer / bezier_time, 1.0f) : 1.0f;
        const Vector3 point = BezierHelper::Cubic(start, A, B, target, EvaluateCurve(curveType, f));
        result.position = point;
        if (f >= 1.0f || samePoint(point, target)) {
            Timer = 0.0f;
            target_isactive = false;
            result.flyArrived = true;
        }
    }
    return result;
}
