#pragma once
// The collections list: a vertical list whose cells scripts draw entirely from one callback.

#include "platform/ui/lists/PositionScrollView.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace CollectionScroll {

class CollectionCell;

struct CollectionData {
    std::string collectionId;

    // The collections of a file {"collections": [{"collectionId": "c1"}, ...]}; entries without
    // a text id are left out (logged).
    static std::vector<CollectionData> ReadList(const std::string& text);
};

class CollectionContext : public platform::ScrollViewContext {
public:
    // (cell, collection id)
    std::function<void(CollectionCell*, const std::string&)> OnCellUpdate;
};

class CollectionScrollRect : public platform::ScrollRectView {
public:
    CollectionScrollRect();
    CollectionScrollRect(const CollectionScrollRect& other);

    platform::GameObject* CellTemplate() const;
    CollectionContext& collectionContext() const { return *collectionContext_; }

    void InitScroll(const std::vector<CollectionData>& datas);
    // Centres the item over duration seconds, then calls onComplete.
    void ScrollToItem(int32_t index, float duration, std::function<void()> onComplete = {}) {
        ScrollTo(index, duration, 0.5f, std::move(onComplete));
    }
    void ScrollTo(int32_t index, float duration, float alignment = 0.5f, std::function<void()> onComplete = {},
                  platform::Ease ease = platform::kScrollEase) override {
        ScrollRectView::ScrollTo(index, duration, alignment, std::move(onComplete), ease);
    }
    void SetOnCellUpdate(std::function<void(CollectionCell*, const std::string&)> callback) {
        collectionContext_->OnCellUpdate = std::move(callback);
    }

    // Fields: "cellTemplate", "scroller" (paths below the list), "cellSize", "cellSpacing",
    // "viewportSize" (pixels).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override { Initialize(); }
    void OnDestroy() override;

private:
    std::shared_ptr<CollectionContext> collectionContext_;
    std::string cellTemplate_;
    std::string scroller_;
};

class CollectionCell : public platform::ScrollViewCell {
public:
    CollectionCell() = default;
    CollectionCell(const CollectionCell& other) : ScrollViewCell(other), paths_(other.paths_) {}

    platform::Text* nameText() const;
    platform::Image* collectionIconImage() const;
    platform::Image* collectionIconGrayImage() const;
    platform::Text* completeCountText() const;
    platform::RectTransform* requirementsTrans() const;
    platform::RectTransform* rewardsTrans() const;
    platform::Button* btnComplete() const;
    platform::Image* btnCompleteBackgroud() const;
    platform::Image* btnCompleteGrayBackgroud() const;
    float lastPosition() const { return lastPosition_; }

    using ScrollViewCell::UpdatePosition;
    void UpdateContent(const std::any& data) override;
    // The cell stands at the viewport position (pixels from the viewport's centre).
    void UpdatePosition(float position, float viewportPosition) override;

    // Fields: the paths below the cell of "nameText", "collectionIconImage",
    // "collectionIconGrayImage", "completeCountText", "requirementsTrans", "rewardsTrans",
    // "btnComplete", "btnCompleteBackgroud", "btnCompleteGrayBackgroud".
    void ReadFields(const nlohmann::json& fields) override;

private:
    struct Paths {
        std::string nameText, collectionIconImage, collectionIconGrayImage, completeCountText, requirementsTrans,
            rewardsTrans, btnComplete, btnCompleteBackgroud, btnCompleteGrayBackgroud;
    };
    Paths paths_;
    float lastPosition_ = 0.0f;
};

}  // namespace CollectionScroll
