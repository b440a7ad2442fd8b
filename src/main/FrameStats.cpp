#include "FrameStats.h"

#include <algorithm>
#include <ctime>
#include <numeric>

#include <fmt/format.h>

double FrameStats::ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

void FrameStats::Frame(double cpuMilliseconds, bool inBattle) {
    if (!inBattle) return;
    if (!firstBattleMilliseconds_)
        firstBattleMilliseconds_ = std::chrono::duration<double, std::milli>(Clock::now() - runStart_).count();
    battleFrames_.push_back(cpuMilliseconds);
}

std::string FrameStats::Report() const {
    if (battleFrames_.empty()) return "[frames] no battle frame";
    std::vector<double> sorted = battleFrames_;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    return fmt::format(
        "[frames] {0} battle frames: CPU per frame mean {1:.3f} ms, median {2:.3f} ms, 99th percentile {3:.3f} ms, "
        "max {4:.3f} ms; first battle frame {5:.0f} ms after the start",
        sorted.size(), mean, sorted[sorted.size() / 2], p99, sorted.back(), *firstBattleMilliseconds_);
}
