#pragma once
// The recording of a live run on disk: a file of its own in the recordings folder, written while the
// run goes on, and at the end of the run rewritten from the store or removed. A file that cannot be
// created or rewritten is reported; the run goes on either way.

#include "log_file.h"
#include "log_recorder.h"
#include "log_store.h"

#include <QString>

#include <functional>
#include <memory>

class RunRecording {
public:
    // calibration gives the header's throttle calibration, the one in force.
    RunRecording(LogStore& store, std::function<LogTpsRange()> calibration,
                 std::function<void(const QString& text)> report);
    ~RunRecording();
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    // Where every live run is recorded while it runs, one file per run (created when missing).
    static QString Folder();

    // A new file for the run that starts, under a name no other file has.
    void Start();
    // The file of a run that was never stopped, closed as it stands.
    void Close() { recorder.reset(); }
    // The recording ends with the run: rewritten once from the store (the analysis of the run changed
    // samples already written), or removed when the run received nothing.
    void Finish(bool dataReceived);

private:
    LogStore& store;
    std::function<LogTpsRange()> calibration;
    std::function<void(const QString& text)> report;
    std::unique_ptr<LogRecorder> recorder;
};
