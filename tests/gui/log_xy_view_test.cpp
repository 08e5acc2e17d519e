// The log page's X–Y view of the mixture error through the real window: a drive opened as a .log with
// the page's open command, the view switched on with its button, its points (where they lie and the
// colour of their throttle band), the log correction page's filters and the O2 sensor selected on the
// settings page changing what it shows, its captions in both languages and its PNG export.

#include "file_action.h"
#include "gui_test_support.h"
#include "log.h"
#include "log_correction_page.h"
#include "log_file.h"
#include "log_page.h"
#include "log_xy_view.h"
#include "main_window.h"
#include "message_box_recorder.h"
#include "mixture_xy_chart.h"
#include "modal_dialog_answer.h"
#include "o2_target_grid.h"
#include "scoped_override.h"
#include "steady_samples.h"
#include "table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <qcustomplot.h>

#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kSegment = 3000; // 30 s
constexpr int kExportPng = 5;

// Three steady stretches with the throttle raw over the uncalibrated span 0..255: MAF 100 at 24 %,
// 0.8 AFR lean; MAF 150 at 75 %, 0.7 AFR rich; MAF 200 at 98 % (full throttle), 1.9 AFR rich.
std::vector<LogSample> ThreeStretches() {
    std::vector<LogSample> samples;
    for (const auto& [maf, tps, o2] :
         {std::tuple{100, 60, 155}, std::tuple{150, 190, 140}, std::tuple{200, 250, 128}})
        samples.insert(samples.end(), kSegment, SteadySample(maf, tps, o2));
    return samples;
}

using Points = std::map<int, std::set<std::pair<double, double>>>; // band: (MAF, error)

class LogXYViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetUpForSteadySamples(form);
        MainPages()->setCurrentWidget(LogPage());
    }

    QTabWidget* MainPages() { return Find<QTabWidget>(&form, "MainPageControl"); }
    QWidget* LogPage() { return Find<TLogPage>(&form, "LogTabSheet"); }
    TLogXYView* View() { return Find<TLogXYView>(&form, "LogXYView"); }
    QCustomPlot* Plot() { return Find<QCustomPlot>(&form, "ChartLogXY"); }
    QString Summary() { return Find<QLabel>(&form, "LabelLogXY")->text(); }
    QAction* LogMenuItem(int position) {
        return Find<QMenuBar>(&form, "ActionMainMenuBarLogGraph")->actions().at(position);
    }

    // The drive written as a .log and opened with the log page's open command.
    void OpenDrive(const std::vector<LogSample>& samples) {
        const std::vector<std::uint8_t> bytes = encodeLogFile(samples, {0, 255});
        QFile file(folder.filePath("drive.log"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        file.close();
        answers = {file.fileName()};
        LogMenuItem(0)->trigger();
        ASSERT_EQ(form.LiveData()->Store().size(), samples.size());
    }
    void ClickXYButton() {
        QTest::mouseClick(Find<QPushButton>(&form, "ButtonLogXY"), Qt::LeftButton);
        View()->WaitForBuild();
    }
    // Another page and back, as a user changes something there and returns.
    void VisitPage(QWidget* page, const std::function<void()>& there) {
        if (page == Find<TLogCorrectionPage>(&form, "TabSheetLogCorrection")) {
            MainPages()->setCurrentIndex(1);
            Find<QTabWidget>(&form, "TablePageControl")->setCurrentWidget(page);
        } else {
            MainPages()->setCurrentIndex(4);
        }
        there();
        MainPages()->setCurrentWidget(LogPage());
        View()->WaitForBuild();
    }
    Points Drawn() {
        Points drawn;
        for (int band = 0; band < MixtureXY::kBands; ++band) {
            const QCPGraph* graph = Plot()->graph(band);
            for (auto point = graph->data()->constBegin(); point != graph->data()->constEnd(); ++point)
                drawn[band].insert({point->key, point->value});
        }
        return drawn;
    }

    MessageBoxRecorder boxes;
    TForm1 form;
    QTemporaryDir folder;
    QStringList answers;
    ScopedOverride<TFileAction::Chooser> chooser{TFileAction::DialogChooser(), [this](TFileAction&) {
                                                     return answers.isEmpty() ? QString()
                                                                              : answers.takeFirst();
                                                 }};
};

} // namespace

TEST_F(LogXYViewTest, ShowsTheDrivesUsedSamplesAtTheirMafAndErrorInTheirThrottleBandsColour) {
    OpenDrive(ThreeStretches());
    EXPECT_TRUE(Find<QCustomPlot>(&form, "ChartLog")->isVisible());
    EXPECT_FALSE(Plot()->isVisible());
    ClickXYButton();
    EXPECT_TRUE(Plot()->isVisible());
    EXPECT_FALSE(Find<QCustomPlot>(&form, "ChartLog")->isVisible());

    // Full throttle is left out; 24 % is band 2, 75 % band 7.
    const Points expected = {{2, {{100, 0.8}}}, {7, {{150, -0.7}}}};
    EXPECT_EQ(Drawn(), expected);
    // The first 10 s and the half second about each throttle step are left out, as in the correction.
    EXPECT_EQ(Summary(), "Точек: 2. Выборок на графике: 4925 из 8980 прочитанных.");

    for (int band = 0; band < MixtureXY::kBands; ++band) {
        const QCPScatterStyle style = Plot()->graph(band)->scatterStyle();
        EXPECT_EQ(style.brush().color(), TMixtureXYChart::BandColour(band)) << band;
        EXPECT_EQ(style.pen().color(), TMixtureXYChart::BandColour(band)) << band;
        for (int other = 0; other < band; ++other)
            EXPECT_NE(TMixtureXYChart::BandColour(band), TMixtureXYChart::BandColour(other))
                << band << " " << other;
    }
    const QColor light = TMixtureXYChart::BandColour(2);
    const QColor heavy = TMixtureXYChart::BandColour(7);
    EXPECT_GT(light.blue(), light.red()) << "a light throttle is cold";
    EXPECT_GT(heavy.red(), heavy.blue()) << "a heavy throttle is hot";

    EXPECT_EQ(Plot()->xAxis->label(), "MAF");
    EXPECT_EQ(Plot()->yAxis->label(), "Ошибка смеси, AFR");
    EXPECT_DOUBLE_EQ(Plot()->yAxis->range().upper, 3.05);
    EXPECT_EQ(Plot()->graph(7)->name(), "Дроссель 70–79 %");
    EXPECT_EQ(Plot()->graph(9)->name(), "Дроссель 90–100 %");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
}

