#pragma once
// The settings of the correction from recorded drives as a small text file of our own, one
// "name=value" line each, kept beside the settings file. Names the reader does not know and values
// that are not numbers are skipped, so a file of an older or newer version still gives what it can.

#include "log_correction_settings.h"

#include <string>
#include <string_view>

std::string encodeLogCorrectionSettings(const LogCorrectionSettings& settings);
// What the text holds over the defaults.
LogCorrectionSettings decodeLogCorrectionSettings(std::string_view text);
