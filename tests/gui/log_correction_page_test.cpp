// The log correction page through the real window: a drive loaded as a .log, the proposal it gives,
// applied as one edit that Ctrl+Z takes back, points left out by a click, further logs added, the
// filters, the delay estimate and its settings kept between runs.

#include "file_action.h"
#include "gui_test_support.h"
#include "log.h"
#include "log_correction_page.h"
#include "log_correction_settings_store.h"
#include "log_file.h"
#include "main_window.h"
#include "message_box_recorder.h"
#include "o2_target_grid.h"
#include "scoped_override.h"
#include "steady_samples.h"
#include "table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <qcustomplot.h>

namespace {

constexpr int kCruiseTps = 60;     // 24 % with the uncalibrated span
constexpr int kLeanO2 = 155;       // 15.5 AFR against a target of 14.7

// 30 s of steady cruise at MAF 100, lean.
std::vector<LogSample> LeanCruise() {
    return std::vector<LogSample>(3000, SteadySample(100, kCruiseTps, kLeanO2));
}

// Cruise and closed throttle at speed by turns, 3 s each; the O2 follows each step delaySamples later,
// lean limit while the fuel is cut.
std::vector<LogSample> ThrottleSteps(int delaySamples) {
    std::vector<LogSample> samples;
    for (int k = 0; k < 6000; ++k) {
        const bool closed = (k / 300) % 2 == 1;
        const bool cutSeen = ((k - delaySamples) / 300) % 2 == 1 && k >= delaySamples;
        samples.push_back(SteadySample(100, closed ? 0 : kCruiseTps, cutSeen ? 224 : kTargetO2));
    }
    return samples;
}

class LogCorrectionPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetUpForSteadySamples(form);
    }

    QString WriteLog(const QString& name, const std::vector<LogSample>& samples) {
        const std::vector<std::uint8_t> bytes = encodeLogFile(samples, {0, 255});
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        return file.fileName();
    }
    void LoadDrive(const std::vector<LogSample>& samples) { form.LiveData()->LoadLog(WriteLog("drive.log", samples)); }

    // The page is shown as a user reaches it, and its analysis awaited.
    void OpenPage() {
        Find<QTabWidget>(&form, "MainPageControl")->setCurrentIndex(1);
        Find<QTabWidget>(&form, "TablePageControl")->setCurrentWidget(Page());
        Page()->WaitForAnalysis();
    }
    TLogCorrectionPage* Page() { return Find<TLogCorrectionPage>(&form, "TabSheetLogCorrection"); }
    QString Summary() { return Find<QLabel>(&form, "LabelLogCorrectionSummary")->text(); }
    int Tab1(int maf) { return form.WorkingTable()->Model().image(TableSet::First)[static_cast<std::size_t>(maf)]; }
    QPushButton* ApplyButton() { return Find<QPushButton>(&form, "ButtonLogCorrectionApply"); }
    void ClickChartAt(int maf) {
        auto* chart = Find<QCustomPlot>(&form, "ChartLogCorrection");
        const QPoint at(static_cast<int>(chart->xAxis->coordToPixel(maf)), chart->height() / 2);
        QTest::mouseClick(chart, Qt::LeftButton, {}, at);
    }

    MessageBoxRecorder boxes;
    TForm1 form;
    QTemporaryDir folder;
    QStringList answers;
    ScopedOverride<TFileAction::Chooser> chooser{TFileAction::DialogChooser(), [this](TFileAction&) {
                                                     return answers.isEmpty() ? QString() : answers.takeFirst();
                                                 }};
};

} // namespace

