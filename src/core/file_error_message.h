#pragma once
// What a failed save or load tells the user. Each file kind has its own load and save texts; a target
// that cannot be replaced reads the same for every kind.

#include "file_error.h"

#include <string_view>

inline constexpr std::string_view CantDeleteBeforeSavingMessage = "Can't delete file before saving";

struct FileErrorTexts {
    std::string_view load;
    std::string_view save;
};

// The text for the failure's reason (for a load, the caller puts the file name in front).
std::string_view fileErrorMessage(FileError::Reason reason, const FileErrorTexts& texts);
