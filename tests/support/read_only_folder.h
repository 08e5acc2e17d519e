#pragma once
// A folder that refuses new files for as long as this lives, as a folder the user may not write into
// does; the files already in it stay writable. Permissions alone do not stop root (as CI runs), so
// where they do not suffice the folder is also made immutable, which stops root too. Everything is
// put back when it goes. Where neither works (Windows, or no right to set the flag), failure() says
// why and the test skips.

#include <filesystem>
#include <string>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Empty once the folder refuses new files; otherwise why it could not be made to.
    const std::string& failure() const { return why; }

private:
    std::filesystem::path folder;
    std::filesystem::perms before{};
    bool immutable = false;
    std::string why;
};
