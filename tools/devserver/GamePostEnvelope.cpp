#include "GamePostEnvelope.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "app/util/Util.h"

void AnswerGamePost(const httplib::Request& request, httplib::Response& response,
                    const std::function<std::string(const std::string&)>& answer) {
    std::optional<std::string> decoded;
    try {
        decoded = Util::TryGZipDecompressString(nlohmann::json::parse(request.body).at("payload").get<std::string>());
    } catch (const std::exception&) {
    }
    if (!decoded) {
        response.status = 400;
        response.set_content("bad envelope", "text/plain");
        return;
    }
    response.set_content(Util::GZipCompressString(answer(*decoded)), "text/plain");
}