TEST_F(LogXYViewTest, FollowsTheLogCorrectionPagesFiltersAndTheChosenSensor) {
    OpenDrive(ThreeStretches());
    ClickXYButton();
    auto* correctionPage = Find<TLogCorrectionPage>(&form, "TabSheetLogCorrection");
    VisitPage(correctionPage, [&] {
        auto* fullThrottle = Find<QCheckBox>(&form, "CheckBoxLogCorrectionFullThrottle");
        QTest::mouseClick(fullThrottle, Qt::LeftButton, {},
                          QPoint(6, fullThrottle->height() / 2)); // on its box
        ASSERT_FALSE(fullThrottle->isChecked());
    });
    const Points withFullThrottle = {{2, {{100, 0.8}}}, {7, {{150, -0.7}}}, {9, {{200, -1.9}}}};
    EXPECT_EQ(Drawn(), withFullThrottle);
    EXPECT_EQ(Summary(), "Точек: 3. Выборок на графике: 7880 из 8980 прочитанных.");

    // The 0-5V signal reads in steps of 5/256 V: 8 counts lean fall in the bin of 9, 7 rich in that of 6.
    VisitPage(Find<QWidget>(&form, "SetupTabSheet"),
              [&] { Find<QComboBox>(&form, "ComboBoxO2")->setCurrentIndex(2); });
    const Points inVolts = {
        {2, {{100, 9 * 5.0 / 256}}}, {7, {{150, -6 * 5.0 / 256}}}, {9, {{200, -18 * 5.0 / 256}}}};
    EXPECT_EQ(Drawn(), inVolts);
    EXPECT_EQ(Plot()->yAxis->label(), "Ошибка смеси, В");
    EXPECT_DOUBLE_EQ(Plot()->yAxis->range().upper, 52.5 * 5 / 256);
}

TEST_F(LogXYViewTest, ADriveOpenedWhileTheViewIsShownIsDrawnAtOnce) {
    ClickXYButton();
    EXPECT_EQ(Drawn(), Points());
    EXPECT_EQ(Summary(), "Точек: 0. Выборок на графике: 0 из 0 прочитанных.");
    OpenDrive(ThreeStretches());
    View()->WaitForBuild();
    EXPECT_EQ(Drawn().size(), 2u);

    // Back to the chart over time with the same button.
    QTest::mouseClick(Find<QPushButton>(&form, "ButtonLogXY"), Qt::LeftButton);
    EXPECT_TRUE(Find<QCustomPlot>(&form, "ChartLog")->isVisible());
    EXPECT_FALSE(Plot()->isVisible());
}

TEST_F(LogXYViewTest, ItsCaptionsFollowTheLanguageSwitch) {
    OpenDrive(ThreeStretches());
    ClickXYButton();
    EXPECT_EQ(Find<QPushButton>(&form, "ButtonLogXY")->text(), "X–Y: ошибка смеси");
    Find<QComboBox>(&form, "ComboBoxLanguage")->setCurrentIndex(1);
    EXPECT_EQ(Find<QPushButton>(&form, "ButtonLogXY")->text(), "X–Y: mixture error");
    EXPECT_EQ(Plot()->yAxis->label(), "Mixture error, AFR");
    EXPECT_EQ(Plot()->graph(2)->name(), "Throttle 20–29 %");
    EXPECT_EQ(Summary(), "Points: 2. Samples on the chart: 4925 of 8980 read.");
    Find<QComboBox>(&form, "ComboBoxLanguage")->setCurrentIndex(0);
    EXPECT_EQ(Find<QPushButton>(&form, "ButtonLogXY")->text(), "X–Y: ошибка смеси");
    EXPECT_EQ(Plot()->yAxis->label(), "Ошибка смеси, AFR");
}

TEST_F(LogXYViewTest, ThePngExportSavesTheViewShown) {
    OpenDrive(ThreeStretches());
    ClickXYButton();
    ModalDialogAnswer sizeDialog("PictureSizeDialog", [](QWidget& dialog) {
        QTest::mouseClick(Find<QPushButton>(&dialog, "ButtonPictureOk"), Qt::LeftButton);
    });
    answers = {folder.filePath("xy.png")};
    LogMenuItem(kExportPng)->trigger();
    ASSERT_TRUE(sizeDialog.Answered());
    const QImage picture(folder.filePath("xy.png"), "PNG");
    EXPECT_EQ(picture.size(), Plot()->size());
    // The X–Y chart's white, not the chart over time's black.
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
}
