#include "run_recording.h"

#include "default_file_name.h"
#include "file_exists.h"
#include "path_text.h"

#include <QDir>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

RunRecording::RunRecording(LogStore& store, std::function<LogTpsRange()> calibration,
                           std::function<void(const QString& text)> report)
    : store(store), calibration(std::move(calibration)), report(std::move(report)) {}

RunRecording::~RunRecording() = default;

QString RunRecording::Folder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Logs";
    QDir().mkpath(folder);
    return folder;
}

void RunRecording::Start() {
    const QDir folder(Folder());
    const QString stem = DefaultFileName();
    // Two runs within one second, of this program or of another one, keep a file each: a name that
    // is taken by the time the file is created is passed over, never emptied.
    for (int more = 1;; ++more) {
        const QString name = more == 1 ? stem + ".log" : stem + "_" + QString::number(more) + ".log";
        try {
            recorder = std::make_unique<LogRecorder>(ToPath(folder.filePath(name)), store, calibration());
            return;
        } catch (const FileExists&) {
            continue;
        } catch (const FileError&) {
            report("This run is not recorded on disk: the file cannot be created.\n\n"
                   "Эта запись не сохраняется на диск: файл не создаётся.\n\n" +
                   folder.filePath(name));
            return;
        }
    }
}

void RunRecording::Finish(bool dataReceived) {
    if (!recorder)
        return;
    recorder->Finish();
    const std::filesystem::path file = recorder->File();
    recorder.reset();
    if (!dataReceived) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return;
    }
    try {
        saveLogFile(file, store, calibration());
    } catch (const FileError& failure) {
        report(FromUtf8(logFileErrorMessage(failure.reason())));
    }
}
