#pragma once
// A new file that only grows, whose data can be forced onto the disk, so a crash or a power loss costs
// at most what was written since the last sync.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

class DurableFile {
public:
    // Creates the file; one of that name is never opened, so two programs never share one. Throws
    // FileExists when the name is taken, FileError (CannotCreate) when the file cannot be created.
    explicit DurableFile(const std::filesystem::path& path);
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    // Throws FileError (CannotCreate) when the bytes cannot all be written (a full disk).
    void Append(std::span<const std::uint8_t> bytes);
    // Throws FileError (CannotCreate) when the data cannot be forced onto the disk.
    void Sync();

    // Where tests stand in for the disk and for other programs. BeforeCreate runs with the path just
    // before the file is created; BeforeWrite with the count of bytes just before each write, and a
    // FileError it throws is that write's failure (a full disk, a drive gone). Both are empty in the
    // programs; set them only while no file is being written.
    using CreateHook = std::function<void(const std::filesystem::path& path)>;
    using WriteHook = std::function<void(std::size_t bytes)>;
    static CreateHook& BeforeCreate();
    static WriteHook& BeforeWrite();

private:
    std::intptr_t handle;
};
