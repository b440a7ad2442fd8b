#pragma once
// The outcome of one clan request as its callback receives it.

#include <concepts>
#include <memory>
#include <string>

#include "clan/proto/Proto.h"

namespace Clan {

class ResponseEvent {
public:
    int32_t Code = 0;
    bool IsSent = false;
    std::string Msg;
    std::shared_ptr<Proto::Response> Response;

    ResponseEvent() = default;
    ResponseEvent(int32_t code, std::string message);
    ResponseEvent(int32_t code, std::string message, bool sent, std::shared_ptr<Proto::Response> reply);
    // Only a real bool picks this one: a text literal must not turn into "sent".
    template <typename B>
        requires std::same_as<B, bool>
    ResponseEvent(int32_t code, B sent) : Code(code), IsSent(sent) {
        FillServerResponse();
    }

    // A reply is attached and the server carried the action out.
    bool IsOk() const { return Response && Response->isok; }
    // Takes the code (and the server's text) from a reply: 1001 without one, 0 when ok, the
    // error's code, or 1002 for a failure without an error part.
    void FillCodeAndMsgFromResponse(const std::shared_ptr<Proto::Response>& reply);
    std::string ToString() const;

private:
    void FillServerResponse();
};

}  // namespace Clan
