#pragma once
// A folder of its own under the system's temporary folder, for the files a test or a benchmark makes:
// fresh when made, gone with everything in it when it goes.

#include <gtest/gtest.h>

#include <filesystem>

class TemporaryFolder {
public:
    // Named after this process and the test running, so that test programs run side by side (as ctest
    // runs them) never share one.
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

// Each test works in a folder of its own.
class TemporaryFolderTest : public testing::Test {
protected:
    TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.path();
};
