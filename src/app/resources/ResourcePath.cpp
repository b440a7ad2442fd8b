/*
 * Works on resource paths as plain strings: cutting, joining, splitting, comparing, and deciding
 * whether a path stays inside a root. The containment checks build on each other: IsContained
 * looks at the text alone, IsInsideOnDisk resolves the path through the file system, and
 * JoinContained demands both before it returns a joined path. Both slash styles count as
 * separators, except in IsPlainRelativePath, which refuses backslashes.
 */
#include "app/resources/ResourcePath.h"

#include "app/root/Log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace ResourcePath {

std::string Normalize(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// A path that ends in a separator has an empty file name: "a/b/" gives "".
std::string FileName(std::string_view path) {
    const auto cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// The folders are cut off first so that a dot in them does not count: "v1.2/readme" gives "",
// while "a.tar.gz" gives ".gz" with its dot.
std::string Extension(std::string_view path) {
    const std::string name = FileName(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string Join(std::string_view root, std::string_view relative) {
    if (root.empty()) return std::string(relative);
    if (relative.empty()) return std::string(root);
    std::string out(root);
    if (out.back() != '/' && out.back() != '\\') out += '/';
    out += relative;
    return out;
}

// Refuses any ".." part, even where the path would end up inside again, as in "a/../b". Parts are
// compared whole, so "..a/b" passes.
bool IsContained(std::string_view relative) {
    const std::string path = Normalize(relative);
    if (path.empty() || path.front() == '/') return false;
    if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool IsPlainName(std::string_view name) {
    // The explicit length 3 makes the zero character part of the set; without it the literal would
    // end before that character.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsPlainRelativePath(std::string_view path) {
    if (path.find('\\') != std::string_view::npos || !IsContained(path)) return false;
    // Stricter than IsContained: empty and "." parts fail too, so "a//b" and "./a" are refused.
    for (const auto& part : Split(path, '/'))
        if (!IsPlainName(part)) return false;
    return true;
}

bool IsInsideOnDisk(std::string_view root, std::string_view path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // weakly_canonical resolves links in the part of the path that exists and accepts a missing
    // tail, so a file not yet created can be checked.
    const fs::path base = fs::weakly_canonical(fs::path(root), error);
    if (error) return false;
    const fs::path full = fs::weakly_canonical(fs::path(path), error);
    if (error) return false;
    const fs::path relative = full.lexically_relative(base);
    // From base "/data", "/data/a" gives "a" and passes, while "/other" gives "../other" and
    // fails. The root itself gives "." and counts as inside.
    return !relative.empty() && *relative.begin() != "..";
}

std::string JoinContained(std::string_view root, std::string_view relative) {
    std::string joined = IsContained(relative) ? Join(root, relative) : std::string();
    // The text check cannot see a link that leads out of the root, so the joined path is also
    // checked on disk. An empty result means refusal.
    if (joined.empty() || !IsInsideOnDisk(root, joined)) {
        Log::LogError("[FS] refused path outside its root: " + std::string(relative));
        return {};
    }
    return joined;
}

// There is always one piece more than there are separators: "a;;b" gives "a", "", "b", and an
// empty text gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto cut = text.find(separator, start);
        pieces.emplace_back(text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) return pieces;
        start = cut + 1;
    }
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes must match first, because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
    // above 127 become where char is signed.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace ResourcePath
