#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string describe(const char* what, const fs::path& path) {
    return std::string(what) + ": " + path.string();
}

DiskSync*& installedSync() {
    static DiskSync* sync = nullptr;
    return sync;
}

// A folder that is there but refuses new files is named: the user can put that right, and nothing
// else in the message says why a writable file was not replaced.
FileError creationFailure(const fs::path& path, int error) {
    const std::string detail =
        describe("cannot create", path) + ": " + std::generic_category().message(error);
    std::error_code ignored;
    const fs::path folder = fs::absolute(path, ignored).parent_path();
    const bool refused = error == EACCES || error == EPERM || error == EROFS;
    if (refused && fs::is_directory(folder, ignored))
        return FileError(FileError::Reason::CannotCreate, detail, folder);
    return FileError(FileError::Reason::CannotCreate, detail);
}

void writeAll(const fs::path& path, std::span<const std::uint8_t> bytes) {
    // Whatever an interrupted save left under this name goes; the new file is created afresh, so a link
    // planted under the name is never followed.
    std::error_code ignored;
    fs::remove(path, ignored);
#ifdef _WIN32
    // The C runtime mingw-w64 links by default knows no "x" mode; links are no concern there.
    std::FILE* out = _wfopen(path.c_str(), L"wb");
#else
    std::FILE* out = std::fopen(path.c_str(), "wbx");
#endif
    if (!out)
        throw creationFailure(path, errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        fs::remove(path, ignored);
        throw FileError(FileError::Reason::CannotCreate, describe("cannot write", path));
    }
}

// Reads at most maxBytes into out and gives how many were read. A request this large goes to the
// system as one read.
std::size_t readInto(const fs::path& path, std::uint8_t* out, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError(FileError::Reason::CannotRead, describe("cannot open", path));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(maxBytes));
    // A folder opens on some systems and only fails here.
    if (in.bad())
        throw FileError(FileError::Reason::CannotRead, describe("cannot read", path));
    return static_cast<std::size_t>(in.gcount());
}

} // namespace

std::vector<std::uint8_t> readFilePrefix(const fs::path& path, std::size_t maxBytes) {
    std::vector<std::uint8_t> bytes(maxBytes);
    bytes.resize(readInto(path, bytes.data(), maxBytes));
    return bytes;
}

FileBytes readWholeFile(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        throw FileError(FileError::Reason::CannotRead,
                        describe("cannot read", path) + ": " + error.message());
    FileBytes file{std::make_unique_for_overwrite<std::uint8_t[]>(size), 0};
    file.size = readInto(path, file.data.get(), static_cast<std::size_t>(size));
    return file;
}

DiskSync* useDiskSync(DiskSync* sync) {
    return std::exchange(installedSync(), sync);
}

fs::path savingPathBeside(const fs::path& target) {
    fs::path aside = target;
    aside += ".saving";
    return aside;
}

void saveFileReplacing(const fs::path& target, std::span<const std::uint8_t> bytes) {
    const fs::path temporary = savingPathBeside(target);
    writeAll(temporary, bytes);
    std::error_code error;
    const fs::file_status old = fs::status(target, error);
    if (fs::is_regular_file(old))
        fs::permissions(temporary, old.permissions(), error);
    DiskSync* sync = installedSync();
    try {
        if (sync) {
            sync->syncFile(temporary);
            sync->replace(temporary, target);
        } else {
            fs::rename(temporary, target, error);
            if (error)
                throw FileError(FileError::Reason::CannotReplace,
                                describe("cannot replace", target) + ": " + error.message());
        }
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    // The new name is only lasting once the folder's entry is on the disk too.
    if (sync)
        sync->syncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
}
