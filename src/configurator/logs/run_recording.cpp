/*
 * Keeps one file on disk per live run. Start finds a free name in the recordings folder and opens
 * a LogRecorder on it. NoticeFailure turns a failed recorder into a window notice during the run.
 * Finish closes the recorder and then deletes the file, reports the failure, or rewrites the file.
 * The recorder pointer is the state they share: it is empty before Start, after a creation
 * failure, after Close and after Finish, and NoticeFailure and Finish do nothing without it.
 * noticeShown lets a notice go up once and be taken down only when it is up.
 */
#include "run_recording.h"

#include "default_file_name.h"
#include "file_exists.h"
#include "path_text.h"
#include "save_failure_text.h"

#include <QDir>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

RunRecording::RunRecording(LogStore& store, std::function<LogTpsRange()> calibration, Reports reports)
    : store(store), calibration(std::move(calibration)), reports(std::move(reports)) {}

RunRecording::~RunRecording() = default;

QString RunRecording::Folder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Logs";
    QDir().mkpath(folder);
    return folder;
}

void RunRecording::Start() {
    // Takes down a notice left by an earlier run's failure; when none is up, ShowNotice does
    // nothing.
    ShowNotice(QString());
    const QDir folder(Folder());
    const QString stem = DefaultFileName();
    // Two runs within one second, of this program or of another one, keep a file each: a name that
    // is taken by the time the file is created is passed over, never emptied.
    for (int more = 1;; ++more) {
        // With a stem S the names tried are S.log, then S_2.log, S_3.log and so on, one more each
        // time FileExists is thrown.
        const QString name = more == 1 ? stem + ".log" : stem + "_" + QString::number(more) + ".log";
        try {
            recorder = std::make_unique<LogRecorder>(ToPath(folder.filePath(name)), store, calibration());
            // Set only after the recorder exists, so FailureText names the file actually being
            // written.
            fileName = folder.filePath(name);
            return;
        } catch (const FileExists&) {
            continue;
        } catch (const FileError&) {
            // Any other file error stops the search at once; no recorder is assigned here and the
            // run goes on in memory only.
            reports.box("This run is not recorded on disk: the file cannot be created.\n\n"
                        "Эта запись не сохраняется на диск: файл не создаётся.\n\n" +
                        folder.filePath(name));
            return;
        }
    }
}

void RunRecording::NoticeFailure() {
    if (recorder && !noticeShown && !recorder->Failure().empty())
        ShowNotice(FailureText());
}

void RunRecording::Finish(bool dataReceived) {
    if (!recorder)
        return;
    recorder->Finish();
    // Built before the reset, because FailureText reads the recorder.
    const QString failure = recorder->Failure().empty() ? QString() : FailureText();
    const std::filesystem::path file = recorder->File();
    recorder.reset();
    if (!dataReceived) {
        ShowNotice(QString());
        std::error_code ignored;
        // A failed removal is ignored; an empty run only needs its file gone if possible.
        std::filesystem::remove(file, ignored);
        return;
    }
    if (!failure.isEmpty()) {
        // The disk that failed the recording is not asked again: one message says it all.
        reports.box(failure);
        ShowNotice(QString());
        return;
    }
    try {
        // The recorder's file is overwritten from the store with the calibration in force at the
        // stop.
        saveLogFile(file, store, calibration());
    } catch (const FileError& failure) {
        reports.box(LogSaveFailureText(failure));
    }
}

QString RunRecording::FailureText() const {
    return "Recording this run on disk failed: the run is kept in memory only. To keep it, save it "
           "elsewhere with \"Save\" in the menu of the \"Log Graph\" page.\n\n"
           "Запись заезда на диск прервалась: заезд хранится только в памяти. Чтобы не потерять его, "
           "сохраните его в другое место пунктом «Сохранить» в меню страницы «Графики лога».\n\n" +
           fileName + "\n" + FromUtf8(recorder->Failure());
}

void RunRecording::ShowNotice(const QString& text) {
    // Clearing a notice that was never shown is skipped, so reports.notice hears only real
    // changes.
    if (!noticeShown && text.isEmpty())
        return;
    noticeShown = !text.isEmpty();
    reports.notice(text);
}
