#include "log_correction_worker.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>

TLogCorrectionWorker::TLogCorrectionWorker(QObject* owner) : QObject(owner) {}

TLogCorrectionWorker::~TLogCorrectionWorker() {
    if (thread.joinable())
        thread.join();
}

void TLogCorrectionWorker::Start(LogCorrectionRuns::Snapshot runs, const LogCorrectionContext& context,
                                 const LogCorrectionSettings& settings) {
    Request request{std::move(runs), context, settings};
    if (running)
        waiting = std::move(request);
    else
        run(std::move(request));
}

void TLogCorrectionWorker::run(Request request) {
    running = true;
    thread = std::thread([this, request = std::move(request)] {
        auto analysis = std::make_shared<const LogCorrectionAnalysis>(
            analyseRuns(*request.runs, request.context, request.settings));
        QMetaObject::invokeMethod(this, [this, analysis] { done(analysis); }, Qt::QueuedConnection);
    });
}

void TLogCorrectionWorker::done(std::shared_ptr<const LogCorrectionAnalysis> analysis) {
    // The thread has nothing left to do but return.
    thread.join();
    running = false;
    if (waiting) {
        Request next = std::move(*waiting);
        waiting.reset();
        run(std::move(next));
        return;
    }
    emit Finished(std::move(analysis));
}

void TLogCorrectionWorker::Wait() {
    while (Busy()) {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
