// The settings file through the real window: what a close writes, what a start and the settings
// menu load, short and damaged files, the file left by an earlier version, and a whole round trip.

#include "file_action.h"
#include "gui_test_support.h"
#include "live_run.h"
#include "log.h"
#include "main_window.h"
#include "message_box_recorder.h"
#include "o2_target_grid.h"
#include "scoped_override.h"
#include "settings.h"
#include "table.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A missing or unreadable file gives an empty array, so a comparison with expected bytes fails as
// a plain mismatch instead of stopping the test.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT here returns only from this helper, though the failure is still recorded for the test.
// The QFile closes at the end of scope, so the bytes are on disk before the caller goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What a default window writes: the known 261 bytes.
QByteArray DefaultSettings() {
    // The explicit length is needed because the literal begins with a zero byte. The sizes add up
    // to the file's length: 13 + 240 + 8 = 261.
    QByteArray bytes("\x00\xFF\x01\x01\x01\x00\x0A\x00\x1E\x00\x00\x00\x00", 13);
    bytes.append(240, '\0');
    bytes.append(QByteArray("\x00\x02\x00\x04\x04\xB0\x00\x02", 8));
    return bytes;
}

// The recorder, folder, queued names and chooser override are declared before the window. Members
// are destroyed in reverse order, so the window goes first, while the override and recorder still
// exist.
class SettingsTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp skips the test body, so no test runs without its temporary folder.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        Start();
    }

    // A new window, as at a start of the program.
    void Start() {
        // The old window is destroyed before the new one is constructed, so two windows never
        // exist at the same time.
        form.reset();
        form = std::make_unique<TForm1>();
    }
    // Closing is what writes the user's settings file, as the first test reads it right after this
    // call.
    void Close() { form->close(); }
    void Restart() {
        Close();
        Start();
    }

    template <class T> T* Control(const char* name) { return Find<T>(form.get(), name); }
    QString Text(const char* name) { return Control<QLineEdit>(name)->text(); }
    // A cell that was never filled has no item and reads as an empty string. The default-load test
    // expects exactly that at column 0, row 10.
    QString Cell(int column, int row) {
        const QTableWidgetItem* item = Control<QTableWidget>("StringGridO2Table")->item(row, column);
        return item ? item->text() : QString();
    }
    // Position 0 is the load entry and position 1 the save entry, as the tests below use them.
    QAction* SetupMenuItem(int position) {
        return Control<QMenuBar>("ActionMainMenuBarOptionsSetup")->actions().at(position);
    }
    void RunDialog(QAction* item, const QString& fileName) {
        // The queue is replaced, not appended to, so a name left over from an earlier dialog is
        // never handed out.
        answers = {fileName};
        item->trigger();
    }

    MessageBoxRecorder boxes;
    QTemporaryDir folder;
    QStringList answers;
    // This replaces the file dialog. Each call takes the next queued name, and an empty queue
    // answers with an empty string.
    ScopedOverride<TFileAction::Chooser> chooser{TFileAction::DialogChooser(), [this](TFileAction&) {
                                                     return answers.isEmpty() ? QString()
                                                                              : answers.takeFirst();
                                                 }};
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(SettingsTest, AFirstStartSaysNothingAndADefaultWindowClosedAtOnceWritesTheKnownBytes) {
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "no settings file yet is no error";
    Close();
    EXPECT_EQ(ReadFile(TSettings::UserSettingsFile()), DefaultSettings());
}

