/*
 * Makes a folder refuse new files while the object lives and restores it afterwards. The
 * constructor saves the permissions, drops every write bit and probes by creating a file; on
 * Linux, if the process can still write, it sets the immutable attribute and probes again. When
 * nothing stops the writes, why holds the reason. The destructor clears the immutable flag only if
 * it was set, then puts the saved permissions back.
 */
#include "read_only_folder.h"

#include <system_error>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
// Tries to create a file there, and takes it away again.
bool acceptsNewFiles(const fs::path& folder) {
    const fs::path probe = folder / ".read-only-folder-probe";
    // O_EXCL fails on an existing name, so success proves a new file was created; it is removed at
    // once.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}
#endif

#ifdef __linux__
bool setImmutable(const fs::path& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes; the folder's other attribute flags stay as read.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
#endif

} // namespace

ReadOnlyFolder::ReadOnlyFolder(fs::path folder) : folder(std::move(folder)) {
#ifdef _WIN32
    why = "a folder's read-only attribute does not stop writing into it on Windows";
#else
    std::error_code error;
    before = fs::status(this->folder, error).permissions();
    if (error) {
        why = "cannot read the folder's permissions: " + error.message();
        return;
    }
    fs::permissions(this->folder,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                    error);
    // A refused probe means the permissions suffice, and why stays empty.
    if (!acceptsNewFiles(this->folder))
        return;
#ifdef __linux__
    immutable = setImmutable(this->folder, true);
    // immutable stays true even if the probe still succeeds, so the destructor clears the flag it
    // set.
    if (immutable && !acceptsNewFiles(this->folder))
        return;
    why = "permissions do not stop this process, and the folder cannot be made immutable (no "
          "CAP_LINUX_IMMUTABLE, or a file system without the flag)";
#else
    why = "permissions do not stop this process";
#endif
#endif
}

ReadOnlyFolder::~ReadOnlyFolder() {
#ifdef __linux__
    if (immutable)
        setImmutable(folder, false);
#endif
#ifndef _WIN32
    std::error_code ignored;
    fs::permissions(folder, before, ignored);
#endif
}
