#pragma once
// A live run: sends the stream's start and stop, owns the reader of the run, has the run recorded, and
// on a 100 ms timer turns the newest samples into the dashboard message and, from the store's 121st
// sample on, one autocorrection step per tick; the tick also has a failed recording noticed. Failures
// that nobody waits for are reported.

#include "autocorrection.h"
#include "converter_protocol.h"
#include "live_reader.h"
#include "live_reader_host.h"
#include "live_run_flags.h"
#include "log_store.h"
#include "message_kind.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class O2TargetGrid;
class RunRecording;
class Table;
class TRXTX;
class TZarniBroadcaster;

class LiveSession : public QObject, public LiveReaderHost {
    Q_OBJECT
public:
    struct Objects {
        TRXTX& link;
        TZarniBroadcaster& bus;
        Table& workingTable;
        O2TargetGrid& targetGrid;
        LogStore& store;
        // Outlives the session.
        RunRecording& recording;
    };
    // What the session asks of its owner.
    struct Hooks {
        // Empties the store for a new run.
        std::function<void()> clearSeries;
        // A run that received data has ended: its samples first..last are to be drawn.
        std::function<void(long first, long last)> showRun;
        // A failure nobody waits for, at the moment it happens.
        std::function<void(const QString& text, MessageKind kind)> report;
    };
    LiveSession(QObject* owner, const Objects& objects, Hooks hooks);
    // Joins a reader still inside its last read.
    ~LiveSession() override;

    // Waits for the previous reader, sends "sl", clears the store and starts the reader. A port
    // failure reaches the caller before anything else has changed.
    void Start(int sensorType);
    // Stops the timer and the reader, sends "s", waits for the reader's last read, then smooths the O2
    // series of the run and finishes its recording, which so holds every sample of the store. A stop
    // command that cannot be sent still ends the run, then reaches the caller.
    void Stop();
    void Tick();
    // Waits for a reader still inside its last read (at most one read time-out), so that nobody else
    // reads the port.
    void JoinReader() { reader.reset(); }
    // True once the ticks were stopped inside the tick that runs (a stop or a read failure met in a
    // message box a handler of the tick opened): the rest of that tick must not be carried out.
    bool TickStopped() const { return tickStopped; }

    // True while a reader reads the port: no second run may start then.
    bool ReaderRunning() const { return reader && reader->reading(); }
    // A live run holds the store and the port.
    bool Going() const { return running || ReaderRunning(); }
    // From the start to the stop of a run.
    bool Running() const { return running; }
    // False from a start to the next stop.
    bool LiveStopped() const { return liveStopped; }
    // Whether the converter streams, for the exchanges that must not disturb the stream.
    LiveStream Stream() const { return liveStopped ? LiveStream::Stopped : LiveStream::Running; }

    void SetMarkerHeld(bool held) { flags.MarkerHeld = held; }
    bool MarkerHeld() const { return flags.MarkerHeld; }
    void SetCurrentCorrection(int correction) { flags.CurrentCorrection = correction; }
    int CurrentCorrection() const { return flags.CurrentCorrection; }
    // The converter has answered the start of the run that goes on or ended last, or the log chart
    // has been filled.
    bool DataReceived() const { return flags.DataReceived; }
    void SetDataReceived(bool received) { flags.DataReceived = received; }

    // Copied from the window before a start, and when their controls change; SensorType comes with
    // the start message.
    AutocorrOptions Options;
    // The autocorrection's progress through a window, kept for the whole run of the program.
    AutocorrState Autocorr;
    // Set back at every start.
    LiveCounters Counters;

    // LiveReaderHost: how the reader reaches the main thread.
    void postToMainThread(std::function<void()> task) override;
    void showReadFailure(const std::string& text) override;
    void stopLiveRun() override;

private:
    void StopTicks();
    // After the stop command: the run's analysis, its recording and the chart.
    void EndRun();
    void TickOnce();
    // From the store's 121st sample on: one autocorrection step per tick.
    void Autocorrect();

    TRXTX& link;
    TZarniBroadcaster& bus;
    Table& workingTable;
    O2TargetGrid& targetGrid;
    LogStore& store;
    RunRecording& recording;
    Hooks hooks;
    LiveRunFlags flags;
    bool running = false;
    bool liveStopped = true;
    // A child under its own name, so the timers the window holds can be found and counted.
    QTimer timer{this};
    // A message box opened by a handler of the tick runs its own event loop, where the timer fires
    // again; the tick must not run inside itself.
    bool ticking = false;
    bool tickStopped = false;
    // The reader of this run has reported that the line failed.
    bool lineFailed = false;
    // Declared last: destroyed (joined) first, while everything it uses still exists.
    std::unique_ptr<TLogThread> reader;
};
