#pragma once
// The operating system's way of making a save last, for the core's saves: POSIX fsync of the file and
// of its folder around rename; on Windows FlushFileBuffers and MoveFileEx with MOVEFILE_WRITE_THROUGH
// (a folder needs no sync of its own there).

#include "file_io.h"

class PlatformDiskSync : public DiskSync {
public:
    void syncFile(const std::filesystem::path& file) override;
    void replace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void syncFolder(const std::filesystem::path& folder) override;
};

// Makes every later save of this program durable. Called once at start; later calls do nothing.
void useDurableSaves();
