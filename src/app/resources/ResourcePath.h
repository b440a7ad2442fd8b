#pragma once
// Path helpers of the resource system. Names that come from manifests, bundle lists and bundle
// indexes are outside input: they may only name something inside the folder they are joined to.

#include <string>
#include <string_view>
#include <vector>

namespace ResourcePath {

// Back-slashes become slashes.
std::string Normalize(std::string_view path);
// The last component of a path ('/' or '\' separated).
std::string FileName(std::string_view path);
// The extension of the last component with its dot; empty when there is none.
std::string Extension(std::string_view path);
// Joins with one '/' between the parts (an empty part adds nothing).
std::string Join(std::string_view root, std::string_view relative);
// Whether a relative name stays inside the folder it is joined to: not empty, not absolute (no
// leading slash, no drive), and no ".." component.
bool IsContained(std::string_view relative);
// One path component: not empty, not "." or "..", without separators or NUL.
bool IsPlainName(std::string_view name);
// A relative file path whose every '/'-separated part is a plain name (no back-slash, no empty
// part: "dir/" names no file).
bool IsPlainRelativePath(std::string_view path);
// Whether the path, with its symbolic links resolved, lies inside the root (also resolved); a
// path that does not exist yet is judged by its existing part.
bool IsInsideOnDisk(std::string_view root, std::string_view path);
// Join() of a contained name that also stays inside the root on disk (no symbolic link leads
// out); logs "[FS] refused path outside its root: {0}" and gives the empty text otherwise.
std::string JoinContained(std::string_view root, std::string_view relative);

// The pieces between separators; empty pieces stay (a text ending in the separator ends in "").
std::vector<std::string> Split(std::string_view text, char separator);

bool EndsWith(std::string_view text, std::string_view suffix);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ToLower(std::string_view text);

}  // namespace ResourcePath
