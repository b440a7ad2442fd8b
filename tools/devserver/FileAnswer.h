#pragma once
// How the development server answers with a file: only files below a served folder, with or
// without Range support, and optionally a connection dropped after some body bytes.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

// A regular file below root, or nothing when the relative path leaves it or names no file.
std::optional<std::filesystem::path> ContainedFile(const std::filesystem::path& root, const std::string& relative);

std::string ReadWholeFile(const std::filesystem::path& path);

// The content as the answer to the request: a Range is honoured when rangeSupport is on; with
// dropAfter above 0 the connection ends after that many body bytes.
void AnswerContent(const httplib::Request& request, httplib::Response& response, std::string content, bool rangeSupport,
                   std::size_t dropAfter);

}  // namespace devserver
