/*
 * Builds the store's helpers in member order and wires them to the working table, the target
 * grid's throttle calibration and this object's signals, then listens on the bus. MSG_LOG_START
 * and MSG_LOG_STOP become a live start and stop, and loading a file is refused while a run holds
 * the store.
 */
#include "log.h"

#include "log_command_failure.h"
#include "o2_target_grid.h"
#include "table.h"

namespace {

// The throttle calibration in force, as a log's header carries it.
std::function<LogTpsRange()> CalibrationOf(const O2TargetGrid& targetGrid) {
    // The grid is captured by reference, so each call reads the calibration in force at that
    // moment, not at construction.
    return [&targetGrid] { return LogTpsRange{targetGrid.TpsMin(), targetGrid.TpsMax()}; };
}

} // namespace

Log::Log(QObject* owner, TRXTX& link, TZarniBroadcaster& bus, Table& workingTable, O2TargetGrid& targetGrid)
    : QObject(owner),
      files(store, CalibrationOf(targetGrid),
            [&workingTable](int maf, int tps) { return workingTable.ActiveTableValue(maf, tps); }),
      recording(store, CalibrationOf(targetGrid),
                {.box = [this](const QString& text) { emit Reported(text, MessageKind::Message); },
                 .notice = [this](const QString& text) { emit RecordingNotice(text); }}),
      live(this, {link, bus, workingTable, targetGrid, store, recording},
           {.clearSeries =
                [this] {
                    // A new run empties the store and forgets any loaded file, then gives the file
                    // helper the run's start time.
                    ClearSeries();
                    files.RunStarted(QDateTime::currentDateTime());
                },
            .showRun = [this](long first, long last) { chartFeed.Show(first, last); },
            .report = [this](const QString& text, MessageKind kind) { emit Reported(text, kind); }}),
      chartFeed(store, live, workingTable) {
    bus.AddListener(this);
}

Log::~Log() = default;

void Log::Dispatch(TMessage& message) {
    if (message.Msg == MSG_LOG_START)
        StartLive(static_cast<TMsgLogStart&>(message).SensorType);
    else if (message.Msg == MSG_LOG_STOP)
        StopLive();
}

void Log::ClearSeries() {
    store.clear();
    files.Forget();
}

void Log::LoadLog(const QString& fileName) {
    if (live.Going())
        throw LogCommandFailure("Stop the live run before loading a log: its data would be lost.\n\n"
                                "Остановите запись перед загрузкой лога: её данные будут потеряны.");
    live.SetDataReceived(false);
    // When Load returns false nothing is drawn; a loaded store of 5 samples is drawn as 0..4.
    if (files.Load(fileName))
        chartFeed.Show(0, static_cast<long>(store.size()) - 1);
}
