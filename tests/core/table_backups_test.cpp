// Backups of the converter's tables in a temporary folder: one per read, raw bytes, the newest kept.

#include "table_backups.h"

#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Byte i is (i * 7 + seed) mod 256, so seeds 1 and 2 differ at every byte (seed 1 starts 1, 8, 15,
// …), and a check of a backup's bytes tells which read it holds.
TableImage ImageOf(int seed) {
    TableImage image{};
    for (int i = 0; i < TableImageSize; ++i)
        image[std::size_t(i)] = (i * 7 + seed) % 256;
    return image;
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Counts every entry, backups or not, so notes.txt below is counted too.
std::size_t Count(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Members initialise in declaration order: root needs the temporary folder already made. The
// fixture never creates folder, a path inside root, so a test can see whether a backup creates it.
class TableBackupsTest : public ::testing::Test {
protected:
    TemporaryFolder temporary;
    fs::path root = temporary.path();
    fs::path folder = root / "Backups";
};

} // namespace

// Before any read, beforeWrite returns nothing and leaves the folder uncreated. The first call
// after a read writes that image's bytes to <name>.tab and returns its path. Later calls return
// nothing until the next read.
TEST_F(TableBackupsTest, TheImageReadIsKeptOnceRawBeforeTheFirstWriteAfterTheRead) {
    TableBackups backups(folder);
    EXPECT_EQ(backups.beforeWrite("D1"), std::nullopt); // nothing read yet
    EXPECT_FALSE(fs::exists(folder));

    backups.tablesRead(ImageOf(1));
    const auto first = backups.beforeWrite("D1");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, folder / "D1.tab");
    const TableImageBytes expected = imageBytes(ImageOf(1));
    EXPECT_EQ(ReadAll(*first), std::vector<std::uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(backups.beforeWrite("D2"), std::nullopt); // a second write, no new read

    backups.tablesRead(ImageOf(2));
    const auto second = backups.beforeWrite("D1"); // the same second
    ASSERT_TRUE(second);
    // A second backup under a name already taken gets the _2 suffix instead of overwriting the
    // first file, whose bytes are then checked as unchanged.
    EXPECT_EQ(*second, folder / "D1_2.tab");
    EXPECT_EQ(ReadAll(*first), std::vector<std::uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(Count(folder), 2u);
}

// File times run from 300 hours ago for old199 to 101 hours ago for old0, the reverse of name
// order. With 200 backups present, the new one goes beyond the limit and exactly one file goes.
// notes.txt, older still, is no .tab file and stays: 200 - 1 + 1 + 1 = 201 entries.
TEST_F(TableBackupsTest, TheBackupBeyondTheLimitRemovesTheOldestByFileTime) {
    fs::create_directories(folder);
    const auto now = fs::file_time_type::clock::now();
    // Names that sort otherwise than their times, and a file that is not a backup.
    for (int i = 0; i < 200; ++i) {
        const fs::path path = folder / ("old" + std::to_string(199 - i) + ".tab");
        std::ofstream(path) << "x";
        fs::last_write_time(path, now - std::chrono::hours(300 - i));
    }
    std::ofstream(folder / "notes.txt") << "keep";
    fs::last_write_time(folder / "notes.txt", now - std::chrono::hours(1000));

    TableBackups backups(folder);
    backups.tablesRead(ImageOf(3));
    ASSERT_TRUE(backups.beforeWrite("new"));
    EXPECT_FALSE(fs::exists(folder / "old199.tab")); // the oldest
    EXPECT_TRUE(fs::exists(folder / "old198.tab"));
    EXPECT_TRUE(fs::exists(folder / "new.tab"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_EQ(Count(folder), 201u);
}

// A plain file at the folder's path makes the backup fail with FileError. The failure does not use
// up the read, so once the file is gone the next beforeWrite still writes a backup.
TEST_F(TableBackupsTest, ABackupThatCannotBeWrittenFailsAndStaysDue) {
    fs::create_directories(root);
    std::ofstream(folder) << "a file where the folder should be";
    TableBackups backups(folder);
    backups.tablesRead(ImageOf(4));
    EXPECT_THROW(backups.beforeWrite("D"), FileError);
    fs::remove(folder);
    EXPECT_TRUE(backups.beforeWrite("D"));
}
