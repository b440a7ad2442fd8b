#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The names of the operations a stand-in was asked to do, in order, for tests to inspect.
// Only names are kept: arguments may be ids or texts that must not be copied around.
class CallRecorder {
public:
    void record(std::string operation) { calls_.push_back(std::move(operation)); }
    const std::vector<std::string>& calls() const { return calls_; }
    std::size_t count(const std::string& operation) const {
        return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), operation));
    }
    void clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
};

} // namespace platform
