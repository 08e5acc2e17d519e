#pragma once
// Failure of a file operation, with the stage that failed so the caller can pick its message.

#include <filesystem>
#include <stdexcept>
#include <string>

class FileError : public std::runtime_error {
public:
    enum class Reason {
        CannotRead,    // the file could not be opened or read
        CannotCreate,  // the new content could not be written
        CannotReplace, // the new content is complete but could not take the target's place
    };

    // detail: a technical description (path, system error) for diagnostics, not for the user.
    FileError(Reason reason, const std::string& detail) : std::runtime_error(detail), why(reason) {}
    // The new content could not be created in folder, which is there but refuses new files.
    FileError(Reason reason, const std::string& detail, std::filesystem::path refusingFolder)
        : std::runtime_error(detail), why(reason), folder(std::move(refusingFolder)) {}

    Reason reason() const noexcept { return why; }
    // The folder that refused the new file; empty when the failure was another.
    const std::filesystem::path& refusingFolder() const noexcept { return folder; }

private:
    Reason why;
    std::filesystem::path folder;
};
