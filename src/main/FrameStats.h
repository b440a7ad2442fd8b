#pragma once
// The speed figures of a run (--frame-stats): the CPU time of each battle frame (the engine's
// step with its drawing, on this thread) and the wall time from the start of the run to the
// first frame that drew a battle, with what that start is made of: the set-up before the first
// frame, the number of frames before the battle and their CPU time. Reported as one log line at
// the end.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameStats(Clock::time_point runStart) : runStart_(runStart) {}

    // The CPU time this thread has used so far, in milliseconds.
    static double ThreadCpuMilliseconds();
    // One frame: its CPU milliseconds and whether a battle was on the screen.
    void Frame(double cpuMilliseconds, bool inBattle);
    std::string Report() const;

private:
    double SinceStart() const;

    Clock::time_point runStart_;
    std::optional<double> firstFrameEndMilliseconds_;
    std::optional<double> firstBattleMilliseconds_;
    int64_t framesBeforeBattle_ = 0;
    double cpuBeforeBattle_ = 0.0;
    double slowestBeforeBattle_ = 0.0;
    std::vector<double> battleFrames_;
};
