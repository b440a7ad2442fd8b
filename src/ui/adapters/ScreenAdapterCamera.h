#pragma once
// Fits an orthographic camera to the screen's aspect: the design resolution keeps its width on a
// taller screen and its height on a wider one, and the camera shows the fitted design height.
// Listeners hear when it has fitted: at start, and again after every change of the screen size
// (a window resize).

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/lua/LuaFunction.h"

class ScreenAdapterCamera : public platform::Component {
public:
    // A listener without arguments; two are equal when they are the same script function, or
    // the same operation (by id) of the same receiver.
    struct CameraSizeAdaptCompleteDelegate {
        const void* receiver = nullptr;
        const void* operation = nullptr;
        std::function<void()> invoke;
        platform::LuaFunction script;

        static CameraSizeAdaptCompleteDelegate FromScript(platform::LuaFunction function);
        bool SameAs(const CameraSizeAdaptCompleteDelegate& other) const;
        bool empty() const { return !invoke && !script; }
    };

    static constexpr float kDesignWidth = 1080.0f;
    static constexpr float kDesignHeight = 1920.0f;

    platform::Vector2 designResolutionSize{kDesignWidth, kDesignHeight};
    float designScaleMultiper = 1.0f;
    float maxCameraOrthographicSize = -1.0f;
    std::vector<CameraSizeAdaptCompleteDelegate> onCameraSizeAdaptComplete;

    void RegisterCameraAdaptCompleteListener(CameraSizeAdaptCompleteDelegate listener);
    void RemoveCameraAdaptCompleteListener(const CameraSizeAdaptCompleteDelegate& listener);
    // Fits the camera to the current screen and tells the listeners.
    void Adapt();

    // Fields: "designResolutionSize" ([w, h]), "designScaleMultiper", "maxCameraOrthographicSize".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override { Adapt(); }
    void Update() override;

private:
    platform::Vector2 design_{kDesignWidth, kDesignHeight};  // as set, before fitting
    platform::Vector2 adaptedScreen_;
};
