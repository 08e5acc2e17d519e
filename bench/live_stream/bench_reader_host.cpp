/*
 * The reader thread appends tasks under the mutex and signals; RunUntil on the main thread takes
 * them one at a time and runs them with the lock released, until the deadline or until stopped has
 * been set.
 */
#include "bench_reader_host.h"

#include <utility>

void BenchReaderHost::postToMainThread(std::function<void()> task) {
    {
        std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
    }
    // Notified after the lock is released, so the main thread wakes without having to wait for it.
    posted.notify_one();
}

void BenchReaderHost::showReadFailure(const std::string& text) {
    failures.push_back(text);
}

void BenchReaderHost::stopLiveRun() {
    stopped = true;
}

bool BenchReaderHost::RunUntil(Clock::time_point deadline) {
    std::unique_lock lock(mutex);
    while (!stopped) {
        // False only when the deadline passed with no task queued, which ends the loop.
        if (!posted.wait_until(lock, deadline, [this] { return !tasks.empty(); }))
            break;
        std::function<void()> task = std::move(tasks.front());
        tasks.pop_front();
        // The task may wait for the reader, which may be posting meanwhile.
        lock.unlock();
        task();
        lock.lock();
    }
    return stopped;
}
