#pragma once
// Runs the analysis of recorded drives off the GUI thread, the copy of the store's drive included: a
// 10-hour drive takes longer than the event loop may stall. A request made while one runs waits for it
// and replaces any other waiting request (taking the store's drive again if either did); the result of
// an analysis that a newer request has overtaken is not delivered. The thread is joined before the
// worker goes.

#include "log_correction.h"
#include "log_correction_runs.h"

#include <QObject>

#include <memory>
#include <optional>
#include <thread>

class TLogCorrectionWorker : public QObject {
    Q_OBJECT
public:
    explicit TLogCorrectionWorker(QObject* owner);
    ~TLogCorrectionWorker() override;

    // drive: the store whose drive replaces the snapshot's first run before the analysis, or none.
    void Start(LogCorrectionRuns::Snapshot runs, LogStore* drive, const LogCorrectionContext& context,
               const LogCorrectionSettings& settings);
    // Whether a requested analysis has not been delivered yet.
    bool Busy() const { return running || waiting.has_value(); }
    // Runs the event loop's calls for this worker until nothing is left to deliver.
    void Wait();

signals:
    // runs: what was analysed, the store's drive as taken.
    void Finished(std::shared_ptr<const LogCorrectionAnalysis> analysis, LogCorrectionRuns::Snapshot runs);

private:
    struct Request {
        LogCorrectionRuns::Snapshot runs;
        LogStore* drive;
        LogCorrectionContext context;
        LogCorrectionSettings settings;
    };
    void run(Request request);
    void done(std::shared_ptr<const LogCorrectionAnalysis> analysis, LogCorrectionRuns::Snapshot runs);

    std::thread thread;
    bool running = false;
    LogStore* runningTakesDrive = nullptr;
    std::optional<Request> waiting;
};
