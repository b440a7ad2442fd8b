#pragma once
// One avatar of the grid: its icon (tinted when locked), the select light and flag of the
// current choice, the lock mark, and the button that picks it.

#include "platform/render/Geometry.h"
#include "platform/ui/lists/PositionScrollView.h"
#include "ui/lists/head/HeadItemData.h"

#include <string>

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace HeadScroll {

class HeadGridViewContext;

class HeadItemCell : public platform::ScrollViewCell {
public:
    HeadItemCell() = default;
    // A copy takes the settings; its button is connected when it starts.
    HeadItemCell(const HeadItemCell& other)
        : ScrollViewCell(other), lockColor(other.lockColor), normalColor(other.normalColor), paths_(other.paths_) {}

    platform::Color lockColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t currentHeadId = -1;
    HeadItemData data;
    float currentPosition = 0.0f;

    platform::GameObject* selectLight() const;
    platform::GameObject* selectFlag() const;
    platform::GameObject* lockFlag() const;
    platform::Image* headIconImage() const;
    platform::Button* btnSelect() const;

    using ScrollViewCell::UpdatePosition;
    void UpdateContent(const std::any& itemData) override;
    void UpdatePosition(float position) override { currentPosition = position; }
    // The tap on the cell's button.
    void OnSelectClicked();

    // Fields: "selectLight", "selectFlag", "lockFlag", "headIconImage", "btnSelect" (paths below
    // the cell), "lockColor", "normalColor".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    void OnEnable() override { UpdatePosition(currentPosition); }

private:
    HeadGridViewContext* headContext() const;

    struct Paths {
        std::string selectLight, selectFlag, lockFlag, headIconImage, btnSelect;
    };
    Paths paths_;
};

}  // namespace HeadScroll