TEST_F(LogCorrectionPageTest, ProposesFromTheDriveAndAppliesItAsOneEditThatUndoTakesBack) {
    LoadDrive(LeanCruise());
    OpenPage();
    // 20 samples at the end have no O2 sample 200 ms later; the first 10 s are left out.
    EXPECT_TRUE(Summary().contains("Прочитано выборок: 2980.")) << Summary().toStdString();
    EXPECT_TRUE(Summary().contains("начало поездки 1000")) << Summary().toStdString();
    EXPECT_TRUE(Summary().contains("Использовано: 1980.")) << Summary().toStdString();
    EXPECT_FALSE(Find<QLabel>(&form, "LabelLogCorrectionTableDiffers")->isVisible());

    // 15.5 against 14.7 asks for 100 x (155 / 147 - 1) = 5.4 counts more; half of it is proposed.
    QTest::mouseClick(ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Tab1(100), 103);
    EXPECT_EQ(Tab1(99), 99);
    EXPECT_EQ(Tab1(101), 101);
    EXPECT_FALSE(ApplyButton()->isEnabled()); // the working table holds the proposal now

    QTest::keyClick(ApplyButton(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Tab1(100), 100);
    EXPECT_TRUE(ApplyButton()->isEnabled());
}

TEST_F(LogCorrectionPageTest, APointClickedOnTheChartIsLeftOutUntilClickedAgain) {
    LoadDrive(LeanCruise());
    OpenPage();
    ClickChartAt(100);
    EXPECT_FALSE(ApplyButton()->isEnabled());
    ClickChartAt(100);
    QTest::mouseClick(ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Tab1(100), 103);
}

TEST_F(LogCorrectionPageTest, SaysWhenTheWorkingTableIsNotTheOneTheDriveRanOn) {
    LoadDrive(LeanCruise());
    form.WorkingTable()->SetActiveTableValue(100, 90, 0, false);
    OpenPage();
    auto* differs = Find<QLabel>(&form, "LabelLogCorrectionTableDiffers");
    EXPECT_TRUE(differs->isVisible());
    EXPECT_TRUE(differs->text().contains("1 точек")) << differs->text().toStdString();
}

TEST_F(LogCorrectionPageTest, AddedLogsCountTogetherAndTheFiltersChangeWhatIsUsed) {
    LoadDrive(LeanCruise());
    OpenPage();
    answers = {WriteLog("second.log", LeanCruise())};
    Find<QMenuBar>(&form, "ActionMainMenuBarLogCorrection")->actions().at(0)->trigger();
    Page()->WaitForAnalysis();
    EXPECT_TRUE(Summary().contains("Прочитано выборок: 5960.")) << Summary().toStdString();
    EXPECT_TRUE(Summary().contains("Использовано: 3960.")) << Summary().toStdString();

    auto* runStart = Find<QCheckBox>(&form, "CheckBoxLogCorrectionRunStart");
    QTest::mouseClick(runStart, Qt::LeftButton, {}, QPoint(6, runStart->height() / 2)); // on its box
    Page()->WaitForAnalysis();
    EXPECT_TRUE(Summary().contains("Использовано: 5960.")) << Summary().toStdString();

    // A file that is not there is told and adds nothing.
    answers = {folder.filePath("missing.log")};
    Find<QMenuBar>(&form, "ActionMainMenuBarLogCorrection")->actions().at(0)->trigger();
    Page()->WaitForAnalysis();
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts().front().startsWith(folder.filePath("missing.log")));
    EXPECT_TRUE(Summary().contains("Прочитано выборок: 5960.")) << Summary().toStdString();
}

TEST_F(LogCorrectionPageTest, EstimatesTheSensorDelayFromTheDrivesThrottleSteps) {
    LoadDrive(ThrottleSteps(30));
    OpenPage();
    QTest::mouseClick(Find<QPushButton>(&form, "ButtonLogCorrectionEstimateDelay"), Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>(&form, "MaskEditLogCorrectionDelay")->text(), "300");
    const QString how = Find<QLabel>(&form, "LabelLogCorrectionDelayEstimate")->text();
    EXPECT_TRUE(how.contains("300 мс") && how.contains("19 шагам")) << how.toStdString();
}

TEST_F(LogCorrectionPageTest, ItsSettingsAreKeptBetweenRuns) {
    auto* strength = Find<QLineEdit>(&form, "MaskEditLogCorrectionStrength");
    strength->setText("80");
    Find<QCheckBox>(&form, "CheckBoxLogCorrectionCoolant")->setChecked(true);
    form.FormClose();
    TForm1 next;
    EXPECT_EQ(Find<QLineEdit>(&next, "MaskEditLogCorrectionStrength")->text(), "80");
    EXPECT_TRUE(Find<QCheckBox>(&next, "CheckBoxLogCorrectionCoolant")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(&next, "MaskEditLogCorrectionDelay")->text(), "200");
}

TEST_F(LogCorrectionPageTest, ASettingsFileThatCannotBeReadIsLeftAsItWas) {
    // A read that fails with an I/O error: the start of the process' own memory, which is not mapped.
#ifdef __linux__
    const QString file = LogCorrectionSettingsStore::File();
    ASSERT_TRUE(QFile::link("/proc/self/mem", file));
    TForm1 reading;
    EXPECT_EQ(Find<QLineEdit>(&reading, "MaskEditLogCorrectionStrength")->text(), "50");
    reading.FormClose();
    EXPECT_EQ(QFileInfo(file).symLinkTarget(), "/proc/self/mem");
    QFile::remove(file);
#else
    GTEST_SKIP() << "needs Linux's /proc/self/mem";
#endif
}

TEST_F(LogCorrectionPageTest, TheDriveIsReadAgainWhenThePageIsShownAgain) {
    LoadDrive(LeanCruise());
    OpenPage();
    answers = {WriteLog("second.log", LeanCruise())};
    Find<QMenuBar>(&form, "ActionMainMenuBarLogCorrection")->actions().at(0)->trigger();
    Page()->WaitForAnalysis();
    Find<QTabWidget>(&form, "MainPageControl")->setCurrentIndex(2);
    form.LiveData()->LoadLog(WriteLog("longer.log", std::vector<LogSample>(4000, SteadySample(100, kCruiseTps, kLeanO2))));
    OpenPage();
    // The new drive and the added log: 3980 + 2980 read.
    EXPECT_TRUE(Summary().contains("Прочитано выборок: 6960.")) << Summary().toStdString();
}
