#include "log_correction_runs.h"

#include "log_files.h"
#include "log_store.h"

void LogCorrectionRuns::TakeDrive(LogStore& store) {
    drive = recordedRun(store.lock());
    renew();
}

void LogCorrectionRuns::AddLog(const QString& fileName) {
    LogStore loaded;
    LogFiles(loaded, {}, {}).Load(fileName);
    added.push_back(recordedRun(loaded.lock()));
    renew();
}

void LogCorrectionRuns::RemoveAddedLogs() {
    added.clear();
    renew();
}

void LogCorrectionRuns::renew() {
    auto all = std::make_shared<std::vector<RecordedRun>>();
    all->reserve(added.size() + 1);
    all->push_back(drive);
    all->insert(all->end(), added.begin(), added.end());
    runs = std::move(all);
}
