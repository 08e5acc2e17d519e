#pragma once
// Whole-file reads and writes done inside one call: readers see a bounded prefix, writers replace
// the target only with complete content.

#include "file_error.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

// Reads at most maxBytes from the start of the file. Throws FileError (CannotRead) when the file
// cannot be opened or a read fails.
std::vector<std::uint8_t> readFilePrefix(const std::filesystem::path& path, std::size_t maxBytes);

// A whole file in memory that was not cleared before the read: large files are read once, not twice.
struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    std::span<const std::uint8_t> bytes() const { return {data.get(), size}; }
};

// Reads the whole file in one read (a file that shrinks meanwhile gives what is left). Throws
// FileError (CannotRead) when its size cannot be read, or as readFilePrefix does.
FileBytes readWholeFile(const std::filesystem::path& path);

// What makes a save last through a power cut, which the standard library cannot do: forcing a written
// file's data onto the disk, renaming it over the target with the rename itself forced, and forcing
// the folder's entries. The platform layer has the one implementation (src/storage) and the programs
// install it at start; without one, saves still replace files whole, but nothing is forced.
class DiskSync {
public:
    virtual ~DiskSync() = default;
    // Each throws FileError: CannotCreate for the data, CannotReplace for the rename.
    virtual void syncFile(const std::filesystem::path& file) = 0;
    virtual void replace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual void syncFolder(const std::filesystem::path& folder) = 0;
};

// Makes every later save use sync (null: none); gives the one it replaces.
DiskSync* useDiskSync(DiskSync* sync);

// The name a save writes aside under before it takes target's place: never a name a user file of
// target's kind has (it ends in ".saving").
std::filesystem::path savingPathBeside(const std::filesystem::path& target);

// Writes the bytes to a new file beside target, forces it onto the disk, renames it over target and
// forces the folder, so a failed save or a power cut leaves target either as it was or whole and new.
// The new file takes the permissions of the file it replaces. A file aside that an interrupted save
// left behind goes. Throws FileError: CannotCreate when the new file cannot be created (with the
// folder, when the folder is there but refuses new files), written or forced, CannotReplace when it
// cannot take target's place (target is a folder, for example).
void saveFileReplacing(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
