/*
 * Turns a requested relative path into file bytes and those bytes into an HTTP answer.
 * ContainedFile checks the path against a root folder, ReadWholeFile loads the file it returns,
 * and AnswerContent picks status 200, 206 or 416 and slices the content. A file is held in memory
 * whole, even when a small range of it is sent. The functions share no state.
 */
#include "FileAnswer.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include <httplib.h>

namespace devserver {

namespace {

namespace fs = std::filesystem;

// "bytes=N-" or "bytes=N-M".
std::optional<std::pair<uint64_t, std::optional<uint64_t>>> ParseRange(const std::string& header) {
    if (header.rfind("bytes=", 0) != 0) return std::nullopt;
    const std::string bounds = header.substr(6);
    const auto dash = bounds.find('-');
    // A suffix range such as "bytes=-500" has its dash at 0 and counts as no range, so the answer
    // is the whole content with 200. Numbers that std::stoull rejects end the same way.
    if (dash == std::string::npos || dash == 0) return std::nullopt;
    try {
        const uint64_t first = std::stoull(bounds.substr(0, dash));
        const std::string last = bounds.substr(dash + 1);
        if (last.empty()) return std::make_pair(first, std::optional<uint64_t>());
        return std::make_pair(first, std::optional<uint64_t>(std::stoull(last)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<fs::path> ContainedFile(const fs::path& root, const std::string& relative) {
    const fs::path asked(relative);
    if (relative.empty() || asked.is_absolute()) return std::nullopt;
    // Compares whole path components, so a name such as "a..b" passes while "x/../y" is refused.
    for (const auto& part : asked)
        if (part == "..") return std::nullopt;
    std::error_code error;
    const fs::path full = fs::weakly_canonical(root / asked, error);
    const fs::path base = fs::weakly_canonical(root, error);
    if (error) return std::nullopt;
    // Checked again after symbolic links are resolved: a link below the root that points elsewhere
    // gives a path starting with "..".
    const fs::path inside = full.lexically_relative(base);
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    if (!fs::is_regular_file(full, error)) return std::nullopt;
    return full;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void AnswerContent(const httplib::Request& request, httplib::Response& response, std::string content, bool rangeSupport,
                   std::size_t dropAfter) {
    const auto range = rangeSupport && request.has_header("Range") ? ParseRange(request.get_header_value("Range")) : std::nullopt;
    // Announces the whole part, sends only its first bytes, then ends the connection.
    auto answer = [&response, dropAfter](std::string body) {
        if (dropAfter == 0 || dropAfter >= body.size()) {
            response.set_content(std::move(body), "application/octet-stream");
            return;
        }
        // The provider runs after this function has returned, so it must own the body. A shared
        // pointer keeps the lambda copyable without copying the bytes.
        const auto shared = std::make_shared<std::string>(std::move(body));
        response.set_content_provider(shared->size(), "application/octet-stream",
                                      [shared, dropAfter](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          // With a body of 1000 bytes and dropAfter 300, the first
                                          // call writes 300 bytes and the next, at offset 300,
                                          // returns false, which makes the library give up the
                                          // connection.
                                          if (offset >= dropAfter) return false;
                                          sink.write(shared->data() + offset, dropAfter - offset);
                                          return true;
                                      });
    };
    if (!range) {
        response.status = 200;
        answer(std::move(content));
        return;
    }
    const uint64_t size = content.size();
    if (range->first >= size && !(range->first == 0 && size == 0)) {
        response.status = 416;
        response.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
    }
    // An end past the content is cut back: "bytes=4-99" of 10 bytes gives last 9, the header
    // "bytes 4-9/10" and 6 body bytes.
    const uint64_t last = std::min<uint64_t>(range->second.value_or(size - 1), size - 1);
    response.status = 206;
    response.set_header("Content-Range",
                        "bytes " + std::to_string(range->first) + "-" + std::to_string(last) + "/" + std::to_string(size));
    answer(content.substr(range->first, last - range->first + 1));
}

}  // namespace devserver