// Text typed into the language and sensor boxes and confirmed adds no item: the boxes choose nothing,
// and the file says so. The window's key preview keeps Enter from the box, so the confirmation is the
// box's own signal, as an input method or a later change of the keys would send it.
TEST_F(SettingsTest, ConfirmedTypedTextAddsNoItemAndSavesNoChoice) {
    // Both boxes get the same treatment, and the item count is checked for each one.
    for (const char* name : {"ComboBoxLanguage", "ComboBoxO2"}) {
        QComboBox* box = Control<QComboBox>(name);
        const int items = box->count();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), "Deutsch");
        // The signal is emitted directly, because a key press would be taken by the window's key
        // preview before it reached the box.
        emit box->lineEdit()->returnPressed();
        QCoreApplication::processEvents();
        EXPECT_EQ(box->count(), items) << name;
    }
    Close();
    const QByteArray saved = ReadFile(TSettings::UserSettingsFile());
    ASSERT_GE(saved.size(), 2);
    // Byte 0 holds the language and byte 1 the sensor, as the tests below set them. A default
    // window writes 0x00 and 0xFF there, so 0xFF in both bytes shows that neither box has a
    // choice.
    EXPECT_EQ(quint8(saved[0]), 0xFF);
    EXPECT_EQ(quint8(saved[1]), 0xFF);
}

TEST_F(SettingsTest, LoadingTheDefaultBytesSelectsNoSensorAndTurnsEveryStoredCellIntoZero) {
    WriteFile(folder.filePath("default.cfg"), DefaultSettings());
    // The sensor is preselected so that the load visibly changes it to no selection.
    Control<QComboBox>("ComboBoxO2")->setCurrentIndex(2);
    RunDialog(SetupMenuItem(0), folder.filePath("default.cfg"));
    EXPECT_EQ(Control<QComboBox>("ComboBoxO2")->currentIndex(), -1);
    EXPECT_EQ(Text("MaskEditO2REF"), "30");
    // Rows and columns 0 to 10 make an 11 by 11 grid, and only column 0 of row 10 stays empty.
    for (int row = 0; row <= 10; ++row)
        for (int column = 0; column <= 10; ++column)
            EXPECT_EQ(Cell(column, row), column == 0 && row == 10 ? "" : "0") << column << "," << row;
    EXPECT_EQ(form->O2Grid()->Model().cell(4, 4), "0") << "the model holds what the grid shows";
    EXPECT_EQ(Control<QLabel>("LabelTpsMin")->text(), "Min=0");
    EXPECT_EQ(form->LiveRun()->SoundDir(), "Sound/") << "the stored language was applied";
}

TEST_F(SettingsTest, TextFieldsAreStoredByTheirRuleAndComeBackAsNumbers) {
    // 123456 does not fit in 16 bits. It is stored as 123456 − 65536 = 57920 = 0xE240, with the
    // high byte at 257 and the low byte at 258. "123" comes back as 12 from byte 254.
    Control<QLineEdit>("MaskEditForcedIdleRpm")->setText("123456");
    Control<QLineEdit>("MaskEditFast")->setText("123");
    Restart();
    const QByteArray bytes = ReadFile(TSettings::UserSettingsFile());
    ASSERT_EQ(bytes.size(), 261);
    EXPECT_EQ(quint8(bytes[257]), 0xE2);
    EXPECT_EQ(quint8(bytes[258]), 0x40);
    EXPECT_EQ(quint8(bytes[254]), 12);
    EXPECT_EQ(Text("MaskEditForcedIdleRpm"), "57920");
    EXPECT_EQ(Text("MaskEditFast"), "12");
}

TEST_F(SettingsTest, SavingFromTheMenuAlwaysAppendsTheExtension) {
    // "mysetup" becomes mysetup.cfg. "mysetup.cfg" becomes mysetup.cfg.cfg, because the extension
    // is appended even when it is already there.
    for (const char* name : {"mysetup", "mysetup.cfg"})
        RunDialog(SetupMenuItem(1), folder.filePath(name));
    EXPECT_EQ(ReadFile(folder.filePath("mysetup.cfg")), DefaultSettings());
    EXPECT_EQ(ReadFile(folder.filePath("mysetup.cfg.cfg")), DefaultSettings());
}

