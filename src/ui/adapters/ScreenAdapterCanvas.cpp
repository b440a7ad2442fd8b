/*
 * Keeps a canvas scaler's reference resolution in step with the screen's aspect. Awake saves the
 * original reference, and each fit is computed from it, not from the previously fitted value.
 * Start makes the first fit, and Update repeats it when the screen size changes.
 */
#include "ui/adapters/ScreenAdapterCanvas.h"

#include "app/root/Log.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/adapters/ScreenSize.h"

void ScreenAdapterCanvas::Awake() {
    if (const auto* scaler = GetComponent<platform::CanvasScaler>()) reference_ = scaler->referenceResolution();
}

void ScreenAdapterCanvas::Adapt() {
    auto* scaler = GetComponent<platform::CanvasScaler>();
    const platform::Vector2 screen = ScreenSizeOf(engine());
    // Stored before the checks, so a size that cannot be used is not tried again on every frame.
    adaptedScreen_ = screen;
    if (!scaler) return;
    if (!IsUsableScreen(screen) || !IsUsableScreen(reference_)) {
        Log::LogWarning("[ScreenAdapterCanvas] a screen or reference without an area keeps the canvas as it is");
        return;
    }
    scaler->SetUiScaleMode(platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetScreenMatchMode(platform::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // With a 1080x1920 reference, a 1440x3200 screen is taller: the height becomes 3200 / (1440 /
    // 1080) = 2400, and match 0 scales by width alone.
    if (screen.y / screen.x > reference_.y / reference_.x) {
        scaler->SetReferenceResolution({reference_.x, screen.y / (screen.x / reference_.x)});
        scaler->SetMatchWidthOrHeight(0.0f);
    } else {
        scaler->SetReferenceResolution({screen.x / (screen.y / reference_.y), reference_.y});
        scaler->SetMatchWidthOrHeight(1.0f);
    }
}

void ScreenAdapterCanvas::Update() {
    const platform::Vector2 screen = ScreenSizeOf(engine());
    if (screen.x != adaptedScreen_.x || screen.y != adaptedScreen_.y) Adapt();
}
