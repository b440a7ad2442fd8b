#pragma once
// A game post as the development server answers it: {"payload":"<encoded JSON>"} in, the
// encoded answer text out; a request that does not decode, or whose fields have the wrong
// types, gets 400.

#include <functional>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

void AnswerGamePost(const httplib::Request& request, httplib::Response& response,
                    const std::function<std::string(const std::string& decoded)>& answer);
