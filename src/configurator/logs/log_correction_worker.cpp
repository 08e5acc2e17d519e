/*
 * Runs analyseRuns on a TLatestJob thread and emits Finished, on this object's thread, with the
 * analysis and the runs it read. A newer Start overtakes a waiting one.
 */
#include "log_correction_worker.h"

#include "latest_job.h"

TLogCorrectionWorker::TLogCorrectionWorker(QObject* owner) : QObject(owner), job(new TLatestJob(this)) {}

void TLogCorrectionWorker::Start(LogCorrectionRuns::Snapshot runs, LogStore* drive,
                                 const LogCorrectionContext& context, const LogCorrectionSettings& settings) {
    // The snapshot given may lack the drive a request still running is taking, which is then dropped.
    if (drive)
        undeliveredDrive = drive;
    else if (job->Busy())
        drive = undeliveredDrive;
    job->Start([this, runs = std::move(runs), drive, context, settings]() -> std::function<void()> {
        LogCorrectionRuns::Snapshot analysed =
            drive ? LogCorrectionRuns::WithDrive(runs, recordedRun(drive->lock())) : runs;
        auto analysis = std::make_shared<const LogCorrectionAnalysis>(analyseRuns(*analysed, context, settings));
        return [this, analysis, analysed] {
            undeliveredDrive = nullptr;
            emit Finished(analysis, analysed);
        };
    });
}

bool TLogCorrectionWorker::Busy() const {
    return job->Busy();
}

void TLogCorrectionWorker::Wait() {
    job->Wait();
}
