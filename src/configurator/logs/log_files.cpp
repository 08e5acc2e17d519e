/*
 * Carries out the user's file commands on the log store, each passed through RunCommand so that
 * any failure reaches the caller as a LogCommandFailure with its text. Save and ExportMsl need a
 * throttle calibration: Save takes the loaded file's header when there is one, while ExportMsl
 * always takes the calibration in force. Load records the header it read and clears the run start,
 * so later saves keep the file's own calibration.
 */
#include "log_files.h"

#include "log_command_failure.h"
#include "log_msl.h"
#include "path_text.h"
#include "program_identity.h"
#include "save_failure_text.h"

#include <exception>

namespace {

// A command that fails says fileFailureText's message for a failure of the file layer, or any other
// failure's own text.
template <typename Command, typename FileFailureText>
void RunCommand(const Command& command, const FileFailureText& fileFailureText) {
    // FileError is caught first, so its own wording wins even if it is also a std::exception;
    // anything else is not caught here.
    try {
        command();
    } catch (const FileError& failure) {
        throw LogCommandFailure(fileFailureText(failure));
    } catch (const std::exception& failure) {
        throw LogCommandFailure(QString::fromUtf8(failure.what()));
    }
}

} // namespace

LogFiles::LogFiles(LogStore& store, std::function<LogTpsRange()> calibration, TableOutput tableValue)
    : store(store), calibration(std::move(calibration)), tableValue(std::move(tableValue)) {}

void LogFiles::Save(const QString& fileName) const {
    // Re-saving a loaded file keeps the calibration it was recorded with, not whatever is in force
    // now.
    const LogTpsRange tps = loadedHeader ? *loadedHeader : calibration();
    RunCommand([&] { saveLogFile(ToPath(fileName), store, tps); }, LogSaveFailureText);
}

void LogFiles::ExportCsv(const QString& fileName) const {
    RunCommand([&] { saveLogCsv(ToPath(fileName), store, tableValue); }, LogSaveFailureText);
}

void LogFiles::ExportMsl(const QString& fileName, int sensorType) const {
    const LogTpsRange tps = calibration();
    // A loaded file has no run start, so its export is stamped with the current time.
    const QDateTime captured = runStart.value_or(QDateTime::currentDateTime());
    const MslExport how{.program = kConfiguratorCaption,
                        .captureDate = captured.toString("yyyy-MM-dd HH:mm:ss").toStdString(),
                        .sensorType = sensorType,
                        .tpsMin = tps.min,
                        .tpsMax = tps.max};
    RunCommand([&] { saveLogMsl(ToPath(fileName), store, tableValue, how); }, LogSaveFailureText);
}

bool LogFiles::Load(const QString& fileName) {
    std::optional<LogTpsRange> header;
    // A load failure names the file and adds the fixed load error message, unlike the save
    // commands' wording.
    RunCommand([&] { header = loadLogFile(ToPath(fileName), store); },
               [&](const FileError&) { return fileName + FromUtf8(LogFileLoadErrorMessage); });
    // The store holds the file now (or, for a file shorter than a header, nothing).
    loadedHeader = header;
    // This line and the header assignment run only when the load did not throw, so a failed load
    // keeps the previous state.
    runStart.reset();
    return header.has_value();
}
