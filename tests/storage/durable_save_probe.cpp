// One durable save, for the test that watches its system calls: saves "new" over <folder>/table.tab.

#include "platform_disk_sync.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: durable_save_probe FOLDER\n");
        return 2;
    }
    useDurableSaves();
    const std::uint8_t bytes[] = {'n', 'e', 'w'};
    try {
        saveFileReplacing(std::filesystem::path(argv[1]) / "table.tab", bytes);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
