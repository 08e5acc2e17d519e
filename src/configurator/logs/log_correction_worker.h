#pragma once
// Runs the analysis of recorded drives off the GUI thread: a 10-hour drive takes longer than the
// event loop may stall. Only the analysis asked for last is delivered (TLatestJob).

#include "log_correction.h"
#include "log_correction_runs.h"

#include <QObject>

#include <memory>

class TLatestJob;

class TLogCorrectionWorker : public QObject {
    Q_OBJECT
public:
    explicit TLogCorrectionWorker(QObject* owner);

    void Start(LogCorrectionRuns::Snapshot runs, const LogCorrectionContext& context,
               const LogCorrectionSettings& settings);
    // Whether a requested analysis has not been delivered yet.
    bool Busy() const;
    // Runs the event loop's calls for this worker until nothing is left to deliver.
    void Wait();

signals:
    void Finished(std::shared_ptr<const LogCorrectionAnalysis> analysis);

private:
    TLatestJob* job;
};
