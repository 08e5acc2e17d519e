/*
 * Creates a file that must not exist yet, appends bytes to it and forces them onto the disk
 * through the Win32 API. The constructor opens the file with CREATE_NEW and keeps the handle as an
 * integer. Append and Sync use that handle until the destructor closes it. The optional
 * BeforeCreate and BeforeWrite hooks run before the real call. A failure to create, write or flush
 * becomes a FileError that carries the system's error code.
 */
#include "durable_file.h"

#include "file_exists.h"

#include <algorithm>
#include <string>
#include <windows.h>

namespace {

std::string failure(const char* operation) {
    // GetLastError is read here, so this must run before any other call that could reset the code.
    return std::string(operation) + " failed (Error: " + std::to_string(GetLastError()) + ")";
}

[[noreturn]] void fail(const char* operation) {
    throw FileError(FileError::Reason::CannotCreate, failure(operation));
}

HANDLE asHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

DurableFile::DurableFile(const std::filesystem::path& path) {
    if (BeforeCreate())
        BeforeCreate()(path);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken; that case throws FileExists
    // and the existing file is not touched.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
        throw FileExists(failure("CreateFile"));
    if (file == INVALID_HANDLE_VALUE)
        fail("CreateFile");
    handle = reinterpret_cast<std::intptr_t>(file);
}

DurableFile::~DurableFile() {
    CloseHandle(asHandle(handle));
}

void DurableFile::Append(std::span<const std::uint8_t> bytes) {
    if (BeforeWrite())
        BeforeWrite()(bytes.size());
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        // Writes go in chunks of at most 1 MiB so each count fits a DWORD; a 3 MiB span takes
        // three calls.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        // A call that writes nothing counts as a failure, so the loop cannot spin without
        // progress.
        if (!WriteFile(asHandle(handle), bytes.data() + done, chunk, &written, nullptr) || written == 0)
            fail("WriteFile");
        done += written;
    }
}

void DurableFile::Sync() {
    if (!FlushFileBuffers(asHandle(handle)))
        fail("FlushFileBuffers");
}
