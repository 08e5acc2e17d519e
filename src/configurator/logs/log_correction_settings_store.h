#pragma once
// Where the settings of the correction from recorded drives are kept between runs: a file of our own
// beside the settings file. A file that is there but cannot be read is left as it was at close.

#include "log_correction_settings.h"

#include <QString>

class LogCorrectionSettingsStore {
public:
    static QString File();
    // The file's settings over the defaults; the defaults when there is none or it cannot be read.
    LogCorrectionSettings Load();
    // Throws FileError when the file cannot be written; nothing when it is to be kept.
    void SaveAtClose(const LogCorrectionSettings& settings) const;

private:
    bool keepFile = false;
};
