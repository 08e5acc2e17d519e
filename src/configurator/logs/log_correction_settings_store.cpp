/*
 * Reads the correction settings from log-correction.ini in the user settings file's folder and
 * writes them back at close. A file that is there but cannot be read sets keepFile, so the close
 * leaves it as it stands.
 */
#include "log_correction_settings_store.h"

#include "file_error.h"
#include "file_io.h"
#include "log_correction_settings_file.h"
#include "path_text.h"
#include "settings.h"

#include <QDir>
#include <QFileInfo>

#include <string>

namespace {

// Far more than the file ever holds; a bigger one is not ours.
constexpr std::size_t kLargestFile = 4096;

} // namespace

QString LogCorrectionSettingsStore::File() {
    return QFileInfo(TSettings::UserSettingsFile()).dir().filePath("log-correction.ini");
}

LogCorrectionSettings LogCorrectionSettingsStore::Load() {
    const QString file = File();
    if (!QFileInfo::exists(file))
        return {};
    try {
        // At most 4096 bytes are read, so an oversized file cannot grow the read.
        const std::vector<std::uint8_t> bytes = readFilePrefix(ToPath(file), kLargestFile);
        return decodeLogCorrectionSettings(std::string(bytes.begin(), bytes.end()));
    } catch (const FileError&) {
        // Only a regular file is kept; if the path names anything else, keepFile stays false.
        keepFile = QFileInfo(file).isFile();
        return {};
    }
}

void LogCorrectionSettingsStore::SaveAtClose(const LogCorrectionSettings& settings) const {
    if (keepFile)
        return;
    const std::string text = encodeLogCorrectionSettings(settings);
    saveFileReplacing(ToPath(File()), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
