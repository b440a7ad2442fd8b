#include "app/launch/LaunchGate.h"

#include "app/root/Log.h"

void LaunchGate::Step(float unscaledDeltaSeconds) {
    if (stage_ == Stage::Consent) {
        if (!hooks_.isAgreePolicy()) {
            if (!consentShown_ && hooks_.showConsent) hooks_.showConsent();
            consentShown_ = true;
            return;
        }
        stage_ = Stage::Identifier;
        hooks_.requestIdentifier([this](const std::string& id) {
            if (!id.empty() && stage_ == Stage::Identifier) identifier_ = id;  // a late answer changes nothing
        });
        hooks_.initSdks();
    }
    if (stage_ == Stage::Identifier) {
        if (!identifier_) {
            waited_ += unscaledDeltaSeconds;
            if (waited_ <= kIdentifierWaitSeconds) return;
            Log::LogWarning("[launch] no device identifier in time; going on with a generated one");
            identifier_ = hooks_.fallbackIdentifier ? hooks_.fallbackIdentifier() : std::string();
        }
        stage_ = Stage::Done;
    }
}
