// What the system is asked to do in a save, as strace sees it: the new file's data is forced before the
// rename, and the folder after it, so the rename never outlasts a power cut without its data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The index of the first line at or after `from` that matches, or -1.
int find(const std::vector<std::string>& lines, const std::regex& pattern, int from = 0) {
    for (int i = std::max(from, 0); i < int(lines.size()); ++i)
        if (std::regex_search(lines[i], pattern))
            return i;
    return -1;
}

TEST(PlatformDiskSync, ForcesTheDataBeforeTheRenameAndTheFolderAfterIt) {
    if (std::system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
    const fs::path folder =
        fs::temp_directory_path() / ("disk_sync_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    std::ofstream(folder / "table.tab") << "old";
    const fs::path trace = folder / "trace.txt";

    const std::string command =
        // LeakSanitizer cannot run under ptrace: a sanitized probe leaves leaks to the other tests.
        "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" strace -qq -e "
        "trace=openat,open,fsync,fdatasync,rename,renameat,renameat2 -o '" +
        trace.string() + "' '" ZARNI_DURABLE_SAVE_PROBE "' '" + folder.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> calls = linesOf(trace);

    // openat(AT_FDCWD, ".../table.tab.saving", O_RDONLY|O_CLOEXEC) = 3, then fsync(3)
    std::smatch opened;
    const int openAside = find(calls, std::regex(R"(table\.tab\.saving", O_RDONLY.*= (\d+)$)"));
    ASSERT_GE(openAside, 0) << "the new file was never opened to be forced";
    std::regex_search(calls[openAside], opened, std::regex(R"(= (\d+)$)"));
    const int syncData = find(calls, std::regex("^f(data)?sync\\(" + opened[1].str() + "\\)"), openAside);
    const int rename = find(calls, std::regex(R"(^rename.*table\.tab\.saving".*table\.tab")"));
    const int openFolder = find(calls, std::regex(R"(O_DIRECTORY.*= (\d+)$)"), rename);
    ASSERT_GE(openFolder, 0) << "the folder was never opened to be forced";
    std::smatch folderFd;
    std::regex_search(calls[openFolder], folderFd, std::regex(R"(= (\d+)$)"));
    const int syncFolder =
        find(calls, std::regex("^f(data)?sync\\(" + folderFd[1].str() + "\\)"), openFolder);

    EXPECT_GE(syncData, 0);
    EXPECT_GT(rename, syncData);
    EXPECT_GT(syncFolder, rename);
    std::ifstream saved(folder / "table.tab");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "new");
    fs::remove_all(folder);
}

} // namespace
