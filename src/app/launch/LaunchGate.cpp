/*
 * Advances the gate once per frame. The frame that finds consent also requests the identifier and
 * starts the SDKs; the callback writes into the shared answer_ until the gate closes it.
 */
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
        hooks_.requestIdentifier([answer = std::weak_ptr<Answer>(answer_)](const std::string& id) {
            const std::shared_ptr<Answer> live = answer.lock();
            if (live && live->open && !id.empty()) live->identifier = id;  // a late answer changes nothing
        });
        hooks_.initSdks();
    }
    // Tested separately, not as an else, so an identifier delivered within the request finishes
    // the gate in the same frame.
    if (stage_ == Stage::Identifier) {
        if (!answer_->identifier) {
            waited_ += unscaledDeltaSeconds;
            if (waited_ <= kIdentifierWaitSeconds) return;
            Log::LogWarning("[launch] no device identifier in time; going on with a generated one");
            answer_->identifier = hooks_.fallbackIdentifier ? hooks_.fallbackIdentifier() : std::string();
        }
        answer_->open = false;
        stage_ = Stage::Done;
    }
}
