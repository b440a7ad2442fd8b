/*
 * Remembers the latest share, replacing the one before, and passes an outcome given by the caller
 * to the result receiver.
 */
#include "platform/device/DesktopNativeShare.h"

namespace platform {

void DesktopNativeShare::ShareMsg(const std::string& activityTitle, const std::string& text, const std::string& url,
                                  const std::string& imagePath) {
    recorder_.record("ShareMsg");
    last_ = Share{activityTitle, text, url, imagePath};
}

void DesktopNativeShare::answer(bool shared, const std::string& result) {
    recorder_.record(shared ? "answerShared" : "answerCancelled");
    // With no receiver set, the answer is recorded but goes nowhere.
    if (receiver_) receiver_(shared, result);
}

}  // namespace platform
