#include "platform_disk_sync.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string failure(const char* operation, const std::filesystem::path& path) {
    return std::string(operation) + ": " + path.string() + ": " + std::strerror(errno);
}

// Opens the file or folder read-only and forces what the system holds of it onto the disk.
void forceOntoDisk(const std::filesystem::path& path, int flags, FileError::Reason reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        throw FileError(reason, failure("open", path));
#if defined(__APPLE__)
    // Plain fsync on macOS stops at the drive's cache.
    const bool synced = ::fcntl(fd, F_FULLFSYNC) == 0 || ::fsync(fd) == 0;
#else
    const bool synced = ::fsync(fd) == 0;
#endif
    const std::string why = synced ? std::string() : failure("fsync", path);
    ::close(fd);
    if (!synced)
        throw FileError(reason, why);
}

} // namespace

void PlatformDiskSync::syncFile(const std::filesystem::path& file) {
    forceOntoDisk(file, 0, FileError::Reason::CannotCreate);
}

void PlatformDiskSync::replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0)
        throw FileError(FileError::Reason::CannotReplace, failure("rename", to));
}

void PlatformDiskSync::syncFolder(const std::filesystem::path& folder) {
    // The file is in place already: a folder that cannot be forced is reported, the new file stays.
    forceOntoDisk(folder, O_DIRECTORY, FileError::Reason::CannotCreate);
}
