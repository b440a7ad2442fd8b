#pragma once
// `m3sim --bench`: times the engine figures of the level (normally the plain 9x9 sample) on this
// thread and prints them next to their targets.

#include <string>

namespace m3sim {

void printEngineBench(const std::string& levelName, const std::string& levelText, const std::string& tuningText);

}  // namespace m3sim
