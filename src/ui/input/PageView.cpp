/*
 * Turns a ScrollRect into a pager by keeping one normalised stop per page and steering the scroll
 * position between stops. Awake must run first, because it fills the stops that the other methods
 * index. Releasing a drag picks a stop, reports it and arms a glide that Update carries out frame
 * by frame; pageTo skips the glide and sets the position directly.
 */
#include "ui/input/PageView.h"

#include <algorithm>
#include <cmath>

#include "app/root/Log.h"
#include "platform/core/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/controls/ScrollRect.h"

void PageView::Awake() {
    scroll_ = GetComponent<platform::ScrollRect>();
    const platform::ScrollRect* scroll = scroll_.Get();
    const platform::RectTransform* content = scroll ? scroll->content() : nullptr;
    const auto* view = GetComponent<platform::RectTransform>();
    const float c = content ? content->rect().width : 0.0f;
    const float v = view ? view->rect().width : 0.0f;
    const size_t pages = content ? content->gameObject()->childCount() : 0;
    // The first and last stops are fixed at 0 and 1. With a 100-wide view and four pages in 400 of
    // content, the scrollable width is 300, so the inner stops are 1/3 and 2/3.
    positions_ = {0.0f};
    // A content no wider than the view cannot scroll: its inner pages sit at the end.
    for (size_t i = 1; i + 1 < pages; ++i)
        positions_.push_back(c - v > 0.0f ? std::min(v * static_cast<float>(i) / (c - v), 1.0f) : 1.0f);
    positions_.push_back(1.0f);
}

float PageView::Position() const {
    const platform::ScrollRect* scroll = scroll_.Get();
    return scroll ? scroll->normalizedPosition().x : 0.0f;
}

void PageView::SetPosition(float x) {
    if (platform::ScrollRect* scroll = scroll_.Get()) scroll->SetNormalizedPosition({x, scroll->normalizedPosition().y});
}

int32_t PageView::NearestPage(float position) const {
    int32_t best = 0;
    for (size_t i = 1; i < positions_.size(); ++i)
        if (std::abs(positions_[i] - position) < std::abs(positions_[best] - position)) best = static_cast<int32_t>(i);
    return best;
}

void PageView::Report(int32_t index) {
    if (index == currentPage_) return;
    // Stored before the callback runs, so a handler that asks for the same page again does not
    // trigger a second report.
    currentPage_ = index;
    if (OnPageChanged) {
        // Calls a copy, so the handler may replace or clear OnPageChanged while it is running.
        auto callback = OnPageChanged;
        callback(index);
    }
}

void PageView::OnBeginDrag(platform::PointerEventData&) {
    isDrag_ = true;
    dragStart_ = Position();
}

void PageView::OnEndDrag(platform::PointerEventData&) {
    const float p = Position();
    // With stops at thirds and a sensitivity of 1, a drag from 0.33 to 0.45 projects to 0.57 and
    // picks 2/3; unprojected, 0.45 would fall back to 1/3.
    const float projected = std::clamp(p + (p - dragStart_) * sensitivity, 0.0f, 1.0f);
    const int32_t page = NearestPage(projected);
    Report(page);
    target_ = positions_[static_cast<size_t>(page)];
    isDrag_ = false;
    startTime_ = 0.0f;
    stopMove_ = false;
}

void PageView::Update() {
    if (isDrag_ || stopMove_) return;
    startTime_ += time().deltaTime();
    const float t = startTime_ * smooting;
    const float p = Position();
    // The fraction applies to the distance still left, not to the whole glide, so the movement
    // beats a linear one: t of 0.2 and then 0.4 leaves 0.8 * 0.6 = 0.48 of the way. At t = 1 the
    // exact target is written, leaving no rounding error.
    SetPosition(t >= 1.0f ? target_ : p + std::clamp(t, 0.0f, 1.0f) * (target_ - p));
    if (t >= 1.0f) stopMove_ = true;
}

void PageView::pageTo(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(positions_.size())) {
        Log::LogWarning(kNoSuchPage);
        return;
    }
    SetPosition(positions_[static_cast<size_t>(index)]);
    Report(index);
}

void PageView::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    smooting = platform::readSceneField(fields, "smooting", smooting);
    sensitivity = platform::readSceneField(fields, "sensitivity", sensitivity);
}
