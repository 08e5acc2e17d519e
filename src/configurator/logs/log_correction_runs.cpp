/*
 * Each change copies the run vector into a new shared snapshot, so a snapshot already handed out
 * never changes.
 */
#include "log_correction_runs.h"

#include "log_files.h"
#include "log_store.h"

LogCorrectionRuns::Snapshot LogCorrectionRuns::WithDrive(const Snapshot& runs, RecordedRun drive) {
    auto all = std::make_shared<std::vector<RecordedRun>>(*runs);
    all->front() = std::move(drive);
    return all;
}

void LogCorrectionRuns::AddLog(const QString& fileName) {
    LogStore loaded;
    // The file is loaded into a store of its own, so the log page's store is left untouched.
    LogFiles(loaded, {}, {}).Load(fileName);
    auto all = std::make_shared<std::vector<RecordedRun>>(*runs);
    all->push_back(recordedRun(loaded.lock()));
    runs = std::move(all);
}

void LogCorrectionRuns::RemoveAddedLogs() {
    runs = std::make_shared<const std::vector<RecordedRun>>(1, runs->front());
}
