/*
 * Keeps a row of cells circular by moving cells between its ends and shifting the whole row under
 * a fixed view. Update runs the cycle: it closes a gap at either end, advances a snap by one
 * frame, runs the auto loop and reports a changed index. Drags shift the cells directly, and their
 * release starts a snap through the same pending_ and snapStep_ state that MoveToIndex uses. The
 * page index is not stored as truth but derived from where the head cell lies. Sibling order must
 * match the order along the axis, since the end checks and the nearest-cell search depend on it.
 */
#include "ui/lists/carousel/Carousel.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/events/PointerEventData.h"
#include "ui/lists/carousel/CreateIndex.h"

namespace Reborn {

using platform::RectTransform;
using platform::Vector2;

namespace {

Vector2 LocalOf(const RectTransform& cell) { return cell.anchoredPosition(); }

void SetLocal(RectTransform& cell, Vector2 at) { cell.SetAnchoredPosition(at); }

}  // namespace

void Carousel::Awake() {
    view_ = &platform::RectOf(*gameObject());
}

void Carousel::Start() {
    // The head is held by reference, not by index, so it stays the same cell when LoopCell
    // reorders the children. Page numbers count from it.
    head_ = Child(0);
    dots_ = GetComponent<CreateIndex>();
}

float Carousel::Step() const {
    return AxisOf(CellSize) + AxisOf(Spacing);
}

Vector2 Carousel::Along(float distance) const {
    return MoveAxis == Axis::Horizontal ? Vector2{distance, 0.0f} : Vector2{0.0f, distance};
}

RectTransform* Carousel::Child(int32_t index) const {
    if (index < 0 || index >= CellCount()) return nullptr;
    return &platform::RectOf(*gameObject()->GetChild(static_cast<std::size_t>(index)));
}

int32_t Carousel::CellCount() const {
    return static_cast<int32_t>(gameObject()->childCount());
}

void Carousel::resizeChildren() {
    for (int32_t i = 0; i < CellCount(); ++i) {
        RectTransform& cell = *Child(i);
        // Centred anchors make a cell's position an offset from the view's centre, so the cell at
        // zero is the current one.
        cell.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        cell.SetSizeDelta(CellSize);
        SetLocal(cell, Along(static_cast<float>(i) * Step()));
    }
    snapping_ = false;
    snapStep_ = 0;
    pending_ = {};
}

void Carousel::AddChild(RectTransform* element) {
    if (!element) return;
    // Fetched before reparenting, because afterwards the new element would itself be the last
    // child.
    RectTransform* last = Child(CellCount() - 1);
    element->gameObject()->SetParent(gameObject(), false);
    element->gameObject()->SetSiblingIndex(static_cast<std::size_t>(CellCount() - 1));
    element->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (CellCount() == 1 || !last) {
        SetLocal(*element, {});
        head_ = element;
    } else {
        SetLocal(*element, LocalOf(*last) + Along(Step()));
    }
}

int32_t Carousel::CurrentIndex() {
    const RectTransform* head = head_.Get();
    const float s = Step();
    if (!head || s == 0.0f) return 0;
    const float p = AxisOf(LocalOf(*head));
    if (p == 0.0f) {
        currentIndex_ = 0;
        return currentIndex_;
    }
    const float sign = p > 0.0f ? 1.0f : -1.0f;
    // Adding half a step away from zero before truncating rounds to the nearest step. With five
    // cells and a step of 100, a head at -230 gives k = -2 and page 2; a head at +100 gives k = 1
    // and page 5 - 1 = 4, as the row has wrapped.
    const auto k = static_cast<int32_t>(std::trunc((p + sign * s / 2.0f) / s));
    currentIndex_ = k <= 0 ? std::abs(k) : CellCount() - k;
    return currentIndex_;
}

bool Carousel::ContentIsLongerThanRect() {
    const float cell = AxisOf(CellSize);
    const float spacing = AxisOf(Spacing);
    // The spacing after the last cell is not counted: five cells of 100 with spacing 10 take 540.
    // The result is also cached in contentLonger_, which CanDrag and OnEndDrag read.
    const float length = (cell + spacing) * static_cast<float>(CellCount()) - spacing;
    const RectTransform* view = view_.Get();
    contentLonger_ = view && length > AxisOf(view->size());
    return contentLonger_;
}

bool Carousel::EnsureListCanAdjust() {
    return !dragging_ && ContentIsLongerThanRect();
}

int32_t Carousel::GetBoundaryState() {
    const RectTransform* first = Child(0);
    const RectTransform* last = Child(CellCount() - 1);
    const RectTransform* view = view_.Get();
    if (!first || !last || !view) return 0;
    const platform::Rect v = view->worldRect();
    const platform::Rect a = first->worldRect();
    const platform::Rect b = last->worldRect();
    if (MoveAxis == Axis::Horizontal) {
        // The start is tested first, so it wins if both ends show a gap. A first cell exactly on
        // the edge already counts as a gap.
        if (a.x >= v.x) return -1;
        return b.xMax() < v.xMax() ? 1 : 0;
    }
    if (a.y >= v.y) return -1;
    return b.yMax() < v.yMax() ? 1 : 0;
}

// Moves one cell per call and places it a step beyond the opposite end's cell, so spacing survives
// any scroll offset. Sibling index and position must change together, or the next boundary check
// would look at the wrong cells.
void Carousel::LoopCell(int32_t dir) {
    const int32_t count = CellCount();
    if (dir == 0 || count < 2) return;
    RectTransform* first = Child(0);
    RectTransform* last = Child(count - 1);
    if (dir == 1) {
        first->gameObject()->SetSiblingIndex(static_cast<std::size_t>(count - 1));
        SetLocal(*first, LocalOf(*last) + Along(Step()));
    } else if (dir == -1) {
        last->gameObject()->SetSiblingIndex(0);
        SetLocal(*last, LocalOf(*first) - Along(Step()));
    }
}

Vector2 Carousel::CalcCorrectDeltaPos() {
    Vector2 nearest;
    float best = 0.0f;
    for (int32_t i = 0; i < CellCount(); ++i) {
        const Vector2 p = LocalOf(*Child(i));
        const float distance = std::abs(p.x) + std::abs(p.y);
        // Distances fall and then rise along the row, so the search stops at the first increase.
        // On a tie the later cell wins: offsets of -50 and 50 give 50.
        if (i > 0 && distance > best) break;
        best = distance;
        nearest = p;
    }
    return nearest;
}

void Carousel::TweenToCorrect(Vector2 delta) {
    for (int32_t i = 0; i < CellCount(); ++i) {
        RectTransform& cell = *Child(i);
        SetLocal(cell, LocalOf(cell) + delta);
    }
}

void Carousel::MarkDot(int32_t index) {
    if (!dots_) dots_ = GetComponent<CreateIndex>();  // dots added after start
    if (CreateIndex* dots = dots_.Get()) dots->ChangeCurDian(index);
}

void Carousel::MoveToIndex(int32_t index) {
    // CurrentIndex also refreshes currentIndex_, which the distance below uses. A request made
    // during a snap is ignored.
    if (snapping_ || index == CurrentIndex()) return;
    snapping_ = true;
    // The distance left to cover is the nearest cell's offset plus whole steps. With a step of 100
    // and an offset of 10, going from page 0 to 2 gives 210, which ten frames undo at -21 each. An
    // index one past either end is allowed: among five cells, 4 to 5 moves one step forward,
    // whereas 4 to 0 moves four steps back.
    pending_ = CalcCorrectDeltaPos() + Along(Step() * static_cast<float>(index - currentIndex_));
    snapStep_ = 0;
    if (index < 0) {
        MarkDot(CellCount() - 1);
    } else if (index >= CellCount()) {
        MarkDot(0);
    } else {
        MarkDot(index);
    }
}

void Carousel::Update() {
    if (!ContentIsLongerThanRect()) return;
    LoopCell(GetBoundaryState());
    if (snapping_ && EnsureListCanAdjust()) {
        // The snap is closed on the frame after its last step. A step count of zero or less ends
        // it here without moving, before the division is reached.
        if (snapStep_ >= TweenStepCount) {
            snapping_ = false;
            snapStep_ = 0;
            pending_ = {};
            return;
        }
        ++snapStep_;
        const float steps = static_cast<float>(TweenStepCount);
        TweenToCorrect({-pending_.x / steps, -pending_.y / steps});
    }
    if (AutoLoop && !snapping_) {
        if (EnsureListCanAdjust()) {
            // Time builds up only while the row is idle; a drag resets it, so the full wait starts
            // again after release.
            loopTimer_ += time().deltaTime();
            if (loopTimer_ > LoopSpace) {
                loopTimer_ = 0.0f;
                MoveToIndex(CurrentIndex() + LoopDir);
            }
        } else {
            loopTimer_ = 0.0f;
        }
    }
    const int32_t index = CurrentIndex();
    // The index changes as the head passes half a step, so listeners hear of it in mid-snap, and a
    // jump over several pages can report those in between.
    if (index != previousIndex_) {
        previousIndex_ = index;
        if (OnIndexChange) OnIndexChange(index);
    }
}

bool Carousel::CanDrag(const platform::PointerEventData& data) const {
    // The primary button: the left mouse button or a finger.
    return Drag && contentLonger_ && data.pointerId >= -1 && gameObject()->activeInHierarchy() && enabled();
}

bool Carousel::ToLocal(Vector2 screen, Vector2& local) const {
    const RectTransform* view = view_.Get();
    const platform::Canvas* canvas = nullptr;
    // Takes the nearest canvas, starting at this object and going up through its parents.
    for (platform::GameObject* o = gameObject(); o && !canvas; o = o->parent()) canvas = o->GetComponent<platform::Canvas>();
    const auto world = canvas ? canvas->ScreenToWorld(screen) : std::nullopt;
    if (!view || !world) return false;
    local = view->transform().InverseTransformPoint(platform::Vector3(*world)).xy();
    return true;
}

void Carousel::OnBeginDrag(platform::PointerEventData& data) {
    if (!CanDrag(data) || !ContentIsLongerThanRect()) return;
    if (ToLocal(data.position, lastPointer_)) {
        dragging_ = true;
        dragStart_ = data.position;
    }
}

void Carousel::OnDrag(platform::PointerEventData& data) {
    Vector2 local;
    if (!dragging_ || !CanDrag(data) || !ToLocal(data.position, local)) return;
    dragTime_ += time().deltaTime();
    // A drag takes over from a running snap; leaving the snap active would pull the cells on again
    // after the release.
    snapping_ = false;
    snapStep_ = 0;
    pending_ = {};
    TweenToCorrect(Along(AxisOf(local - lastPointer_)));
    lastPointer_ = local;
}

void Carousel::OnEndDrag(platform::PointerEventData& data) {
    if (!Drag || !contentLonger_) return;
    dragging_ = false;
    dragEnd_ = data.position;
    // Settling on the nearest cell is the default; a quick swipe below replaces it.
    snapping_ = true;
    pending_ = CalcCorrectDeltaPos();
    snapStep_ = 0;
    MarkDot(CurrentIndex());
    if (dragTime_ > sild2Drag) {
        dragTime_ = 0.0f;
        return;
    }
    const float d = AxisOf(dragEnd_ - dragStart_);
    if (d == 0.0f) return;
    // MoveToIndex refuses to act during a snap, so the one just prepared is cleared first.
    // Movement towards positive goes back a page: released 40 past page 2 with a step of 100, the
    // distance is 40 - 100 = -60, and the cells travel the remaining 60.
    snapping_ = false;
    MoveToIndex(currentIndex_ + (d > 0.0f ? -1 : 1));
    dragTime_ = 0.0f;
}

void Carousel::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    CellSize = platform::readVector2Field(fields, "CellSize", CellSize);
    Spacing = platform::readVector2Field(fields, "Spacing", Spacing);
    // A value other than 1 selects the horizontal axis.
    MoveAxis = platform::readSceneField(fields, "MoveAxis", static_cast<int32_t>(MoveAxis)) == 1 ? Axis::Vertical : Axis::Horizontal;
    TweenStepCount = platform::readSceneField(fields, "TweenStepCount", TweenStepCount);
    AutoLoop = platform::readSceneField(fields, "AutoLoop", AutoLoop);
    LoopSpace = platform::readSceneField(fields, "LoopSpace", LoopSpace);
    LoopDir = platform::readSceneField(fields, "LoopDir", LoopDir);
    Drag = platform::readSceneField(fields, "Drag", Drag);
}

}  // namespace Reborn
