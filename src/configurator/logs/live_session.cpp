#include "live_session.h"

#include "live_processing.h"
#include "o2_target_grid.h"
#include "run_recording.h"
#include "rxtx.h"
#include "system_locale.h"
#include "table.h"
#include "zarni_broadcaster.h"

#include <exception>

LiveSession::LiveSession(QObject* owner, const Objects& objects, Hooks hooks)
    : QObject(owner), link(objects.link), bus(objects.bus), workingTable(objects.workingTable),
      targetGrid(objects.targetGrid), store(objects.store), recording(objects.recording),
      hooks(std::move(hooks)) {
    timer.setObjectName("LiveTickTimer");
    timer.setInterval(100);
    connect(&timer, &QTimer::timeout, this, &LiveSession::Tick);
}

LiveSession::~LiveSession() = default;

void LiveSession::Start(int sensorType) {
    // The reader of a run that was never stopped may still be inside its last read: it must end before
    // a new one reads, and before the store is cleared, or its last sample would open the new run.
    JoinReader();
    // The line comes first: a start that cannot reach the converter (a port that did not open, a line
    // that is gone) leaves the last run's data as they were, and no run going.
    link.ClearInput();
    link.ClearOutput();
    sendStreamStart(link);
    // A run that was never stopped is still being recorded: its file is closed as it stands.
    recording.Close();
    Options.SensorType = sensorType;
    hooks.clearSeries();
    flags.DataReceived = false;
    lineFailed = false;
    running = true;
    reader = std::make_unique<TLogThread>(link, store, flags, link.PortFreeFlag(), *this);
    Counters = {};
    timer.start();
    liveStopped = false;
    // Last: a file that cannot be created is told in a box, and the packets, which carry no mark of
    // their start, must go on being read meanwhile. The recording takes the store from its first
    // sample, whenever it starts.
    recording.Start();
}

void LiveSession::StopTicks() {
    timer.stop();
    if (ticking)
        tickStopped = true;
}

void LiveSession::Stop() {
    StopTicks();
    if (reader)
        reader->requestStop();
    liveStopped = true;
    // The run ends even when "s" cannot reach the line (an adapter pulled out): nothing streams to us
    // then, and what arrived is processed and recorded as after any run. The failure still reaches
    // whoever stopped.
    std::exception_ptr stopFailure;
    try {
        sendStreamStop(link);
    } catch (...) {
        stopFailure = std::current_exception();
    }
    running = false;
    // The read under way at the stop is finished and its packet appended before the run's analysis
    // and recording take the store (at most one read time-out, on a stream cut mid-packet).
    JoinReader();
    EndRun();
    if (stopFailure)
        std::rethrow_exception(stopFailure);
}

void LiveSession::EndRun() {
    if (!flags.DataReceived) {
        recording.Finish(false);
        return;
    }
    long n = 0;
    {
        LogStore::View view = store.lock();
        n = static_cast<long>(view.size());
        smoothO2(view);
    }
    recording.Finish(true);
    hooks.showRun(0, n - 2);
}

void LiveSession::Tick() {
    if (ticking)
        return;
    ticking = true;
    tickStopped = false;
    recording.NoticeFailure();
    try {
        TickOnce();
    } catch (const std::exception& failure) {
        // A timer has nobody to hand a failure to.
        hooks.report(QString::fromUtf8(failure.what()), MessageKind::ErrorBox);
    }
    ticking = false;
    tickStopped = false;
}

void LiveSession::TickOnce() {
    const std::vector<LogSample> newest = store.newest(1);
    if (newest.empty())
        return;
    const LogSample& sample = newest.back();
    TMsgDashData dash = makeDashData(sample, Options.SensorType, DecimalSeparator());
    workingTable.ShowLiveSample(sample[LogSeries::MAF], sample[LogSeries::Converter], sample[LogSeries::TPS]);
    bus.Broadcast(dash);
    if (!tickStopped)
        Autocorrect();
}

void LiveSession::Autocorrect() {
    AutocorrDecision decision;
    {
        LogStore::View view = store.lock();
        const std::size_t n = view.size();
        if (n < kAutocorrMinSamples)
            return;
        std::vector<LogSample> window;
        window.reserve(kCorrectionWindowSamples);
        for (std::size_t i = n - kCorrectionWindowSamples; i < n; ++i)
            window.push_back(view[i]);
        decision = AutocorrStep(view, n - 1, correctionWindow(window), Options, Autocorr, Counters,
                                workingTable.Model().content().LearnedValues, targetGrid.Model());
    }
    // No lock is held while the window carries the decision out: its handlers may open message boxes.
    if (decision.target)
        targetGrid.ShowTarget(*decision.target);
    if (decision.smoothing) {
        bus.Broadcast(*decision.smoothing);
        if (tickStopped)
            return;
    }
    bus.Broadcast(decision.step);
}

void LiveSession::postToMainThread(std::function<void()> task) {
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void LiveSession::showReadFailure(const std::string& text) {
    // No tick may act on the last sample of a dead stream while the box waits; the stop follows.
    StopTicks();
    lineFailed = true;
    hooks.report(QString::fromStdString(text), MessageKind::Message);
}

void LiveSession::stopLiveRun() {
    // Nothing waits for this stop to tell its failure to (a stop command on a line that is gone).
    try {
        TMsgLogStop stop;
        bus.Broadcast(stop);
    } catch (const std::exception& failure) {
        // After a failed read the user has been told that the line failed: that "s" cannot reach it
        // either is no news.
        if (!lineFailed)
            hooks.report(QString::fromUtf8(failure.what()), MessageKind::ErrorBox);
    }
}
