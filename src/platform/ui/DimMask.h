#pragma once

#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

#include <vector>
#include "platform/ui/RectTransform.h"

namespace platform {


// A dimming layer over its rectangle with rectangular holes: the holes are neither dimmed nor
// hit, so the pointer reaches what they uncover (a guided step that lets one button be pressed).
// Holes are rectangles in the layer's local space, or follow the rectangles of target objects.
class DimMask : public Graphic {
public:
    DimMask() { SetColor({0.0f, 0.0f, 0.0f, 0.6f}); }

    void SetHoles(std::vector<Rect> holes) {
        holes_ = std::move(holes);
        SetVerticesDirty();
    }
    void AddHoleFor(RectTransform* target) {
        targets_.emplace_back(target);
        SetVerticesDirty();
    }
    void ClearHoles();
    // Every hole in local space: the fixed ones, then those of live targets.
    std::vector<Rect> Holes() const;

    bool Raycast(Vector2 world) const override;

protected:
    void PopulateMesh(UIMesh& mesh, const Rect& rect) override;
    // The holes follow their targets wherever they move.
    bool PollMeshChange() override { return !targets_.empty() && polled_.Poll(Holes()); }

private:
    PolledSettings<std::vector<Rect>> polled_;
    std::vector<Rect> holes_;
    std::vector<ObjectRef<RectTransform>> targets_;
};

}  // namespace platform