TEST_F(SettingsTest, AFallingVafSignalInvertsBothTablesAndTheLiveDataAtOnce) {
    QByteArray bytes = DefaultSettings();
    // Byte 3 holds 1 in the default bytes. Setting it to 0 selects the falling VAF signal.
    bytes[3] = 0;
    WriteFile(folder.filePath("inverted.cfg"), bytes);
    RunDialog(SetupMenuItem(0), folder.filePath("inverted.cfg"));
    EXPECT_TRUE(Control<QRadioButton>("RadioButtonVFall")->isChecked());
    EXPECT_TRUE(form->WorkingTable()->Model().invert());
    EXPECT_TRUE(form->ComparisonTable()->Model().invert());
    EXPECT_TRUE(form->LiveData()->Live().Options.OutputInverted);
}

TEST_F(SettingsTest, AStoredEnglishStartsTheProgramInEnglish) {
    QByteArray bytes = DefaultSettings();
    bytes[0] = 1;
    // The stored English is written into the user's file, so the new window picks it up at start.
    WriteFile(TSettings::UserSettingsFile(), bytes);
    Start();
    EXPECT_EQ(Control<QLabel>("LabelFirmware")->text(), "Firmware V ");
    EXPECT_EQ(Control<QComboBox>("ComboBoxLanguage")->currentIndex(), 1);
}

TEST_F(SettingsTest, AShortFileChangesOnlyTheFieldsItHolds) {
    Control<QLineEdit>("MaskEditO2REF")->setText("77");
    // A zero-length file reads no field at all. The typed 77 survives, and the language is not
    // switched.
    WriteFile(folder.filePath("empty.cfg"), {});
    RunDialog(SetupMenuItem(0), folder.filePath("empty.cfg"));
    EXPECT_EQ(Text("MaskEditO2REF"), "77") << "no sensor type read: its default is not applied";
    EXPECT_TRUE(form->LiveRun()->SoundDir().isEmpty()) << "no language read: no switch";
    EXPECT_EQ(Control<QLabel>("LabelTpsMin")->text(), "Min=");

    // Through the sensor type and the VAF direction; the rest stays.
    QByteArray bytes = DefaultSettings().left(4);
    bytes[1] = 1;
    bytes[3] = 0;
    Control<QLineEdit>("MaskEditFast")->setText("7");
    WriteFile(folder.filePath("short.cfg"), bytes);
    RunDialog(SetupMenuItem(0), folder.filePath("short.cfg"));
    EXPECT_EQ(Control<QComboBox>("ComboBoxO2")->currentIndex(), 1);
    EXPECT_EQ(Text("MaskEditO2REF"), "147") << "the sensor's default";
    EXPECT_TRUE(Control<QRadioButton>("RadioButtonVFall")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("RadioButtonTPSN")->isChecked()) << "byte 4 not read";
    EXPECT_EQ(Text("MaskEditFast"), "7");
    EXPECT_EQ(Text("MaskEditDelta"), "10");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNamedAndChangesNothing) {
    // A missing file is reported as its path followed by the load error text.
    RunDialog(SetupMenuItem(0), folder.filePath("missing.cfg"));
    EXPECT_EQ(boxes.Texts(), QStringList({folder.filePath("missing.cfg") + " Config file load error"}));

    // At start: a settings file that is a folder.
    boxes.Clear();
    // A folder is made at the settings file's path, so opening it at start fails. The close then
    // fails to save there too. The rmdir at the end is needed, since a folder left there would
    // break later starts.
    QFile::remove(TSettings::UserSettingsFile());
    QDir().mkpath(TSettings::UserSettingsFile());
    Start();
    EXPECT_EQ(boxes.Texts(), QStringList({TSettings::UserSettingsFile() + " Config file load error"}));
    boxes.Clear();
    Close();
    EXPECT_EQ(boxes.Texts(), QStringList({"Config file save error"}));
    QDir().rmdir(TSettings::UserSettingsFile());
}

