/*
 * Converts the content's horizontal position to a page number and a page number back to a resting
 * position. Start measures the page width, OnBeginDrag remembers the page being left, and
 * OnEndDrag passes the page now nearest to MoveContent, which tweens there and reports through
 * MoveDian.
 */
#include "ui/lists/carousel/RebornScrollview.h"

#include <cmath>

#include "platform/core/SceneFields.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/RectTransform.h"
#include "ui/SceneRef.h"

namespace Reborn {

void RebornScrollview::Awake() {
    if (!contentPath_.empty()) content = FindSceneComponent<platform::RectTransform>(*this, contentPath_);
}

void RebornScrollview::Start() {
    // The content's own width serves as the page width. Until this runs width_ is 0 and
    // GetCurIndex answers 1.
    if (const platform::RectTransform* c = content.Get()) width_ = c->size().x;
}

int32_t RebornScrollview::GetCurIndex() const {
    const platform::RectTransform* c = content.Get();
    if (!c || width_ <= 0.0f) return 1;
    const float x = c->anchoredPosition().x;
    // With a width of 600, page 1 rests at x = 0. At x = -290 the quotient is 590 / 600, floored
    // to 0, giving page 1; at x = -310 it is 610 / 600, giving page 2.
    return static_cast<int32_t>(std::floor(std::abs(x - width_ / 2.0f) / width_)) + 1;
}

void RebornScrollview::MoveContent(int32_t page) {
    platform::RectTransform* c = content.Get();
    if (!c) return;
    // An unfinished move is stopped first, or two tweens would both write x.
    if (move_) move_->kill();
    auto& tweens = platform::tweenManagerOf(engine());
    const platform::ObjectRef<platform::RectTransform> ref(c);
    // Page 3 at width 600 ends at x = -1200. The setter rereads y at each step, so the tween
    // changes x alone.
    move_ = tweens.to<float>([ref] { return ref ? ref->anchoredPosition().x : 0.0f; },
                             [ref](const float& x) {
                                 if (platform::RectTransform* r = ref.Get()) r->SetAnchoredPosition({x, r->anchoredPosition().y});
                             },
                             -width_ * static_cast<float>(page - 1), kMoveDuration);
    move_->setTarget(c, platform::aliveWhile(*c));
    if (MoveDian) {
        // The page left is reported before the page reached, so when both are the same page its
        // last report is true.
        MoveDian(startPage_, false);
        MoveDian(page, true);
    }
}

void RebornScrollview::OnBeginDrag(platform::PointerEventData&) {
    startPage_ = GetCurIndex();
}

void RebornScrollview::OnEndDrag(platform::PointerEventData&) {
    MoveContent(GetCurIndex());
}

void RebornScrollview::OnDestroy() {
    MoveDian = nullptr;
    if (move_) move_->kill();
}

void RebornScrollview::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    contentPath_ = platform::readSceneField(fields, "content", contentPath_);
}

}  // namespace Reborn
