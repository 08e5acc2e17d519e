#pragma once
// What a failed save tells the user: the file kind's message, and when the folder refused the new
// file (a save writes it there before it replaces the old one), which folder that was.

#include "file_error.h"

#include <QString>

#include <string_view>

QString SaveFailureText(std::string_view message, const FileError& failure);
// The same for a .log file: the log page's saves and the rewrite of a run's recording.
QString LogSaveFailureText(const FileError& failure);