namespace {

// A settings file of the user's that is there at start but cannot be read then.
struct UnreadableFile {
    // Each entry can report why it cannot be set up here, and the test is then skipped instead of
    // failing.
    const char* name;
    // Puts it in place of the user's file; gives why it cannot be made here, or nothing.
    std::function<QString(const QString& path)> make;
    // It is still as it was made.
    std::function<bool(const QString& path)> kept;
};
void PrintTo(const UnreadableFile& file, std::ostream* out) {
    *out << file.name;
}

class UnreadableSettingsAtStart : public SettingsTest, public ::testing::WithParamInterface<UnreadableFile> {
protected:
    // Owner read and write are restored first, so the removal works even after the file's
    // permissions were cleared.
    void TearDown() override {
        QFile::setPermissions(TSettings::UserSettingsFile(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(TSettings::UserSettingsFile());
    }
};

QByteArray EnglishSettings() {
    QByteArray bytes = DefaultSettings();
    bytes[0] = 1;
    return bytes;
}

const UnreadableFile UnreadableFiles[] = {
    {"NoPermissionToRead",
     [](const QString& path) {
         WriteFile(path, EnglishSettings());
         // An empty permission set stops other users from reading, but a process running as root
         // can still open the file, so that case is skipped.
         QFile::setPermissions(path, {});
         return QFile(path).open(QIODevice::ReadOnly) ? QString("permissions do not stop this process (root)")
                                                      : QString();
     },
     [](const QString& path) {
         // The permissions are checked before read access is given back, because ReadFile needs it
         // to compare the bytes.
         const bool noPermissions = QFileInfo(path).permissions() == QFile::Permissions();
         QFile::setPermissions(path, QFile::ReadOwner);
         return noPermissions && ReadFile(path) == EnglishSettings();
     }},
    // A read that fails with an I/O error: the start of the process' own memory, which is not mapped.
    {"ReadFailsWithAnIoError",
     [](const QString& path) {
#ifdef __linux__
         // The link points at this process's own memory. Reading it from offset 0 fails with an
         // I/O error, not with a permission error.
         return QFile::link("/proc/self/mem", path) ? QString() : QString("cannot make the link");
#else
         Q_UNUSED(path);
         return QString("needs Linux's /proc/self/mem");
#endif
     },
     [](const QString& path) { return QFileInfo(path).symLinkTarget() == "/proc/self/mem"; }},
};

} // namespace

// Closing after such a start would otherwise put the window's defaults in the place of the user's
// settings.
TEST_P(UnreadableSettingsAtStart, IsToldAtStartAndKeptAtClose) {
    const QString user = TSettings::UserSettingsFile();
    // Closing first lets the fixture's window write its own file before that file is removed and
    // replaced. The window built later then meets the unreadable file.
    Close();
    QFile::remove(user);
    if (const QString why = GetParam().make(user); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    boxes.Clear();
    Start();
    EXPECT_EQ(boxes.Texts(), QStringList({user + " Config file load error"}));
    EXPECT_EQ(Control<QComboBox>("ComboBoxLanguage")->currentIndex(), 0)
        << "the default, not the file's English";

    // The window's settings can still be kept under another name.
    boxes.Clear();
    // Saving under another name still writes the window's defaults, even after the failed load.
    RunDialog(SetupMenuItem(1), folder.filePath("mine"));
    EXPECT_EQ(ReadFile(folder.filePath("mine.cfg")), DefaultSettings());
    Close();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
    // This runs after the close, which must not have replaced the unreadable file with the
    // defaults.
    EXPECT_TRUE(GetParam().kept(user)) << "the user's file is as it was";
}

INSTANTIATE_TEST_SUITE_P(Settings, UnreadableSettingsAtStart, ::testing::ValuesIn(UnreadableFiles),
                         [](const ::testing::TestParamInfo<UnreadableFile>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SettingsTest, TheFileOfAnEarlierVersionInTheWorkingFolderIsLoadedOnceThenTheUsersOwn) {
    const QString previous = QDir::currentPath();
    // The relative "config.cfg" below resolves in the temporary folder. The previous working
    // folder is restored at the end, since the EXPECTs do not stop the test early.
    QDir::setCurrent(folder.path());
    QByteArray bytes = DefaultSettings();
    bytes[0] = 1;
    WriteFile("config.cfg", bytes);
    Start();
    EXPECT_EQ(Control<QComboBox>("ComboBoxLanguage")->currentIndex(), 1);
    Control<QComboBox>("ComboBoxLanguage")->setCurrentIndex(0);
    // The restart closes the window, which writes the user's own file with the language set back
    // to 0. The next start then prefers that file over config.cfg.
    Restart();
    EXPECT_EQ(Control<QComboBox>("ComboBoxLanguage")->currentIndex(), 0)
        << "the user's file, written at close";
    EXPECT_EQ(ReadFile("config.cfg"), bytes) << "the earlier version's file stays as it was";
    QDir::setCurrent(previous);
}

TEST_F(SettingsTest, EverythingTheUserSetComesBackAfterARestart) {
    Control<QComboBox>("ComboBoxLanguage")->setCurrentIndex(1);
    Control<QComboBox>("ComboBoxO2")->setCurrentIndex(3);
    Control<QLineEdit>("MaskEditO2REF")->setText("135");
    Control<QRadioButton>("RadioButtonVFall")->click();
    form->O2Grid()->SetCell(0, 0, "100");
    form->O2Grid()->SetCell(3, 4, "140");
    // 6500 is too large for one byte, so the round trip also checks that wider cell values
    // survive.
    form->O2Grid()->SetCell(10, 10, "6500");
    form->O2Grid()->SetCalibration(18, 245);
    Control<QLineEdit>("MaskEditFast")->setText("3");
    Control<QLineEdit>("MaskEditFine")->setText("6");
    Control<QLineEdit>("MaskEditForcedIdleRpm")->setText("1500");
    Control<QLineEdit>("MaskEditForcedIdleTps")->setText("4");
    // Each click raises the delta by one, from the default 10 to 15 after five clicks, which is
    // checked after the restart.
    for (int click = 0; click < 5; ++click)
        QTest::mouseClick(Control<QWidget>("UpDown1")->findChild<QWidget*>("Up"), Qt::LeftButton);

    Restart();
    EXPECT_EQ(Control<QComboBox>("ComboBoxLanguage")->currentIndex(), 1);
    // "O2 Sensor" is the English label text, showing that the language was applied to the window
    // and not only to the box.
    EXPECT_EQ(Control<QLabel>("LabelOS")->text(), "O2 Sensor");
    EXPECT_EQ(Control<QComboBox>("ComboBoxO2")->currentIndex(), 3);
    EXPECT_EQ(Text("MaskEditO2REF"), "135");
    EXPECT_TRUE(Control<QRadioButton>("RadioButtonVFall")->isChecked());
    EXPECT_TRUE(form->WorkingTable()->Model().invert());
    EXPECT_EQ(Cell(0, 0), "100");
    EXPECT_EQ(Cell(3, 4), "140");
    EXPECT_EQ(Cell(10, 10), "6500");
    EXPECT_EQ(form->O2Grid()->Model().cell(3, 4), "140");
    EXPECT_EQ(form->O2Grid()->TpsMin(), 18);
    EXPECT_EQ(form->O2Grid()->TpsMax(), 245);
    EXPECT_EQ(Control<QLabel>("LabelTpsMin")->text(), "Min=18");
    EXPECT_EQ(Control<QLabel>("LabelTpsMax")->text(), "Max=245");
    EXPECT_EQ(Text("MaskEditFast"), "3");
    EXPECT_EQ(Text("MaskEditFine"), "6");
    EXPECT_EQ(Text("MaskEditForcedIdleRpm"), "1500");
    EXPECT_EQ(Text("MaskEditForcedIdleTps"), "4");
    EXPECT_EQ(Text("MaskEditDelta"), "15");
}
