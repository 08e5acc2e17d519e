#pragma once
// The processor time each thread of the process has used so far, as the kernel's scheduler counts it
// (/proc/self/task/*/schedstat, in nanoseconds), with the thread's name.

#include <chrono>
#include <map>
#include <string>

struct ThreadTime {
    std::string name;
    std::chrono::nanoseconds used{};
};

// By thread id. Throws std::runtime_error when /proc cannot be read.
std::map<int, ThreadTime> takeThreadTimes();

// later minus earlier by thread; a thread that started meanwhile counts from zero.
std::map<int, ThreadTime> threadTimeDifference(const std::map<int, ThreadTime>& later,
                                               const std::map<int, ThreadTime>& earlier);
