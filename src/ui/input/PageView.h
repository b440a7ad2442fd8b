#pragma once
// A horizontal paged scroll view: after a drag it glides to the page nearest to where the drag
// was heading, and reports each new page to its listener.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/events/EventHandlers.h"

namespace platform {
class ScrollRect;
}

class PageView : public platform::Component, public platform::IBeginDragHandler, public platform::IEndDragHandler {
public:
    static constexpr const char* kNoSuchPage = "页码不存在";

    std::function<void(int32_t)> OnPageChanged;
    float smooting = 4.0f;     // the glide ends after 1 / smooting seconds
    float sensitivity = 0.0f;  // how far the drag's own movement is projected forward

    // Jumps to the page at once; a page that does not exist only logs a warning.
    void pageTo(int32_t index);
    int32_t currentPage() const { return currentPage_; }
    const std::vector<float>& pagePositions() const { return positions_; }
    // The page whose position is nearest to the normalised position (the first on a tie).
    int32_t NearestPage(float position) const;

    void OnBeginDrag(platform::PointerEventData& data) override;
    void OnEndDrag(platform::PointerEventData& data) override;

    // Fields: "smooting", "sensitivity".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override { OnPageChanged = nullptr; }

private:
    float Position() const;
    void SetPosition(float x);
    void Report(int32_t index);

    platform::ObjectRef<platform::ScrollRect> scroll_;
    std::vector<float> positions_;
    int32_t currentPage_ = -1;
    bool isDrag_ = false;
    bool stopMove_ = true;
    float startTime_ = 0.0f;
    float target_ = 0.0f;
    float dragStart_ = 0.0f;
};
