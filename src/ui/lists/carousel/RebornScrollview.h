#pragma once
// Paged scroll content: after a drag the content settles on the page it was dragged to (a page
// counts once more than half of it is in) and a script hears which page was left and reached.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/tween/Tween.h"


namespace Reborn {

class RebornScrollview : public platform::Component, public platform::IEndDragHandler, public platform::IBeginDragHandler {
public:
    // Seconds of the settling move.
    static constexpr float kMoveDuration = 0.15f;

    platform::ObjectRef<platform::RectTransform> content;
    std::function<void(int32_t, bool)> MoveDian;

    // 1-based page of the content's position.
    int32_t GetCurIndex() const;
    void MoveContent(int32_t page);
    float pageWidth() const { return width_; }

    void OnEndDrag(platform::PointerEventData& data) override;
    void OnBeginDrag(platform::PointerEventData& data) override;

    // Fields: "content" (an object path).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::string contentPath_;
    float width_ = 0.0f;
    int32_t startPage_ = 1;
    std::shared_ptr<platform::Tween> move_;
};

}  // namespace Reborn
