#pragma once

#include <functional>
#include <string>

namespace platform {

// What the platform answers to an advertising-identifier request.
struct AdvertisingIdAnswer {
    std::string identifier;
    bool trackingEnabled = true;
    std::string error;  // empty when the request succeeded
};

// The platform's advertising identifier, asked for asynchronously.
class AdvertisingIdProvider {
public:
    using Callback = std::function<void(const AdvertisingIdAnswer&)>;

    virtual ~AdvertisingIdProvider() = default;

    // Starts a request; false when the platform cannot serve one (the callback then never runs).
    // When accepted, the callback runs exactly once on the main thread, possibly inside the call.
    virtual bool requestAdvertisingId(Callback callback) = 0;
};

} // namespace platform
