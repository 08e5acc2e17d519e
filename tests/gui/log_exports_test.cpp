// The log page's exports through the window's menu and dialogs, on real files: the run as MSL for log
// viewers, read as the O2 sensor selected now, and the chart as a PNG picture of the chart's own size
// or a size chosen in the size dialog.

#include "file_action.h"
#include "gui_test_support.h"
#include "log.h"
#include "log_file.h"
#include "log_files.h"
#include "main_window.h"
#include "message_box_recorder.h"
#include "modal_dialog_answer.h"
#include "o2_target_grid.h"
#include "read_only_folder.h"
#include "scoped_override.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <qcustomplot.h>

#include <optional>
#include <utility>

namespace {

// Both numbers are indexes into the log page's menu bar, read through LogMenuItem, so they must
// move with the menu's order or each test triggers a different command.
constexpr int kExportMsl = 4;
constexpr int kExportPng = 5;

// Gives an empty array when the file cannot be opened, so an export that never wrote its file
// fails the line-count checks rather than stopping the run.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The second line of an MSL file, "Capture Date: ..." in quotes, as a time.
QDateTime CaptureDate(const QByteArray& line) {
    // CaptureDate yields a null time unless the line starts with the quoted prefix and ends in a
    // quote; mid() skips the prefix and chopped(1) drops the closing quote before the text is
    // parsed to whole seconds.
    const QByteArray prefix = "\"Capture Date: ";
    if (!line.startsWith(prefix) || !line.endsWith('"'))
        return {};
    return QDateTime::fromString(QString::fromUtf8(line.mid(prefix.size()).chopped(1)),
                                 "yyyy-MM-dd HH:mm:ss");
}

// Milliseconds are dropped because the capture date holds whole seconds: a "before" of
// 12:00:05.700 would come after a date written as 12:00:05 in that same second.
QDateTime ThisSecond() {
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

class LogExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window is shown and exposed before the chart is found, so the chart has its
        // on-screen size, which the PNG test expects the size dialog to offer.
        ASSERT_TRUE(folder.isValid());
        form.resize(900, 620);
        form.show();
        Find<QTabWidget>(&form, "MainPageControl")->setCurrentWidget(Find<QWidget>(&form, "LogTabSheet"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        chart = Find<QCustomPlot>(&form, "ChartLog");
    }

    QAction* LogMenuItem(int position) {
        return Find<QMenuBar>(&form, "ActionMainMenuBarLogGraph")->actions().at(position);
    }
    // The chooser hands out answer once and empties it, so only the first file dialog a trigger
    // opens gets this name.
    void RunDialog(QAction* item, const QString& fileName) {
        answer = fileName;
        item->trigger();
    }
    QString PathOf(const QString& name) const { return folder.filePath(name); }
    // Hidden entries are listed too, so a leftover temporary file would still break the "no file"
    // checks.
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    // A run of n samples, loaded from its .log file through the menu, so the chart draws it.
    void LoadRun(int n) {
        // MAF runs 40..189, the converter 60..179 and RPM rises from 500, so the chart has moving
        // lines for the PNG test to find.
        std::vector<LogSample> samples(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            samples[std::size_t(k)][LogSeries::MAF] = 40 + k % 150;
            samples[std::size_t(k)][LogSeries::Converter] = 60 + k % 120;
            samples[std::size_t(k)][LogSeries::RPM] = 500 + k;
        }
        const std::vector<std::uint8_t> bytes = encodeLogFile(samples, {20, 220});
        QFile file(PathOf("drive.log"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        file.close();
        // Loaded through menu item 0; the .log is removed afterwards so Files() lists only what
        // the exports write.
        RunDialog(LogMenuItem(0), PathOf("drive.log"));
        ASSERT_EQ(form.LiveData()->Store().size(), std::size_t(n));
        QFile::remove(PathOf("drive.log"));
    }

    // The size dialog, when it opens, is answered: a size typed into its boxes (none: the boxes as they
    // start), then OK, or Cancel. What it showed is kept.
    void AnswerPictureSize(std::optional<QSize> size, const char* button = "ButtonPictureOk") {
        // Each call replaces the earlier answer object. The callback records the boxes' starting
        // values and all captions before typing, so shownSize is the size the dialog first offers.
        sizeDialog =
            std::make_unique<ModalDialogAnswer>("PictureSizeDialog", [this, size, button](QWidget& dialog) {
                auto* width = Find<QSpinBox>(&dialog, "SpinEditPictureWidth");
                auto* height = Find<QSpinBox>(&dialog, "SpinEditPictureHeight");
                shownSize = QSize(width->value(), height->value());
                shownCaptions =
                    QStringList{dialog.windowTitle(), Find<QLabel>(&dialog, "LabelPictureWidth")->text(),
                                Find<QLabel>(&dialog, "LabelPictureHeight")->text(),
                                Find<QPushButton>(&dialog, "ButtonPictureOk")->text(),
                                Find<QPushButton>(&dialog, "ButtonPictureCancel")->text()};
                if (size) {
                    Type(width, size->width());
                    Type(height, size->height());
                }
                QTest::mouseClick(Find<QPushButton>(&dialog, button), Qt::LeftButton);
            });
    }
    static void Type(QSpinBox* box, int value) {
        box->setFocus();
        // selectAll first so the typed digits replace the box's value instead of joining it.
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
    }

    MessageBoxRecorder boxes;
    TForm1 form;
    QCustomPlot* chart = nullptr;
    QTemporaryDir folder;
    QString answer;
    ScopedOverride<TFileAction::Chooser> chooser{
        TFileAction::DialogChooser(), [this](TFileAction&) { return std::exchange(answer, QString()); }};
    std::unique_ptr<ModalDialogAnswer> sizeDialog;
    QSize shownSize;
    QStringList shownCaptions;
};

} // namespace

TEST_F(LogExportsTest, TheRunExportsAsMslReadAsTheSensorSelectedNow) {
    LogStore& store = form.LiveData()->Store();
    // Samples are appended straight to the store, with no live run started, so the export dates
    // itself at export time.
    store.append(LogSample{{58, 0, 128, 58, 20, 1765, 147, 0, 0, 0, 147, 0}});
    store.append(LogSample{{90, 128, 129, 100, 120, 1000, 147, -5, 0, 0, 150, 0}});
    store.append(LogSample{{91, 128, 0, 101, 240, 0, 140, 0, 0, 0, 150, 0}});
    form.O2Grid()->SetCalibration(20, 220);
    auto* sensor = Find<QComboBox>(&form, "ComboBoxO2");
    for (int k = 0; k < 4; ++k)
        QTest::keyClick(sensor, Qt::Key_Down);
    ASSERT_EQ(sensor->currentIndex(), 3) << "AEM 30-41,42XX";

    // before is rounded down to the second and after is not, so a date written to the second falls
    // between them.
    const QDateTime before = ThisSecond();
    RunDialog(LogMenuItem(kExportMsl), PathOf("run"));
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
    const QList<QByteArray> lines = ReadFile(PathOf("run.msl")).split('\n');
    // Nine pieces: four heading lines, the MARK line, three samples, and the empty piece after the
    // final newline.
    ASSERT_EQ(lines.size(), 4 + 1 + 3 + 1) << "headings, a mark, three samples, the last line's end";
    EXPECT_EQ(lines[0], "\"ZarniConfigurator V3.6A\"");
    const QDateTime captured = CaptureDate(lines[1]);
    EXPECT_TRUE(captured >= before && captured <= after)
        << "a store that holds no live run is dated by its export: " << lines[1].toStdString();
    EXPECT_EQ(lines[2], "Time\tMAF\tTPS\tConverter\tTab\tEnrichment\tRPM\tAFR\tCorrection\tAFR Smoothed");
    EXPECT_EQ(lines[3], "s\tcounts\t%\tcounts\tcounts\t%\trpm\tAFR\tcounts\tAFR");
    EXPECT_EQ(lines[4], "0.000\t58\t0\t58\t0\t0\t850\t14.7\t0\t14.7");
    // The mark line stands before the sample whose time, 0.010, it carries.
    EXPECT_EQ(lines[5], "MARK 001 - 0:00:00.010");
    // Raw throttle 20, 120 and 240 over 20..220 give 0, 50 and 100 %, the last held at 100 rather
    // than 110.
    EXPECT_EQ(lines[6], "0.010\t100\t50\t90\t0\t0.78125\t1500\t14.7\t-5\t15")
        << "throttle through the grid's calibration 20..220, a table of 0";
    EXPECT_EQ(lines[7], "0.020\t101\t100\t91\t0\t-100\t0\t14\t0\t15");

    for (int k = 0; k < 3; ++k)
        QTest::keyClick(sensor, Qt::Key_Up);
    ASSERT_EQ(sensor->currentIndex(), 0) << "0-1V Signal";
    // A name that already ends in .msl is kept as it is, while "run" above had .msl added.
    RunDialog(LogMenuItem(kExportMsl), PathOf("narrow.msl"));
    const QList<QByteArray> narrow = ReadFile(PathOf("narrow.msl")).split('\n');
    ASSERT_EQ(narrow.size(), lines.size());
    EXPECT_EQ(narrow[2], "Time\tMAF\tTPS\tConverter\tTab\tEnrichment\tRPM\tO2\tCorrection\tO2 Smoothed");
    EXPECT_EQ(narrow[3], "s\tcounts\t%\tcounts\tcounts\t%\trpm\tV\tcounts\tV");
    // Only the mixture columns change with the sensor: the 14.7 reading now comes out as 2.87 V.
    EXPECT_EQ(narrow[6], "0.010\t100\t50\t90\t0\t0.78125\t1500\t2.87\t-5\t2.93");
}

TEST_F(LogExportsTest, AnMslExportThatFailsSaysSoAndAnEmptyStoreWritesNothing) {
    // With an empty store the export writes no file and shows no message.
    RunDialog(LogMenuItem(kExportMsl), PathOf("empty"));
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(boxes.Texts().isEmpty());

    form.LiveData()->Store().append(LogSample{});
    // One sample is enough to attempt the write; a folder that does not exist turns it into the
    // save error box.
    RunDialog(LogMenuItem(kExportMsl), PathOf("no-folder/run"));
    EXPECT_EQ(boxes.Texts(), QStringList({"Log file save error"}));
}

TEST(LogFilesCaptureDate, TheStartOfTheLiveRunTheStoreHoldsElseTheTimeOfTheExport) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LogStore store;
    // LogFiles is built over its own store with a fixed throttle range of 0..255 and a second
    // callback that gives 0 for any pair.
    LogFiles files(
        store,
        [] {
            return LogTpsRange{0, 255};
        },
        [](int, int) { return 0; });
    // Each call exports over the same file and parses its second line; value(1) gives an empty
    // line if the file is short, and so a null date.
    const auto captured = [&] {
        const QString path = folder.filePath("run.msl");
        files.ExportMsl(path, 1);
        return CaptureDate(ReadFile(path).split('\n').value(1));
    };
    store.append(LogSample{});
    files.RunStarted(QDateTime(QDate(2026, 12, 11), QTime(14, 5, 33)));
    EXPECT_EQ(captured(), QDateTime(QDate(2026, 12, 11), QTime(14, 5, 33)));

    // Saving to .log keeps the run's start time for later exports.
    files.Save(folder.filePath("run.log"));
    EXPECT_EQ(captured(), QDateTime(QDate(2026, 12, 11), QTime(14, 5, 33))) << "a save keeps the run";
    QDateTime before = ThisSecond();
    // Loading a .log replaces it: the date falls back to the export time.
    ASSERT_TRUE(files.Load(folder.filePath("run.log")));
    QDateTime date = captured();
    EXPECT_TRUE(date >= before && date <= QDateTime::currentDateTime()) << "a .log file keeps no time";

    // Forget drops the start time, so even fresh samples appended afterwards are dated by their
    // export.
    files.RunStarted(QDateTime(QDate(2026, 12, 11), QTime(14, 5, 33)));
    files.Forget();
    store.append(LogSample{});
    before = ThisSecond();
    date = captured();
    EXPECT_TRUE(date >= before && date <= QDateTime::currentDateTime()) << "an emptied store";
}

TEST_F(LogExportsTest, TheChartSavesAsPngOfItsOwnSizeOrOfAChosenOne) {
    LoadRun(500);
    // Taken before both exports and compared after each, to show that drawing at another size
    // leaves the screen layout untouched.
    const QRect plotArea = chart->axisRect()->rect();
    // No size typed: the dialog's starting size, the chart's own, is accepted.
    AnswerPictureSize(std::nullopt);
    RunDialog(LogMenuItem(kExportPng), PathOf("chart"));
    ASSERT_TRUE(sizeDialog->Answered());
    EXPECT_EQ(shownSize, chart->size());
    EXPECT_EQ(shownCaptions,
              QStringList({"Размер картинки", "Ширина, пикс.:", "Высота, пикс.:", "ОК", "Отмена"}));
    const QImage own(PathOf("chart.png"), "PNG");
    EXPECT_EQ(own.size(), chart->size());
    // The chart over time has a black background.
    EXPECT_EQ(own.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(chart->axisRect()->rect(), plotArea) << "the chart on the screen is laid out as before";

    AnswerPictureSize(QSize(1600, 300));
    RunDialog(LogMenuItem(kExportPng), PathOf("wide.png"));
    const QImage wide(PathOf("wide.png"), "PNG");
    EXPECT_EQ(wide.size(), QSize(1600, 300));
    // The run's lines are in the picture, not only its background.
    int lit = 0;
    // Probing every fourth pixel of 1600 x 300 checks 400 x 75 = 30000 points; over 500 that are
    // not black means lines were drawn.
    for (int x = 0; x < wide.width(); x += 4)
        for (int y = 0; y < wide.height(); y += 4)
            lit += wide.pixelColor(x, y) != QColor(Qt::black);
    EXPECT_GT(lit, 500);
    EXPECT_EQ(chart->axisRect()->rect(), plotArea);
    // The name "chart" gained .png, "wide.png" kept its own, and nothing else was left behind.
    EXPECT_EQ(Files(), QStringList({"chart.png", "wide.png"}));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
}

TEST_F(LogExportsTest, TheSizeDialogSpeaksTheWindowsLanguageAndItsCancelWritesNothing) {
    Find<QComboBox>(&form, "ComboBoxLanguage")->setCurrentIndex(1);
    // A size is typed and then cancelled, so the check is that Cancel discards it.
    AnswerPictureSize(QSize(640, 480), "ButtonPictureCancel");
    RunDialog(LogMenuItem(kExportPng), PathOf("chart"));
    ASSERT_TRUE(sizeDialog->Answered());
    EXPECT_EQ(shownCaptions, QStringList({"Picture size", "Width, px:", "Height, px:", "OK", "Cancel"}));
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(LogExportsTest, AFolderThatRefusesThePictureIsNamedAndGainsNoFile) {
    LoadRun(200);
    // Where the folder cannot be made read-only the test is skipped with the reason given.
    const ReadOnlyFolder readOnly(folder.path().toStdString());
    if (!readOnly.failure().empty())
        GTEST_SKIP() << readOnly.failure();
    AnswerPictureSize(QSize(400, 300));
    RunDialog(LogMenuItem(kExportPng), PathOf("chart"));
    const QString path = QDir::toNativeSeparators(folder.path());
    // The message pairs each English line with its Russian one, separated by blank lines, and
    // names the folder in native separators.
    EXPECT_EQ(boxes.Texts(), QStringList{"Chart picture save error\n\nОшибка сохранения картинки графика"
                                         "\n\nThe folder refused the new file: " +
                                         path + "\n\nПапка не позволила создать новый файл: " + path});
    EXPECT_TRUE(Files().isEmpty()) << Files().join(" ").toStdString();
}
