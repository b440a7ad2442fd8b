#pragma once
// Runs the app's HTTP requests: at most five at once, the rest queued by priority; every frame
// it polls the running ones on the main thread and removes those that ended in the frame before.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

class HTTPRequest;

namespace platform {
class WebRequestPool;
}  // namespace platform

class HTTPManager {
public:
    static constexpr int32_t MaxSupportConnections = 5;

    static void Setup();
    static std::shared_ptr<HTTPRequest> SendRequest(const std::shared_ptr<HTTPRequest>& request);
    static void OnUpdate();
    static bool CanProcessFromQueue();
    static void RemoveFromQueue(const HTTPRequest& request);
    static void AbortAll(bool allowCallbacks);
    static std::shared_ptr<HTTPRequest> GetRequestByTag(const std::optional<std::string>& requestTag);
    static bool HasRequest(const std::optional<std::string>& requestTag);
    static void Quit();
    static std::string GetStatistics();
    static bool IsSetuped();

    static const std::vector<std::shared_ptr<HTTPRequest>>& ActiveRequests();
    static const std::vector<std::shared_ptr<HTTPRequest>>& RequestQueue();
    // The platform pool the requests run on: the current engine's.
    static std::shared_ptr<platform::WebRequestPool> Pool();
};

// The app root's driver of HTTPManager.
class HTTPComponent : public platform::Component {
protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
