#pragma once
// The recording of a live run on disk: a file of its own in the recordings folder, written while the
// run goes on, and at the end of the run rewritten from the store or removed. A file that cannot be
// created or rewritten is reported; the run goes on either way. A recording that fails while the run
// goes on (a full disk, a drive gone) is shown as a notice on the window at once, without a box that
// would hold up the run, and repeated in one box at the stop.

#include "log_file.h"
#include "log_recorder.h"
#include "log_store.h"

#include <QString>

#include <functional>
#include <memory>

class RunRecording {
public:
    struct Reports {
        // A message box: the file cannot be created or rewritten, or the recording failed.
        std::function<void(const QString& text)> box;
        // The notice on the window of a recording that failed during the run; an empty text takes it
        // away.
        std::function<void(const QString& text)> notice;
    };
    // calibration gives the header's throttle calibration, the one in force.
    RunRecording(LogStore& store, std::function<LogTpsRange()> calibration, Reports reports);
    ~RunRecording();
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    // Where every live run is recorded while it runs, one file per run (created when missing).
    static QString Folder();

    // A new file for the run that starts, under a name no other file has.
    void Start();
    // Shows the notice once the recording has failed; called on every tick of the run.
    void NoticeFailure();
    // The file of a run that was never stopped, closed as it stands.
    void Close() { recorder.reset(); }
    // The recording ends with the run: rewritten once from the store (the analysis of the run changed
    // samples already written), or removed when the run received nothing. A recording that failed is
    // not rewritten: its failure is told once more.
    void Finish(bool dataReceived);

private:
    // What the user is told of a failed recording, on the window and at the stop.
    QString FailureText() const;
    void ShowNotice(const QString& text);

    LogStore& store;
    std::function<LogTpsRange()> calibration;
    Reports reports;
    std::unique_ptr<LogRecorder> recorder;
    // The recorder's file, as the user is shown it.
    QString fileName;
    bool noticeShown = false;
};
