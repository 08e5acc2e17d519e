/*
 * Keeps the last image read from the converter and, on the next write, saves it once as a raw .tab
 * file in the backup folder, then trims the folder to the newest keptAtMost files. tablesRead must
 * come before beforeWrite for anything to be saved; a later read replaces an image that is still
 * due.
 */
#include "table_backups.h"

#include "file_io.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

TableBackups::TableBackups(fs::path folder, std::size_t keptAtMost)
    : backupFolder(std::move(folder)), keptAtMost(keptAtMost) {}

void TableBackups::tablesRead(const TableImage& image) {
    due = image;
}

std::optional<fs::path> TableBackups::beforeWrite(const std::string& stem) {
    if (!due)
        return std::nullopt;
    std::error_code error;
    fs::create_directories(backupFolder, error);
    if (error)
        throw FileError(FileError::Reason::CannotCreate,
                        "cannot create " + backupFolder.string() + ": " + error.message());
    fs::path target = backupFolder / (stem + ".tab");
    // Tries names until one is free: with a.tab and a_2.tab present, a_3.tab is written. If exists
    // fails, it returns false and the current name is used.
    for (int more = 2; fs::exists(target, error); ++more)
        target = backupFolder / (stem + "_" + std::to_string(more) + ".tab");
    saveFileReplacing(target, imageBytes(*due));
    // Cleared only after the save returns, so a save that throws leaves the image due.
    due.reset();
    // Runs after the write so the new backup is counted.
    removeOldest();
    return target;
}

void TableBackups::removeOldest() const {
    struct Backup {
        fs::file_time_type time;
        fs::path path;
    };
    std::vector<Backup> backups;
    std::error_code error;
    // If the folder cannot be listed, nothing is counted or removed. Non-.tab files, non-regular
    // entries and files whose time cannot be read are neither counted nor removed.
    for (const fs::directory_entry& entry : fs::directory_iterator(backupFolder, error)) {
        if (entry.path().extension() != ".tab" || !entry.is_regular_file(error))
            continue;
        const fs::file_time_type time = entry.last_write_time(error);
        if (!error)
            backups.push_back({time, entry.path()});
    }
    if (backups.size() <= keptAtMost)
        return;
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        // Oldest first; equal times fall back to the path, so the same files are chosen every
        // time.
        return a.time != b.time ? a.time < b.time : a.path < b.path;
    });
    // With 203 backups and 200 kept, i runs 0..2 and the three oldest go.
    for (std::size_t i = 0; i + keptAtMost < backups.size(); ++i)
        fs::remove(backups[i].path, error); // one that cannot go waits for the next write
}
