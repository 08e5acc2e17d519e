// The uploader's tests need one QApplication for the whole run; windows are created per test.
#include "headless_application.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Zarni Firmware Uploader");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
