/*
 * Builds the text a failed save shows: the given message, then that folder in English and Russian,
 * only when the failure names a refusing folder. For a .log file, the message comes from the
 * error's reason.
 */
#include "save_failure_text.h"

#include "log_file.h"
#include "path_text.h"

QString SaveFailureText(std::string_view message, const FileError& failure) {
    QString text = FromUtf8(message);
    if (!failure.refusingFolder().empty()) {
        const QString folder = FromPath(failure.refusingFolder());
        text += "\n\nThe folder refused the new file: " + folder +
                "\n\nПапка не позволила создать новый файл: " + folder;
    }
    return text;
}

QString LogSaveFailureText(const FileError& failure) {
    return SaveFailureText(logFileErrorMessage(failure.reason()), failure);
}
