#pragma once
// The level check of the headless tool: loads one level file into a fresh battle data pool and
// reports what it holds.

#include <iosfwd>
#include <string>

namespace m3sim {

// The whole file as text; raises an error when it cannot be opened or read.
std::string readFile(const std::string& path);

// Loads the level and writes one JSON object to out: board size, the element kinds the level
// uses, its mission targets and its limits. Raises an error on a file that cannot be read or
// is malformed.
void checkLevel(const std::string& path, std::ostream& out);

}  // namespace m3sim
