/*
 * Tracks whether the pointer is down and inside, tints the button from those two flags, and passes
 * clicks on to one listener. The pointer handlers change a flag and then call ShowState, which
 * changes nothing unless the button is enabled and live. A click needs only a live button and a
 * listener.
 */
#include "world/map/LevelButtonBase.h"

#include <string>

#include "app/root/Log.h"
#include "platform/core/GameObject.h"

namespace InfinityLevel {

void LevelButtonBase::WarnOfValue(int32_t levelId, std::string_view what, int32_t value) {
    Log::LogWarning("[map] level " + std::to_string(levelId) + ": no level " + std::string(what) + " " + std::to_string(value));
}

bool LevelButtonBase::Live() const { return isActive_ && gameObject() && gameObject()->activeInHierarchy(); }

void LevelButtonBase::ShowState() {
    if (!IsEnable() || !Live()) return;
    // Dragging off a held button returns it to normal, and dragging back presses it again, since
    // the down flag survives the exit.
    SetColor(isPointerDown_ && isPointerInside_ ? kPressedColor : kNormalColor);
}

void LevelButtonBase::SetActive(bool active) {
    isActive_ = active;
    ShowState();
}

void LevelButtonBase::OnPointerClick(platform::PointerEventData&) {
    if (!Live() || !onClick_) return;
    const auto listener = onClick_;  // the listener may replace itself
    listener();
}

void LevelButtonBase::OnPointerDown(platform::PointerEventData&) {
    if (!Live()) return;
    isPointerDown_ = true;
    ShowState();
}

void LevelButtonBase::OnPointerUp(platform::PointerEventData&) {
    // Cleared without a Live check, so a button switched off while held does not stay pressed.
    isPointerDown_ = false;
    ShowState();
}

void LevelButtonBase::OnPointerExit(platform::PointerEventData&) {
    isPointerInside_ = false;
    ShowState();
}

void LevelButtonBase::OnPointerEnter(platform::PointerEventData&) {
    isPointerInside_ = true;
    ShowState();
}

void LevelButtonBase::OnDisable() {
    isPointerDown_ = false;
    isPointerInside_ = false;
    // Coloured directly, since ShowState refuses a button that is no longer live.
    if (IsEnable()) SetColor(kNormalColor);
}

}  // namespace InfinityLevel
