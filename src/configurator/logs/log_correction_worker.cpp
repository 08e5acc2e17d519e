#include "log_correction_worker.h"

#include "latest_job.h"

TLogCorrectionWorker::TLogCorrectionWorker(QObject* owner) : QObject(owner), job(new TLatestJob(this)) {}

void TLogCorrectionWorker::Start(LogCorrectionRuns::Snapshot runs, const LogCorrectionContext& context,
                                 const LogCorrectionSettings& settings) {
    job->Start([this, runs = std::move(runs), context, settings]() -> std::function<void()> {
        auto analysis = std::make_shared<const LogCorrectionAnalysis>(analyseRuns(*runs, context, settings));
        return [this, analysis] { emit Finished(analysis); };
    });
}

bool TLogCorrectionWorker::Busy() const {
    return job->Busy();
}

void TLogCorrectionWorker::Wait() {
    job->Wait();
}
