// Saves into a folder that refuses new files while the file to replace is writable: each save writes
// aside and renames, so the old file stays whole, and the message names the folder that refused.

#include "file_action.h"
#include "gui_test_support.h"
#include "log.h"
#include "main_window.h"
#include "message_box_recorder.h"
#include "read_only_folder.h"
#include "scoped_override.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct RefusedSave {
    const char* action;
    const char* answer; // the name given to the save dialog
    const char* file;   // the file that save writes
    QString message;
};
void PrintTo(const RefusedSave& save, std::ostream* out) {
    *out << save.action;
}

class ReadOnlyFolderSaves : public ::testing::TestWithParam<RefusedSave> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // A run to save as a log or export.
        for (int k = 0; k < 200; ++k)
            form.LiveData()->Store().append(LogSample{});
    }

    MessageBoxRecorder boxes;
    TForm1 form;
    QTemporaryDir folder;
    QString answer;
    ScopedOverride<TFileAction::Chooser> chooser{TFileAction::DialogChooser(),
                                                 [this](TFileAction&) { return answer; }};
};

} // namespace

TEST_P(ReadOnlyFolderSaves, KeepTheOldFileAndNameTheFolder) {
    const QString target = folder.filePath(GetParam().file);
    const QByteArray old(300, 'x');
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const ReadOnlyFolder readOnly(folder.path().toStdString());
    if (!readOnly.failure().empty())
        GTEST_SKIP() << readOnly.failure();
    answer = folder.filePath(GetParam().answer);
    Find<TFileAction>(&form, GetParam().action)->trigger();

    const QString path = QDir::toNativeSeparators(folder.path());
    EXPECT_EQ(boxes.Texts(), QStringList{GetParam().message + "\n\nThe folder refused the new file: " + path +
                                         "\n\nПапка не позволила создать новый файл: " + path});
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{GetParam().file});
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ReadOnlyFolderSaves,
    ::testing::Values(RefusedSave{"Nastroiki_FileSaveAs", "mine", "mine.cfg", "Config file save error"},
                      RefusedSave{"TabFileSave", "tuned", "tuned.tab", "Tab file save error"},
                      RefusedSave{"LogFileSave", "run", "run.log", "Log file save error"},
                      RefusedSave{"LogFileExportCsv", "run", "run.csv", "Log file save error"},
                      RefusedSave{"LogFileExportMsl", "run", "run.msl", "Log file save error"}),
    [](const ::testing::TestParamInfo<RefusedSave>& info) { return std::string(info.param.action); });
