#pragma once
// What the level buttons need of a clickable world object: the clickable switch (`Active`), one
// click listener, pointer events from the world camera's raycaster, and the press tint through
// the colour operations a button binds to its visual (no tint while `IsEnable` is false).

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/render/Geometry.h"
#include "platform/ui/events/EventHandlers.h"

namespace InfinityLevel {

class LevelButtonBase : public platform::Component,
                        public platform::IPointerClickHandler,
                        public platform::IPointerDownHandler,
                        public platform::IPointerUpHandler,
                        public platform::IPointerExitHandler,
                        public platform::IPointerEnterHandler {
public:
    static constexpr platform::Color kNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr platform::Color kPressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};

    bool Active() const { return isActive_; }
    void SetActive(bool active);
    void AddClickListener(std::function<void()> listener) { onClick_ = std::move(listener); }
    void RemoveClickListener() { onClick_ = nullptr; }
    bool HasClickListener() const { return static_cast<bool>(onClick_); }

    void OnPointerClick(platform::PointerEventData& data) override;
    void OnPointerDown(platform::PointerEventData& data) override;
    void OnPointerUp(platform::PointerEventData& data) override;
    void OnPointerExit(platform::PointerEventData& data) override;
    void OnPointerEnter(platform::PointerEventData& data) override;

    // A script's status value of a level as the button's status enumeration (Locked 0 to
    // InValid 3); another value is InValid, with a warning naming the level.
    template <typename Status>
    static Status StatusOf(int32_t levelId, int32_t statusIntValue) {
        if (statusIntValue >= 0 && statusIntValue <= 3) return static_cast<Status>(statusIntValue);
        WarnOfValue(levelId, "status", statusIntValue);
        return Status::InValid;
    }
    static void WarnOfValue(int32_t levelId, std::string_view what, int32_t value);

    virtual void SetColor(platform::Color) {}
    virtual platform::Color GetColor() const { return kNormalColor; }
    virtual bool IsEnable() const { return false; }

protected:
    void OnDisable() override;
    void OnDestroy() override { onClick_ = nullptr; }

private:
    bool Live() const;
    void ShowState();

    std::function<void()> onClick_;
    bool isActive_ = false;
    bool isPointerDown_ = false;
    bool isPointerInside_ = false;
};

}  // namespace InfinityLevel
