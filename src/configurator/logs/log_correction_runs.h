#pragma once
// The drives the correction from recorded drives reads: the one in the log store (the last run or the
// .log just loaded) and any further .log files the user added, each copied out once in the small form
// the analysis reads. What the analysis is given is a snapshot it may keep while these change.

#include "recorded_run.h"

#include <QString>

#include <memory>
#include <vector>

class LogCorrectionRuns {
public:
    using Snapshot = std::shared_ptr<const std::vector<RecordedRun>>;

    // The snapshot with its first run, the store's drive, replaced.
    static Snapshot WithDrive(const Snapshot& runs, RecordedRun drive);

    // Adds the samples of a .log file; throws LogCommandFailure, as the log page's loading does.
    void AddLog(const QString& fileName);
    void RemoveAddedLogs();
    int AddedLogs() const { return static_cast<int>(runs->size()) - 1; }
    // The store's drive first, then the added ones.
    Snapshot Runs() const { return runs; }
    // A snapshot with a newer drive, as the analysis took it from the store.
    void Adopt(Snapshot taken) { runs = std::move(taken); }

private:
    Snapshot runs = std::make_shared<const std::vector<RecordedRun>>(1);
};
