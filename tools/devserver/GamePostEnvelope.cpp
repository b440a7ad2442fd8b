#include "GamePostEnvelope.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "app/util/Util.h"

void AnswerGamePost(const httplib::Request& request, httplib::Response& response,
                    const std::function<std::string(const std::string&)>& answer) {
    const auto refuse = [&response] {
        response.status = 400;
        response.set_content("bad envelope", "text/plain");
    };
    std::optional<std::string> decoded;
    try {
        decoded = Util::TryGZipDecompressString(nlohmann::json::parse(request.body).at("payload").get<std::string>());
    } catch (const std::exception&) {
    }
    if (!decoded) {
        refuse();
        return;
    }
    // A request whose fields have the wrong types is the client's fault: 400, never the
    // library's 500 with the exception text in a header.
    try {
        response.set_content(Util::GZipCompressString(answer(*decoded)), "text/plain");
    } catch (const nlohmann::json::exception&) {
        refuse();
    }
}
