#pragma once
// The live data object: owns the log store and starts and stops the live run on the bus's start and
// stop messages. Each job around the store has an object of its own: the live run (LiveSession), its
// recording on disk (RunRecording), the log files (LogFiles) and the chart's data (LogChartFeed).
// Nothing here shows a message: a command that fails throws LogCommandFailure to its caller, and a
// failure nobody waits for is reported through Reported.

#include "live_session.h"
#include "log_chart_feed.h"
#include "log_files.h"
#include "log_store.h"
#include "message_kind.h"
#include "run_recording.h"
#include "zarni_broadcaster.h"

#include <QObject>
#include <QString>

class O2TargetGrid;
class QCustomPlot;
class TLogChart;
class Table;
class TRXTX;

class Log : public QObject, public TListener {
    Q_OBJECT
public:
    // Registers with the bus as its third listener.
    Log(QObject* owner, TRXTX& link, TZarniBroadcaster& bus, Table& workingTable, O2TargetGrid& targetGrid);
    // Joins a reader still inside its last read before the store and the link go.
    ~Log() override;

    void Dispatch(TMessage& message) override;

    // Empties the store, which then holds no loaded file.
    void ClearSeries();
    void StartLive(int sensorType) { live.Start(sensorType); }
    void StopLive() { live.Stop(); }
    void Tick() { live.Tick(); }

    void SaveLog(const QString& fileName) const { files.Save(fileName); }
    // Refused while a live run holds the store; draws what it loaded.
    void LoadLog(const QString& fileName);

    // Once, with the log page's chart.
    void SetupChart(QCustomPlot* plot) { chartFeed.Setup(plot); }
    void RedrawChart() { chartFeed.Redraw(); }

    LogStore& Store() { return store; }
    LiveSession& Live() { return live; }
    LogFiles& Files() { return files; }
    TLogChart& Chart() const { return chartFeed.Chart(); }

signals:
    // A failure nobody waits for (the recording, the reader, the tick, a stop of the reader's), at the
    // moment it happens; the window shows it before the emit returns.
    void Reported(const QString& text, MessageKind kind);
    // The recording of the run has failed while the run goes on: the window shows the text where it
    // is seen during the run, without a box. An empty text takes the notice away.
    void RecordingNotice(const QString& text);

private:
    LogStore store;
    LogFiles files;
    // Outlives the live run, which finishes it.
    RunRecording recording;
    // Destroyed, its reader joined, while everything the reader uses still exists.
    LiveSession live;
    LogChartFeed chartFeed;
};
