/*
 * Start runs a job on its own thread, or parks it in waiting while one runs, replacing any job
 * parked before. The worker posts its hand-back to this object's thread. There done joins the
 * thread and then either starts the parked job, dropping the hand-back, or runs the hand-back.
 */
#include "latest_job.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>

TLatestJob::TLatestJob(QObject* owner) : QObject(owner) {}

TLatestJob::~TLatestJob() {
    if (thread.joinable())
        thread.join();
}

void TLatestJob::Start(Job job) {
    if (running)
        waiting = std::move(job);
    else
        run(std::move(job));
}

void TLatestJob::run(Job job) {
    running = true;
    thread = std::thread([this, job = std::move(job)] {
        std::function<void()> handBack = job();
        QMetaObject::invokeMethod(
            this, [this, handBack = std::move(handBack)] { done(handBack); }, Qt::QueuedConnection);
    });
}

void TLatestJob::done(const std::function<void()>& handBack) {
    // The thread has nothing left to do but return.
    thread.join();
    running = false;
    if (waiting) {
        Job next = std::move(*waiting);
        waiting.reset();
        run(std::move(next));
        return;
    }
    handBack();
}

void TLatestJob::Wait() {
    while (Busy()) {
        // Delivers the queued done calls; without this a caller on the GUI thread would loop
        // forever.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
