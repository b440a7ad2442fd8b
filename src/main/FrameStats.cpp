/*
 * Gathers one CPU figure per frame and sums them up as a line of text. Frames before the first
 * battle go into running totals, while battle frames are kept singly because the median and
 * percentile need them sorted.
 */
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

double FrameStats::SinceStart() const { return std::chrono::duration<double, std::milli>(Clock::now() - runStart_).count(); }

void FrameStats::Frame(double cpuMilliseconds, bool inBattle) {
    // The set-up before the loop is the time to the end of the first frame less its own CPU time.
    if (!firstFrameEndMilliseconds_) firstFrameEndMilliseconds_ = SinceStart() - cpuMilliseconds;
    if (!inBattle) {
        // Once a battle has been drawn, frames outside one count nowhere, so the start figures
        // stay fixed.
        if (firstBattleMilliseconds_) return;
        ++framesBeforeBattle_;
        cpuBeforeBattle_ += cpuMilliseconds;
        slowestBeforeBattle_ = std::max(slowestBeforeBattle_, cpuMilliseconds);
        return;
    }
    if (!firstBattleMilliseconds_) firstBattleMilliseconds_ = SinceStart();
    battleFrames_.push_back(cpuMilliseconds);
}

std::string FrameStats::Report() const {
    // Past this return sorted has an element to index, and firstBattleMilliseconds_ is set, since
    // Frame fills it before storing a battle frame.
    if (battleFrames_.empty()) return "[frames] no battle frame";
    std::vector<double> sorted = battleFrames_;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    // Multiplied before dividing, as 99 / 100 alone is 0 in integers: 200 frames give index 198,
    // the second slowest.
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    return fmt::format(
        "[frames] {0} battle frames: CPU per frame mean {1:.3f} ms, median {2:.3f} ms, 99th percentile {3:.3f} ms, "
        "max {4:.3f} ms; first battle frame {5:.0f} ms after the start (set-up {6:.0f} ms, then {7} frames "
        "with {8:.0f} ms CPU, the slowest {9:.0f} ms)",
        sorted.size(), mean, sorted[sorted.size() / 2], p99, sorted.back(), *firstBattleMilliseconds_,
        firstFrameEndMilliseconds_.value_or(0.0), framesBeforeBattle_, cpuBeforeBattle_, slowestBeforeBattle_);
}
