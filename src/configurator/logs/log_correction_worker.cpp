#include "log_correction_worker.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>

TLogCorrectionWorker::TLogCorrectionWorker(QObject* owner) : QObject(owner) {}

TLogCorrectionWorker::~TLogCorrectionWorker() {
    if (thread.joinable())
        thread.join();
}

void TLogCorrectionWorker::Start(LogCorrectionRuns::Snapshot runs, LogStore* drive,
                                 const LogCorrectionContext& context, const LogCorrectionSettings& settings) {
    Request request{std::move(runs), drive, context, settings};
    if (!running) {
        run(std::move(request));
        return;
    }
    // The snapshot given may lack the drive the running analysis is taking, which is then dropped.
    if (!request.drive)
        request.drive = waiting && waiting->drive ? waiting->drive : runningTakesDrive;
    waiting = std::move(request);
}

void TLogCorrectionWorker::run(Request request) {
    running = true;
    runningTakesDrive = request.drive;
    thread = std::thread([this, request = std::move(request)] {
        LogCorrectionRuns::Snapshot runs =
            request.drive ? LogCorrectionRuns::WithDrive(request.runs, recordedRun(request.drive->lock())) : request.runs;
        auto analysis = std::make_shared<const LogCorrectionAnalysis>(analyseRuns(*runs, request.context, request.settings));
        QMetaObject::invokeMethod(this, [this, analysis, runs] { done(analysis, runs); }, Qt::QueuedConnection);
    });
}

void TLogCorrectionWorker::done(std::shared_ptr<const LogCorrectionAnalysis> analysis,
                                LogCorrectionRuns::Snapshot runs) {
    // The thread has nothing left to do but return.
    thread.join();
    running = false;
    runningTakesDrive = nullptr;
    if (waiting) {
        Request next = std::move(*waiting);
        waiting.reset();
        run(std::move(next));
        return;
    }
    emit Finished(std::move(analysis), std::move(runs));
}

void TLogCorrectionWorker::Wait() {
    while (Busy()) {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
