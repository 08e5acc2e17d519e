#include "headless_application.h"

#include <QStandardPaths>
#include <QtGlobal>

void useOffscreenPlatformUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

TemporaryUserFolders::TemporaryUserFolders() {
#ifdef _WIN32
    // Windows' known folders follow no variable: Qt's test folders keep the user's own apart.
    QStandardPaths::setTestModeEnabled(true);
#else
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", folder.filePath("data").toLocal8Bit());
#endif
}
