// Saves that survive a power cut: the order of what is forced onto the disk, and what a crash leaves.

#include "file_io.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A disk as a power cut finds it. A file's data lasts once forced; a name (a folder entry, which a
// rename changes) lasts once its folder is forced. After every call of the save it notes what the
// target would hold if the power went then: a name whose data never reached the disk comes back empty.
class PowerCutDisk : public DiskSync {
public:
    PowerCutDisk(const fs::path& target, const std::string& before) : target(target) {
        names[target] = lastingNames[target] = 0;
        lastingData[0] = before;
    }
    void syncFile(const fs::path& file) override {
        lastingData[fileOf(file)] = contentOf(file);
        noteCut();
    }
    void replace(const fs::path& from, const fs::path& to) override {
        fs::rename(from, to);
        names[to] = fileOf(from);
        names.erase(from);
        noteCut();
    }
    void syncFolder(const fs::path&) override {
        lastingNames = names;
        noteCut();
    }
    std::vector<std::string> afterCuts;

private:
    // Files the save created are met first by name; each gets a number of its own.
    int fileOf(const fs::path& name) {
        if (!names.count(name))
            names[name] = int(names.size()) + 100;
        return names[name];
    }
    void noteCut() {
        if (!lastingNames.count(target))
            afterCuts.push_back("<none>");
        else
            afterCuts.push_back(lastingData.count(lastingNames[target]) ? lastingData[lastingNames[target]]
                                                                        : "");
    }
    fs::path target;
    std::map<fs::path, int> names, lastingNames;
    std::map<int, std::string> lastingData;
};

class DurableSave : public TemporaryFolderTest {
protected:
    void TearDown() override { useDiskSync(nullptr); }
};

TEST_F(DurableSave, APowerCutAtAnyPointLeavesTheOldOrTheNewFileWhole) {
    const fs::path target = folder / "table.tab";
    write(target, "old content");
    PowerCutDisk disk(target, "old content");
    useDiskSync(&disk);

    saveFileReplacing(target, bytesOf("new content, longer"));

    EXPECT_EQ(contentOf(target), "new content, longer");
    ASSERT_FALSE(disk.afterCuts.empty());
    for (const std::string& found : disk.afterCuts)
        EXPECT_TRUE(found == "old content" || found == "new content, longer") << found;
    EXPECT_EQ(disk.afterCuts.back(), "new content, longer"); // lasting once the save returns
}

class FailingSync : public DiskSync {
public:
    void syncFile(const fs::path&) override { throw FileError(FileError::Reason::CannotCreate, "no space"); }
    void replace(const fs::path&, const fs::path&) override { ADD_FAILURE() << "renamed unforced data"; }
    void syncFolder(const fs::path&) override {}
};

TEST_F(DurableSave, DataThatCannotBeForcedLeavesTheOldFileAndNothingAside) {
    const fs::path target = folder / "config.cfg";
    write(target, "old");
    FailingSync sync;
    useDiskSync(&sync);

    EXPECT_THROW(saveFileReplacing(target, bytesOf("new")), FileError);

    EXPECT_EQ(contentOf(target), "old");
    EXPECT_FALSE(fs::exists(savingPathBeside(target)));
}

TEST_F(DurableSave, WhatACrashLeftAsideIsNoUserFileAndGoesWithTheNextSave) {
    const fs::path target = folder / "run.log";
    const fs::path aside = savingPathBeside(target);
    EXPECT_EQ(aside.filename().string().find("run.log"), 0u);
    EXPECT_NE(aside.extension(), target.extension()); // never listed among the user's .log files
    write(aside, "half a file from a save that never finished");

    saveFileReplacing(target, bytesOf("whole"));

    EXPECT_EQ(contentOf(target), "whole");
    EXPECT_FALSE(fs::exists(aside));
}

#ifndef _WIN32
TEST_F(DurableSave, ALinkPlantedUnderTheNameAsideIsNotFollowed) {
    const fs::path target = folder / "table.tab";
    const fs::path victim = folder / "victim.txt";
    write(victim, "keep me");
    fs::create_symlink(victim, savingPathBeside(target));

    saveFileReplacing(target, bytesOf("saved"));

    EXPECT_EQ(contentOf(target), "saved");
    EXPECT_EQ(contentOf(victim), "keep me");
}
#endif

} // namespace
