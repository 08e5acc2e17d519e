/*
 * Gives each test a fresh folder under the system temporary directory, named from the process id,
 * a per-process counter and, inside a running test, its suite and test name; the destructor
 * deletes the folder with everything in it.
 */
#include "temporary_folder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string folderName() {
    static std::atomic<int> made{0};
    std::string name = "zarni_" + std::to_string(::getpid()) + "_" + std::to_string(made++);
    if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info())
        name = name + "_" + test->test_suite_name() + "_" + test->name();
    // Parameterised tests have slashes in their names.
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

} // namespace

TemporaryFolder::TemporaryFolder() : folder(fs::temp_directory_path() / folderName()) {
    // Clears anything left under the same name, so the folder always starts empty.
    fs::remove_all(folder);
    fs::create_directories(folder);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // A test may have left the folder read-only.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder, ignored);
}
