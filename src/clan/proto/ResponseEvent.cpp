/*
 * Settles the code and message a request callback sees. The constructors finish in
 * FillServerResponse, so an event built as EcOk around a refused reply takes over the server's
 * error.
 */
#include "clan/proto/ResponseEvent.h"

#include "clan/proto/ErrorCode.h"
#include "clan/proto/Serializer.h"

namespace Clan {

ResponseEvent::ResponseEvent(int32_t code, std::string message) : Code(code), Msg(std::move(message)) {
    FillServerResponse();
}

ResponseEvent::ResponseEvent(int32_t code, std::string message, bool sent, std::shared_ptr<Proto::Response> reply)
    : Code(code), IsSent(sent), Msg(std::move(message)), Response(std::move(reply)) {
    FillServerResponse();
}

void ResponseEvent::FillCodeAndMsgFromResponse(const std::shared_ptr<Proto::Response>& reply) {
    // Msg changes only in the branch with an error part; the others keep the text already there.
    if (!reply) {
        Code = ErrorCode::EcResponseInvalid;
    } else if (reply->isok) {
        Code = ErrorCode::EcOk;
    } else if (reply->error) {
        Code = reply->error->error_code;
        Msg = reply->error->error_info;
    } else {
        Code = ErrorCode::EcResponseErrorInvalid;
    }
}

void ResponseEvent::FillServerResponse() {
    // Only EcOk is overridden: with error_code 7 in a refused reply, code 0 becomes 7, but a local
    // failure code stays.
    if (Code == ErrorCode::EcOk && Response && !Response->isok) FillCodeAndMsgFromResponse(Response);
}

std::string ResponseEvent::ToString() const {
    return "code: " + std::to_string(Code) + "\nsent: " + (IsSent ? "True" : "False") + "\nmsg: " + Msg +
           "\nresponse: " + (Response ? Serializer::ToJson(*Response) : "null");
}

}  // namespace Clan
