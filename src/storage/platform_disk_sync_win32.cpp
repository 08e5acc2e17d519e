/*
 * Carries out the core's durable-save steps on Windows. syncFile opens an existing file only to
 * flush it and close it again. replace renames over the target with write-through, and syncFolder
 * does nothing. Each failure throws a FileError whose text carries the operation, the Win32 error
 * code and the path.
 */
#include "platform_disk_sync.h"

#include <string>
#include <windows.h>

namespace {

std::string failure(const char* operation, const std::filesystem::path& path) {
    return std::string(operation) + " failed (Error: " + std::to_string(GetLastError()) +
           "): " + path.string();
}

} // namespace

void PlatformDiskSync::syncFile(const std::filesystem::path& file) {
    // FlushFileBuffers needs a handle with write access, hence GENERIC_WRITE on a file that is
    // only flushed.
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw FileError(FileError::Reason::CannotCreate, failure("CreateFile", file));
    const bool flushed = FlushFileBuffers(handle);
    // The text is built before CloseHandle, which could change the last error code.
    const std::string why = flushed ? std::string() : failure("FlushFileBuffers", file);
    CloseHandle(handle);
    if (!flushed)
        throw FileError(FileError::Reason::CannotCreate, why);
}

void PlatformDiskSync::replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw FileError(FileError::Reason::CannotReplace, failure("MoveFileEx", to));
}

void PlatformDiskSync::syncFolder(const std::filesystem::path&) {
    // MOVEFILE_WRITE_THROUGH has already forced the rename's entry.
}
