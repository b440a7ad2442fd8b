#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>

namespace platform {

// The names of the operations a stand-in was asked to do, for tests to inspect: an exact count
// per name, and the latest calls in order (bounded, because the stand-ins also run in the game,
// where some are asked every frame). Only names are kept: arguments may be ids or texts that
// must not be copied around.
class CallRecorder {
public:
    static constexpr std::size_t kKeptCalls = 256;

    void record(const std::string& operation) {
        ++counts_[operation];
        latest_.push_back(operation);
        if (latest_.size() > kKeptCalls) latest_.pop_front();
    }
    const std::deque<std::string>& latestCalls() const { return latest_; }
    std::size_t count(const std::string& operation) const {
        auto found = counts_.find(operation);
        return found == counts_.end() ? 0 : found->second;
    }
    void clear() {
        counts_.clear();
        latest_.clear();
    }

private:
    std::map<std::string, std::size_t> counts_;
    std::deque<std::string> latest_;
};

} // namespace platform
