/*
 * Queues scripted login answers until deliverPending() hands them to the receiver.
 */
#include "platform/device/DesktopWeChatBridge.h"

namespace platform {

void DesktopWeChatBridge::Login() {
    recorder_.record("Login");
    if (scripted_) pending_.push_back(*scripted_);
}

std::size_t DesktopWeChatBridge::deliverPending() {
    // Taken out first, so a Login() made by the receiver waits for the next delivery.
    std::vector<std::string> answers = std::move(pending_);
    pending_.clear();
    for (const auto& answer : answers) deliver(answer);
    return answers.size();
}

void DesktopWeChatBridge::deliver(const std::string& result) {
    recorder_.record("deliver");
    if (receiver_) receiver_(result);
}

}  // namespace platform
