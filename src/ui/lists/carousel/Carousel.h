#pragma once
// An endless row of equal cells (the carousel's direct children) that pages by drags, quick
// swipes, MoveToIndex and an optional auto loop. A cell that leaves one end is moved to the
// other so the row never runs out; a snap moves the cells linearly over a fixed number of frames.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Geometry.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/RectTransform.h"


namespace Reborn {

class CreateIndex;

class Carousel : public platform::Component,
                 public platform::IBeginDragHandler,
                 public platform::IInitializePotentialDragHandler,
                 public platform::IDragHandler,
                 public platform::IEndDragHandler {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // The longest drag, in seconds, that counts as a quick swipe.
    static constexpr float sild2Drag = 0.13f;

    platform::Vector2 CellSize{100.0f, 100.0f};
    platform::Vector2 Spacing{0.0f, 0.0f};
    Axis MoveAxis = Axis::Horizontal;
    int32_t TweenStepCount = 10;
    bool AutoLoop = false;
    float LoopSpace = 1.0f;
    int32_t LoopDir = 1;
    bool Drag = true;
    std::function<void(int32_t)> OnIndexChange;

    int32_t CurrentIndex();
    int32_t CellCount() const;
    // Places child i at i steps along the axis, every child at CellSize; stops a snap.
    void resizeChildren();
    virtual void AddChild(platform::RectTransform* element);
    virtual void MoveToIndex(int32_t index);
    virtual void Rebuild() {}
    virtual bool EnsureListCanAdjust();
    virtual bool ContentIsLongerThanRect();
    // -1 a gap at the start, 1 a gap at the end, 0 none.
    virtual int32_t GetBoundaryState();
    virtual void LoopCell(int32_t dir);
    // The local position of the cell nearest to the origin.
    virtual platform::Vector2 CalcCorrectDeltaPos();
    virtual void TweenToCorrect(platform::Vector2 delta);

    void OnBeginDrag(platform::PointerEventData& data) override;
    void OnInitializePotentialDrag(platform::PointerEventData&) override {}
    void OnDrag(platform::PointerEventData& data) override;
    void OnEndDrag(platform::PointerEventData& data) override;

    bool dragging() const { return dragging_; }
    bool snapping() const { return snapping_; }
    platform::RectTransform* headCell() const { return head_.Get(); }
    // The step of the row: cell size plus spacing along the axis.
    float Step() const;

    // Fields: "CellSize", "Spacing" ([x, y]), "MoveAxis" (0, 1), "TweenStepCount", "AutoLoop",
    // "LoopSpace", "LoopDir", "Drag".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override { resizeChildren(); }
    void Update() override;
    void OnDestroy() override { OnIndexChange = nullptr; }

private:
    platform::RectTransform* Child(int32_t index) const;
    platform::Vector2 Along(float distance) const;
    float AxisOf(platform::Vector2 v) const { return MoveAxis == Axis::Horizontal ? v.x : v.y; }
    bool CanDrag(const platform::PointerEventData& data) const;
    // The pointer in the view's local space; false when it cannot be converted.
    bool ToLocal(platform::Vector2 screen, platform::Vector2& local) const;
    void MarkDot(int32_t index);

    platform::ObjectRef<platform::RectTransform> view_;
    platform::ObjectRef<platform::RectTransform> head_;
    platform::ObjectRef<CreateIndex> dots_;
    bool dragging_ = false;
    bool snapping_ = false;
    platform::Vector2 pending_;
    int32_t snapStep_ = 0;
    platform::Vector2 lastPointer_;
    int32_t currentIndex_ = 0;
    int32_t previousIndex_ = 0;
    bool contentLonger_ = true;
    float loopTimer_ = 0.0f;
    float dragTime_ = 0.0f;
    platform::Vector2 dragStart_;
    platform::Vector2 dragEnd_;
};

}  // namespace Reborn
