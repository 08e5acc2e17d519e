/*
 * Builds DurableFile on POSIX descriptors: an exclusive create, a write loop that puts out every
 * byte, and a data sync. Each failure throws FileError with the call's name and the system's
 * message.
 */
#include "durable_file.h"

#include "file_exists.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string failure(const char* operation) {
    return std::string(operation) + ": " + std::strerror(errno);
}

[[noreturn]] void fail(const char* operation) {
    throw FileError(FileError::Reason::CannotCreate, failure(operation));
}

} // namespace

DurableFile::DurableFile(const std::filesystem::path& path) {
    if (BeforeCreate())
        BeforeCreate()(path);
    // O_EXCL makes open fail with EEXIST when the name exists, so an existing file is never opened
    // or truncated.
    handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (handle < 0 && errno == EEXIST)
        throw FileExists(failure("open") + ": " + path.string());
    if (handle < 0)
        fail("open");
}

DurableFile::~DurableFile() {
    ::close(static_cast<int>(handle));
}

void DurableFile::Append(std::span<const std::uint8_t> bytes) {
    if (BeforeWrite())
        BeforeWrite()(bytes.size());
    std::size_t done = 0;
    // A write may take fewer bytes than asked, so the loop resumes after them and retries after a
    // signal interruption. It takes 0 as a failure so that it cannot spin.
    while (done < bytes.size()) {
        const ssize_t written = ::write(static_cast<int>(handle), bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail("write");
        done += static_cast<std::size_t>(written);
    }
}

void DurableFile::Sync() {
#if defined(__APPLE__)
    const int result = ::fsync(static_cast<int>(handle));
#else
    const int result = ::fdatasync(static_cast<int>(handle));
#endif
    if (result != 0)
        fail("sync");
}
