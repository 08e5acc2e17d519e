/*
 * Installs a single PlatformDiskSync, built on the first call, as the core's disk sync.
 */
#include "platform_disk_sync.h"

void useDurableSaves() {
    static PlatformDiskSync sync;
    useDiskSync(&sync);
}
