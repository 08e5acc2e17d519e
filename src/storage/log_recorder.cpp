/*
 * Runs a recording on a writer thread. The constructor writes the header on the caller's thread,
 * then starts a thread that wakes every WriteEvery, copies the samples beyond `written` out of the
 * store, appends them and syncs now and then. Finish, called directly or by the destructor, flags
 * the thread and joins it. The thread also ends on its own after the first write or sync failure,
 * leaving the text in `failure`, which Failure reads under the same mutex.
 */
#include "log_recorder.h"

#include "file_error.h"

#include <algorithm>

LogRecorder::LogRecorder(const std::filesystem::path& file, LogStore& store, LogTpsRange tps)
    : path(file), store(store), file(file) {
    // The header is appended before any thread exists, so a failure here throws straight out of
    // the constructor.
    this->file.Append(encodeLogHeader(tps));
    writer = std::thread([this] { Run(); });
}

LogRecorder::~LogRecorder() {
    Finish();
}

void LogRecorder::Finish() {
    {
        std::lock_guard lock(mutex);
        finishing = true;
    }
    wake.notify_all();
    // A second call finds the thread already joined and no longer joinable, so it only sets the
    // flag again.
    if (writer.joinable())
        writer.join();
}

std::string LogRecorder::Failure() const {
    std::lock_guard lock(mutex);
    return failure;
}

void LogRecorder::Run() {
    auto lastSync = std::chrono::steady_clock::now();
    for (;;) {
        bool last = false;
        {
            std::unique_lock lock(mutex);
            // Because of the predicate, a wait after Finish returns true at once, so the final
            // pass still writes and syncs before the thread ends.
            last = wake.wait_for(lock, WriteEvery, [this] { return finishing; });
        }
        if (!WriteNew())
            return;
        const auto now = std::chrono::steady_clock::now();
        // With SyncEvery at 500 ms and waits of 100 ms, a sync follows about every fifth write.
        if (last || now - lastSync >= SyncEvery) {
            try {
                file.Sync();
            } catch (const FileError& error) {
                std::lock_guard lock(mutex);
                failure = error.what();
                return;
            }
            lastSync = now;
        }
        if (last)
            return;
    }
}

bool LogRecorder::WriteNew() {
    std::vector<std::uint8_t> records;
    {
        // The store stays locked only while the new records are encoded; the disk write below runs
        // after the view is released.
        const LogStore::View view = store.lock();
        records = encodeLogRecords(view, written);
        written = std::max(written, view.size());
    }
    if (records.empty())
        return true;
    try {
        file.Append(records);
    } catch (const FileError& error) {
        std::lock_guard lock(mutex);
        failure = error.what();
        return false;
    }
    return true;
}
