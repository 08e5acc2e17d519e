#pragma once
// Runs the analysis of recorded drives off the GUI thread, the copy of the store's drive included: a
// 10-hour drive takes longer than the event loop may stall. Only the analysis asked for last is
// delivered (TLatestJob); a request that overtakes one taking the store's drive takes it too. The
// thread is joined before the worker goes, which must be before the store goes.

#include "log_correction.h"
#include "log_correction_runs.h"

#include <QObject>

#include <memory>

class LogStore;

class TLatestJob;

class TLogCorrectionWorker : public QObject {
    Q_OBJECT
public:
    explicit TLogCorrectionWorker(QObject* owner);

    // drive: the store whose drive replaces the snapshot's first run before the analysis, or none.
    void Start(LogCorrectionRuns::Snapshot runs, LogStore* drive, const LogCorrectionContext& context,
               const LogCorrectionSettings& settings);
    // Whether a requested analysis has not been delivered yet.
    bool Busy() const;
    // Runs the event loop's calls for this worker until nothing is left to deliver.
    void Wait();

signals:
    // runs: what was analysed, the store's drive as taken.
    void Finished(std::shared_ptr<const LogCorrectionAnalysis> analysis, LogCorrectionRuns::Snapshot runs);

private:
    TLatestJob* job;
    // The store whose drive a request not yet delivered takes.
    LogStore* undeliveredDrive = nullptr;
};
