// GUI tests need one QApplication for the whole run; windows are created per test. The per-user
// folders are a fresh temporary folder of this process (ctest runs test processes side by side), and
// each test starts without a settings file, as a first start does.
#include "headless_application.h"
#include "log_correction_settings_store.h"
#include "program_identity.h"
#include "settings.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class FirstStartEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        QFile::remove(TSettings::UserSettingsFile());
        QFile::remove(LogCorrectionSettingsStore::File());
    }
};

} // namespace

int main(int argc, char** argv) {
    useOffscreenPlatformUnlessSet();
    const TemporaryUserFolders userFolders;
    if (!userFolders.isValid())
        return 1;
    QApplication app(argc, argv);
    useProgramIdentity(kConfiguratorName);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FirstStartEachTest);
    return RUN_ALL_TESTS();
}
