#pragma once
// The log store on disk at the user's command: .log files saved and loaded, and the store exported as
// CSV or MSL. A command that fails throws LogCommandFailure with the message for the user.

#include "log_csv.h"
#include "log_file.h"
#include "log_store.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class LogFiles {
public:
    // calibration gives the throttle calibration in force; tableValue the table's output for the exports.
    LogFiles(LogStore& store, std::function<LogTpsRange()> calibration, TableOutput tableValue);

    // Saves the store as a log file (".log" appended unless the name ends in it); an empty store
    // writes nothing. The header carries the throttle calibration of what the store holds: the loaded
    // file's, else the one in force.
    void Save(const QString& fileName) const;
    // Loads a log file into the store; true when it had a header (there is something to draw). A file
    // that cannot be read leaves the store as it was.
    bool Load(const QString& fileName);
    // The store as CSV (".csv" appended unless the name ends in it); an empty store writes nothing.
    void ExportCsv(const QString& fileName) const;
    // The store as MSL (".msl" appended unless the name ends in it), its O2 values read as sensorType's
    // and its throttle in percent of the calibration in force; an empty store writes nothing. The
    // capture date is the start of the live run the store holds, else the time of the export.
    void ExportMsl(const QString& fileName, int sensorType) const;

    // The store has been emptied and holds neither a loaded file nor a live run any more.
    void Forget() {
        loadedHeader.reset();
        runStart.reset();
    }
    // The store, just emptied, takes a live run that starts now.
    void RunStarted(const QDateTime& when) { runStart = when; }

private:
    LogStore& store;
    std::function<LogTpsRange()> calibration;
    TableOutput tableValue;
    // The header of the log the store holds, if it holds a loaded file.
    std::optional<LogTpsRange> loadedHeader;
    // When the live run the store holds started; a .log file keeps no such time.
    std::optional<QDateTime> runStart;
};
