#pragma once

#include <string>
#include <vector>

namespace platform {

// The phone's store-billing classes as the game reaches them: a class named like the phone's
// one, methods called by name with text arguments and a text answer. The phone answers later by
// messages of one text to a named method of a named scene object; the game collects them once
// per frame.
class StoreBilling {
public:
    struct Message {
        std::string object;
        std::string method;
        std::string text;
    };

    virtual ~StoreBilling() = default;
    // The method's answer; the empty text when it answers nothing.
    virtual std::string call(const std::string& className, const std::string& method,
                             const std::vector<std::string>& arguments) = 0;
    // The messages sent since the last take, in order.
    virtual std::vector<Message> takeMessages() = 0;
};

} // namespace platform
