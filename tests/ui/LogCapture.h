/*
 * Points the log's output at this object and resets it on destruction without restoring an earlier
 * one; lines are kept whatever their channel, and copying is deleted because the lambda holds
 * this.
 */
#pragma once
// Collects the app log's lines while it lives.

#include <algorithm>
#include <string>
#include <vector>

#include "app/root/Log.h"

class LogCapture {
public:
    LogCapture() {
        Log::SetOutput([this](Log::Channel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { Log::SetOutput({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::vector<std::string> lines;
};
