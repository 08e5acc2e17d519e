/*
 * Reads each thread's scheduler time and name from its entry under /proc/self/task, keyed by
 * thread id, and subtracts two such readings thread by thread.
 */
#include "thread_times.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

std::map<int, ThreadTime> takeThreadTimes() {
    std::map<int, ThreadTime> times;
    std::error_code error;
    // The error_code form records a failure to open the folder instead of throwing, and it is
    // turned into an exception after the loop.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const std::string tid = task.path().filename().string();
        std::ifstream schedstat(task.path() / "schedstat");
        std::ifstream comm(task.path() / "comm");
        long long ns = 0;
        ThreadTime time;
        // A thread that ended meanwhile has no files left.
        if (!(schedstat >> ns) || !std::getline(comm, time.name))
            continue;
        time.used = std::chrono::nanoseconds(ns);
        // Each entry's folder name is the thread id.
        times[std::stoi(tid)] = time;
    }
    if (error)
        throw std::runtime_error("cannot read /proc/self/task: " + error.message());
    return times;
}

std::map<int, ThreadTime> threadTimeDifference(const std::map<int, ThreadTime>& later,
                                               const std::map<int, ThreadTime>& earlier) {
    // Starting from the later reading keeps a new thread's whole time, and a thread that ended in
    // between has no entry.
    std::map<int, ThreadTime> difference = later;
    for (auto& [tid, time] : difference)
        if (const auto before = earlier.find(tid); before != earlier.end())
            time.used -= before->second.used;
    return difference;
}
