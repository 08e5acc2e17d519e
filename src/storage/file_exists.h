#pragma once
// A file that was to be new already exists (another program took the name first); the file is left
// as it was.

#include "file_error.h"

class FileExists : public FileError {
public:
    explicit FileExists(const std::string& detail) : FileError(Reason::CannotCreate, detail) {}
};
