// The log chart of a recorded run, driven with the mouse and keys: the fill threshold, the time labels
// and the axes' ticks, the series buttons and hints, zoom and its undo, panning with the right button,
// the double-click that writes a table point, the level axis a load shows, the cursor with its
// read-out, and the list of the marker key's places.

#include "file_action.h"
#include "gui_test_support.h"
#include "log.h"
#include "log_chart.h"
#include "log_file.h"
#include "main_window.h"
#include "mouse_drag.h"
#include "o2_target_grid.h"
#include "scoped_override.h"
#include "system_locale.h"
#include "table.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <qcustomplot.h>

#include <algorithm>
#include <map>

namespace {

// At the chart's step of 0.01 s per sample, the 1000 samples make ten seconds. Sample k lies at k
// / 100 seconds, so sample 700 is at 7 s.
constexpr int kDriveSamples = 1000;

// A ten-second drive whose every value follows from the sample's index. The marker key was held over
// samples 200..249 and 700..719; the smoothing analysis marked sample 400 with a MAF of 128 and sample
// 500 with one of 95.
LogSample DriveSample(int k) {
    LogSample sample;
    // Repeats 50 to 149 every 100 samples, so sample 301 gives 51, the read-out's Converter value.
    sample[LogSeries::Converter] = 50 + k % 100;
    // At sample 301 the MAF is 101, as the read-out expects. That MAF also selects the table cell
    // written before the read-out test.
    sample[LogSeries::MAF] = k % 200;
    // Rises by one every ten samples. At sample 301 it is 30, which the read-out lists as "5 %".
    sample[LogSeries::TPS] = k / 10 % 256;
    sample[LogSeries::RPM] = 600 + k;
    sample[LogSeries::O2] = 100 + k % 60;
    sample[LogSeries::O2SM] = 140;
    sample[LogSeries::Enrichment] = 128 + k % 10;
    // Cycles 0, -1 … -4. At sample 301 it is -1, as listed.
    sample[LogSeries::Corr] = -(k % 5);
    // At sample 301 it is 0, because 301 is 43 × 7.
    sample[LogSeries::LogCorr] = k % 7;
    // Two held stretches. The marker list expects one row for each, starting at 0:0:2:0 and
    // 0:0:7:0.
    const bool held = (k >= 200 && k < 250) || (k >= 700 && k < 720);
    // Sample 400 carries the held value on its own, and sample 500 carries 95. The marker test
    // expects neither of them to add a row to the list.
    sample[LogSeries::Marker] = held || k == 400 ? kMarkerHeld : k == 500 ? 95 : 0;
    return sample;
}

// A number text with the user's decimal separator in place of the point.
QString Decimal(const char* text) {
    // Replaces every point with the locale's separator. For example, "0.78 %" becomes "0,78 %"
    // under a comma locale. Texts without a point come back unchanged.
    return QString(text).replace('.', QChar(DecimalSeparator()));
}

class LogChartTest : public ::testing::Test {
protected:
    // Shows the window on the log page and processes events so the chart has its real size.
    // PixelOf maps through the axes, so it depends on that size.
    void SetUp() override {
        form.resize(727, 555);
        form.show();
        Find<QTabWidget>(&form, "MainPageControl")->setCurrentWidget(Find<QWidget>(&form, "LogTabSheet"));
        QApplication::processEvents();
        plot = Find<QCustomPlot>(&form, "ChartLog");
    }

    // A run of n samples: MAF 100, throttle 50, O2 rising with the index.
    void Record(int n) {
        // O2 counts 0 to 199 and wraps, while MAF, TPS and Converter stay constant. The samples go
        // straight into the store, so the view is set over indices 0 to n-1 afterwards.
        for (int k = 0; k < n; ++k) {
            LogSample sample;
            sample[LogSeries::MAF] = 100;
            sample[LogSeries::TPS] = 50;
            sample[LogSeries::O2] = k % 200;
            sample[LogSeries::Converter] = 120;
            form.LiveData()->Store().append(sample);
        }
        Chart().ShowView(0, n - 1);
    }

    TLogChart& Chart() { return form.LiveData()->Chart(); }
    // Counts the data points of the graph whose index equals the series' value. This relies on the
    // ChartSeries order matching the plot's graph order.
    int Points(ChartSeries series) { return plot->graph(int(series))->data()->size(); }

    // Maps seconds on the time axis and a level on the left axis to widget pixels, using the axes'
    // current ranges. After a zoom or pan, the same arguments give other pixels.
    QPoint PixelOf(double seconds, double level) const {
        return QPoint(qRound(plot->xAxis->coordToPixel(seconds)), qRound(plot->yAxis->coordToPixel(level)));
    }

    void Send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
        SendMouse(plot, type, at, button, held);
    }
    void Drag(const QPoint& from, const QPoint& to, Qt::MouseButton button) {
        DragWithMouse(plot, from, to, button);
    }
    // Sends the event sequence Qt produces for a double click: press, release, double-click,
    // release. The button is reported as held during the press and the double-click, and as
    // released afterwards.
    void DoubleClickAt(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
        Send(QEvent::MouseButtonPress, at, button, button);
        Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
        Send(QEvent::MouseButtonDblClick, at, button, button);
        Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    // The drive written as a .log file and opened with the page's "Открыть".
    void OpenDrive() {
        // Writes the ten-second drive into the temporary folder, then triggers the log menu bar's
        // first action with the file chooser replaced, so no dialog opens. The final assertion
        // checks that all 1000 samples were loaded.
        const QString path = folder.filePath("drive.log");
        std::vector<LogSample> samples;
        for (int k = 0; k < kDriveSamples; ++k)
            samples.push_back(DriveSample(k));
        const std::vector<std::uint8_t> bytes = encodeLogFile(samples, {0, 0});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        file.close();
        // The chooser override is a local object, so it is tied to this function's scope. Every
        // chooser call within it returns the drive's path.
        const ScopedOverride<TFileAction::Chooser> chooser(TFileAction::DialogChooser(),
                                                           [&](TFileAction&) { return path; });
        Find<QMenuBar>(&form, "ActionMainMenuBarLogGraph")->actions().at(0)->trigger();
        ASSERT_EQ(form.LiveData()->Store().size(), std::size_t(kDriveSamples));
    }

    // The read-out's names and values.
    std::map<QString, QString> Readout() {
        std::map<QString, QString> shown;
        auto* table = Find<QTableWidget>(&form, "LogCursorReadout");
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column + 1 < table->columnCount(); column += 2) {
                const QTableWidgetItem* name = table->item(row, column);
                const QTableWidgetItem* value = table->item(row, column + 1);
                if (name && !name->text().isEmpty())
                    shown[name->text()] = value ? value->text() : QString();
            }
        }
        return shown;
    }

    // Looks up the Russian time label, so this holds only while Russian is the chosen language.
    // std::map's operator[] gives an empty string when the name is absent.
    QString ReadoutTime() { return Readout()["Время"]; }

    // Pressed and released on the spot.
    void ClickAt(const QPoint& at) {
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // A missing cell becomes an empty string, so whole rows can be compared as string lists.
    QStringList MarkerRow(int row) {
        auto* list = Find<QTableWidget>(&form, "LogMarkerList");
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << (list->item(row, column) ? list->item(row, column)->text() : QString());
        return cells;
    }

    // The cursor is in the middle of the view, which kept its width.
    void ExpectCentredOn(long index, long width) {
        // Asserted first, because the view checks mean nothing if the cursor went elsewhere. The
        // centre may differ by one sample from integer rounding. For example, a width of 200
        // around 700 gives about 600 to 800.
        ASSERT_EQ(Chart().Cursor(), index);
        EXPECT_NEAR((Chart().ViewStart + Chart().ViewEnd) / 2.0, double(index), 1.0);
        EXPECT_NEAR(Chart().ViewEnd - Chart().ViewStart, width, 1);
    }

    TForm1 form;
    QCustomPlot* plot = nullptr;
    // QTemporaryDir removes itself and the drive file when the fixture is destroyed.
    QTemporaryDir folder;
};

} // namespace

// 117 samples leave the chart empty and the live source reports no data, while 118 fill every
// series one point per sample. The store is cleared in between, so the second run is not 235
// samples.
TEST_F(LogChartTest, AStoreOf118SamplesFillsTheChartAnd117DoNot) {
    Record(117);
    EXPECT_EQ(Points(ChartSeries::Maf), 0);
    EXPECT_FALSE(form.LiveData()->Live().DataReceived());
    form.LiveData()->Store().clear();
    Record(118);
    EXPECT_EQ(Points(ChartSeries::Maf), 118);
    EXPECT_EQ(Points(ChartSeries::LogCorr), 118);
    EXPECT_TRUE(form.LiveData()->Live().DataReceived());
    EXPECT_EQ(Chart().StepText, "0.01s");
}

TEST_F(LogChartTest, TimeLabelsComeFromTheSampleIndex) {
    // 360001 samples reach exactly 3600 s at the last index. The narrow ranges around 3600 s and
    // 60 s make a tick fall on the hour and on the minute.
    Record(360001);
    EXPECT_EQ(Chart().ViewStep, 837);
    plot->xAxis->setRange(3599.9, 3600.1);
    plot->replot();
    EXPECT_TRUE(plot->xAxis->tickVectorLabels().contains("1:0:0:0"))
        << plot->xAxis->tickVectorLabels().join(" ").toStdString();
    plot->xAxis->setRange(59.9, 60.1);
    plot->replot();
    EXPECT_TRUE(plot->xAxis->tickVectorLabels().contains("0:1:0:0"));
}

// Hiding the O2 line with its button must not drop O2 from the hints. At 3.00 s, sample 300, the
// pointer sits on the MAF line (100). The hidden O2 line there is 300 % 200 = 100, then comes the
// step. At level 40 no line is near, so the hint is empty.
TEST_F(LogChartTest, TheButtonsShowAndHideTheirSeriesAndTheHintsKeepO2) {
    Record(500);
    QPushButton* o2 = Chart().SeriesButton(ChartSeries::O2);
    ASSERT_TRUE(o2->isChecked());
    QTest::mouseClick(o2, Qt::LeftButton);
    EXPECT_FALSE(plot->graph(int(ChartSeries::O2))->visible());
    EXPECT_FALSE(Chart().MarkersButton()->isChecked());

    // Over the MAF line at sample 300: its value, the hidden O2 line's value there, the step.
    Send(QEvent::MouseMove, PixelOf(3.00, 100), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Chart().HintText(), "MAF=100\nO2=100\n0.01s");
    Send(QEvent::MouseMove, PixelOf(3.00, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Chart().HintText(), "");
}

TEST_F(LogChartTest, ZoomRedrawsTheViewAndItsUndoShowsTheWholeLog) {
    // 43001 samples give indices 0 to 43000. Dragging down and to the right, from 100 s to 143 s,
    // zooms to samples 10000 to 14300, and the step drops from 100 to 10 samples per point.
    Record(43001);
    EXPECT_EQ(Chart().ViewStep, 100) << "a view of 43000 samples";
    EXPECT_EQ(Chart().StepText, "1.00s");
    Drag(PixelOf(100, 250), PixelOf(143, 10), Qt::LeftButton);
    EXPECT_NEAR(Chart().ViewStart, 10000, 100);
    EXPECT_NEAR(Chart().ViewEnd, 14300, 100);
    EXPECT_EQ(Chart().ViewStep, 10);
    EXPECT_EQ(Chart().StepText, "0.10s");

    // Dragged toward the upper left.
    Drag(PixelOf(130, 50), PixelOf(110, 200), Qt::LeftButton);
    EXPECT_EQ(Chart().ViewStart, 0);
    EXPECT_EQ(Chart().ViewEnd, 43000);
    EXPECT_EQ(Chart().ViewStep, 100);
}

TEST_F(LogChartTest, TheRightButtonPansAtAnyAngleAndRefills) {
    Record(43000);
    // Up and to the left, down and to the left: the drags a left button would take for an undo of
    // the zoom and for a zoom.
    for (const double level : {200.0, 20.0}) {
        SCOPED_TRACE(level);
        // The view is reset and zoomed again for each case, so both pans start from the same
        // 4300-sample view.
        Chart().ShowView(0, 42999);
        Drag(PixelOf(100, 250), PixelOf(143, 10), Qt::LeftButton);
        const long start = Chart().ViewStart;
        const long span = Chart().ViewEnd - start;
        const QCPRange levels = plot->yAxis->range();
        const double firstKey = plot->graph(0)->data()->constBegin()->key;
        // The pointer moves 20 s to the left, and the view's start moves 2000 samples later. The
        // content follows the pointer while the width, the step and the level range stay
        // unchanged.
        Drag(PixelOf(130, 100), PixelOf(110, level), Qt::RightButton);
        EXPECT_NEAR(Chart().ViewStart - start, 2000, 100) << "dragged 20 s to the left";
        EXPECT_NEAR(Chart().ViewEnd - Chart().ViewStart, span, 1) << "no zoom, no undo of the zoom";
        EXPECT_EQ(Chart().ViewStep, 10);
        EXPECT_EQ(plot->yAxis->range(), levels) << "the level axis does not pan";
        EXPECT_GT(plot->graph(0)->data()->constBegin()->key, firstKey + 19) << "the view was drawn again";
    }
}

// Record holds MAF at 100 and TPS at 50, so every double-click writes the cell at MAF 100, TPS 50.
// The pixel level sets the value: 0 at the axis' bottom, 255 at its top.
TEST_F(LogChartTest, ADoubleClickOnTheBottomEdgeWritesTheMinimumAndOnTheTopEdgeTheMaximum) {
    Record(500);
    // The edges as the axes map them: the left axis' minimum and maximum.
    const int bottom = PixelOf(0, plot->yAxis->range().lower).y();
    const int top = PixelOf(0, plot->yAxis->range().upper).y();
    for (const auto& [y, level] : {std::pair{bottom, 0}, std::pair{top, 255}}) {
        DoubleClickAt(QPoint(PixelOf(2.5, 0).x(), y));
        EXPECT_EQ(form.WorkingTable()->ActiveTableValue(100, 50), level);
    }
    // Past the last drawn point: the last point's MAF still counts.
    form.WorkingTable()->SetActiveTableValue(100, 7, 50, false);
    DoubleClickAt(QPoint(PixelOf(plot->xAxis->range().upper, 0).x(), bottom));
    EXPECT_EQ(form.WorkingTable()->ActiveTableValue(100, 50), 0);
}

TEST_F(LogChartTest, OnlyALeftDoubleClickWritesATablePoint) {
    // Right and middle double-clicks must leave the seeded 7 in place. Only the left double-click
    // writes the bottom edge's 0.
    Record(500);
    const QPoint bottomEdge = PixelOf(2.5, plot->yAxis->range().lower);
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        form.WorkingTable()->SetActiveTableValue(100, 7, 50, false);
        DoubleClickAt(bottomEdge, button);
        EXPECT_EQ(form.WorkingTable()->ActiveTableValue(100, 50), 7) << button;
    }
    DoubleClickAt(bottomEdge, Qt::LeftButton);
    EXPECT_EQ(form.WorkingTable()->ActiveTableValue(100, 50), 0);
}

TEST_F(LogChartTest, ALoadShowsTheWholeLevelAxisAfterAZoom) {
    // This local folder shadows the fixture's one. The inner block lets QFile's destructor close
    // the file before the Open action reads it.
    QTemporaryDir folder;
    const QString path = folder.filePath("drive.log");
    {
        const std::vector<std::uint8_t> bytes = encodeLogFile(std::vector<LogSample>(500), {10, 200});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    Record(43000);
    // A zoom that also narrows the level range. The load must then reset the level axis to 0 to
    // 255.
    Drag(PixelOf(100, 200), PixelOf(143, 50), Qt::LeftButton);
    ASSERT_NE(plot->yAxis->range(), QCPRange(0, 255)) << "zoomed";
    const ScopedOverride<TFileAction::Chooser> chooser(TFileAction::DialogChooser(),
                                                       [&](TFileAction&) { return path; });
    Find<QMenuBar>(&form, "ActionMainMenuBarLogGraph")->actions().at(0)->trigger();
    ASSERT_EQ(form.LiveData()->Store().size(), 500u);
    EXPECT_EQ(plot->yAxis->range(), QCPRange(0, 255));
}

// Tick lengths inside and outside the axis, plus the number of sub-ticks strictly between the
// first two major ticks, are generated with the axis' own ticker over its current range. For
// example, the level axis expects 4 sub-ticks and the time axis 9.
TEST_F(LogChartTest, TheAxesTickAsSetOut) {
    Record(6000);
    const struct {
        const char* axis;
        QCPAxis* ticks;
        int lengthIn, lengthOut, subLengthIn, subLengthOut, subTicks;
    } cases[] = {
        {"level", plot->yAxis, 10, 10, 0, 5, 4},
        {"time", plot->xAxis, 0, 10, 0, 3, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        EXPECT_EQ(c.ticks->tickLengthIn(), c.lengthIn);
        EXPECT_EQ(c.ticks->tickLengthOut(), c.lengthOut);
        EXPECT_EQ(c.ticks->subTickLengthIn(), c.subLengthIn);
        EXPECT_EQ(c.ticks->subTickLengthOut(), c.subLengthOut);
        QVector<double> ticks, subTicks;
        c.ticks->ticker()->generate(c.ticks->range(), QLocale(), 'g', 6, ticks, &subTicks, nullptr);
        ASSERT_GE(ticks.size(), 2);
        const auto between = std::count_if(subTicks.begin(), subTicks.end(),
                                           [&](double sub) { return sub > ticks[0] && sub < ticks[1]; });
        EXPECT_EQ(between, c.subTicks);
    }
}

// Each label centred under its tick, as the axis draws it, clear of the next; whole seconds apart at
// least, the time axis' increment.
TEST_F(LogChartTest, TimeLabelsNeverOverlapAtAnyZoomOrWidth) {
    const struct {
        const char* name;
        int width;
        int samples;
        double zoomFrom, zoomTo; // seconds; no zoom when equal
    } cases[] = {
        {"a minute", 727, 6000, 0, 0},
        {"ten minutes", 727, 60000, 0, 0},
        {"an hour", 727, 360001, 0, 0},
        {"an hour, wide", 1400, 360001, 0, 0},
        {"ten minutes, wide", 1400, 60000, 0, 0},
        {"five seconds of ten minutes", 727, 60000, 100, 105},
        {"two seconds of a minute", 727, 6000, 30, 32},
        {"a minute of an hour", 727, 360001, 3000, 3060},
        {"a minute of an hour, wide", 1400, 360001, 3000, 3060},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.resize(c.width, 555);
        QApplication::processEvents();
        form.LiveData()->Store().clear();
        Record(c.samples);
        if (c.zoomFrom != c.zoomTo)
            Drag(PixelOf(c.zoomFrom, 250), PixelOf(c.zoomTo, 10), Qt::LeftButton);
        const QVector<double> ticks = plot->xAxis->tickVector();
        const QVector<QString> labels = plot->xAxis->tickVectorLabels();
        ASSERT_GE(ticks.size(), 2) << "at least two labels to read the time by";
        const QFontMetricsF metrics(plot->xAxis->tickLabelFont());
        for (qsizetype k = 0; k + 1 < ticks.size(); ++k) {
            EXPECT_GE(ticks[k + 1] - ticks[k], 1.0 - 1e-9) << labels[k].toStdString();
            const double rightEdge =
                plot->xAxis->coordToPixel(ticks[k]) + metrics.horizontalAdvance(labels[k]) / 2;
            const double leftEdge =
                plot->xAxis->coordToPixel(ticks[k + 1]) - metrics.horizontalAdvance(labels[k + 1]) / 2;
            EXPECT_LT(rightEdge, leftEdge)
                << labels[k].toStdString() << " and " << labels[k + 1].toStdString();
        }
    }
}

TEST_F(LogChartTest, TheReadOutListsEveryShownSeriesAtTheCursorInTheUsersUnits) {
    // The O2 calibration and sensor type together decide how O2 and O2SM are shown. Types 1 and 3
    // give AFR texts, types 2 and 0 give volts.
    form.O2Grid()->SetCalibration(20, 220);
    OpenDrive();
    const long sample = 301;
    const int maf = DriveSample(sample)[LogSeries::MAF];
    const int tps = DriveSample(sample)[LogSeries::TPS];
    // The cell at the sample's MAF (101) and TPS (30) gets 77, which the read-out shows as Tab.
    form.WorkingTable()->SetActiveTableValue(maf, 77, tps, false);
    // The marker's line hidden: its value is not listed.
    QTest::mouseClick(Chart().SeriesButton(ChartSeries::Marker), Qt::LeftButton);
    const struct {
        int sensorType;
        const char* o2;
        const char* smoothedO2;
    } sensors[] = {{1, "10.1 AFR", "14 AFR"},
                   {3, "10.1 AFR", "14 AFR"},
                   {2, "1.97 V", "2.73 V"},
                   {0, "1.97 V", "2.73 V"}};
    for (const auto& sensor : sensors) {
        SCOPED_TRACE(sensor.sensorType);
        Find<QComboBox>(&form, "ComboBoxO2")->setCurrentIndex(sensor.sensorType);
        Chart().MoveCursor(sample);
        const std::map<QString, QString> expected{{"Время", "0:0:3:10"}, {"MAF", "101"},
                                                  {"TPS", "5 %"},        {"Converter", "51"},
                                                  {"Tab", "77"},         {"Enrichment", Decimal("0.78 %")},
                                                  {"RPM", "1665 rpm"},   {"O2", Decimal(sensor.o2)},
                                                  {"Corr", "-1"},        {"IAT", "0"},
                                                  {"ECT", "0"},          {"O2SM", Decimal(sensor.smoothedO2)},
                                                  {"LogCorr", "0"}};
        // The whole map is compared, so a listed hidden series or a missing one fails. Marker is
        // absent while its line is hidden.
        EXPECT_EQ(Readout(), expected);
    }
    // Shown again, it is listed again.
    QTest::mouseClick(Chart().SeriesButton(ChartSeries::Marker), Qt::LeftButton);
    // Sample 301 is outside the held stretches, so the shown marker reads 0.
    EXPECT_EQ(Readout()["Marker"], "0");
}

// Right and Left move the cursor one sample, and with Shift one second, which is 100 samples. The
// sequence +1, +101, +100, 0 ends at the start. The afterReplot counter checks that only the
// cursor's buffered layer was redrawn, never the whole plot.
TEST_F(LogChartTest, TheArrowKeysStepTheCursorBySampleAndWithShiftBySecondDrawingOnlyItsLayer) {
    OpenDrive();
    ClickAt(PixelOf(3.0, 200));
    ASSERT_TRUE(Chart().Cursor());
    const long start = *Chart().Cursor();
    int replots = 0;
    QObject::connect(plot, &QCustomPlot::afterReplot, plot, [&replots] { ++replots; });
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        long at; // from the start
    } steps[] = {{Qt::Key_Right, Qt::NoModifier, 1},
                 {Qt::Key_Right, Qt::ShiftModifier, 101},
                 {Qt::Key_Left, Qt::NoModifier, 100},
                 {Qt::Key_Left, Qt::ShiftModifier, 0}};
    for (const auto& step : steps) {
        QTest::keyClick(plot, step.key, step.modifiers);
        const long at = start + step.at;
        SCOPED_TRACE(at);
        ASSERT_EQ(Chart().Cursor(), at);
        EXPECT_EQ(ReadoutTime(), QString::fromStdString(sampleTimeText(at)));
        EXPECT_EQ(Readout()["MAF"], QString::number(DriveSample(int(at))[LogSeries::MAF]));
        EXPECT_EQ(Readout()["Converter"], QString::number(DriveSample(int(at))[LogSeries::Converter]));
        // The cursor line sits at the sample's time, index / 100 seconds.
        EXPECT_DOUBLE_EQ(*Chart().CursorLine().Seconds(), at / 100.0);
    }
    EXPECT_EQ(replots, 0) << "the curves were not drawn again";
    EXPECT_EQ(Chart().CursorLine().Layer().mode(), QCPLayer::lmBuffered);
}

TEST_F(LogChartTest, AClickPlacesTheCursorADragStillZoomsAndTheCursorFollowsZoomAndPan) {
    OpenDrive();
    ClickAt(PixelOf(3.0, 200));
    ASSERT_TRUE(Chart().Cursor()) << "a click without a drag";
    const long placed = *Chart().Cursor();
    // A click at 3.0 s lands within two samples of 300, allowing for pixel rounding.
    EXPECT_NEAR(placed, 300, 2);
    EXPECT_EQ(ReadoutTime(), QString::fromStdString(sampleTimeText(placed)));
    EXPECT_EQ(Chart().ViewStart, 0) << "no zoom";
    EXPECT_EQ(Chart().ViewEnd, kDriveSamples - 1);

    // A left drag from 1 s to 5 s zooms to about samples 100 to 500. The cursor keeps its sample,
    // and its line is redrawn at that sample's pixel in the new view.
    Drag(PixelOf(1, 250), PixelOf(5, 10), Qt::LeftButton);
    EXPECT_NEAR(Chart().ViewStart, 100, 5) << "the drag zooms";
    EXPECT_NEAR(Chart().ViewEnd, 500, 5);
    EXPECT_EQ(Chart().Cursor(), placed) << "and leaves the cursor";
    EXPECT_NEAR(plot->xAxis->coordToPixel(*Chart().CursorLine().Seconds()), PixelOf(placed / 100.0, 0).x(),
                1);

    // The right button's pan takes the line along with its moment.
    ClickAt(PixelOf(2.0, 200));
    const long moved = *Chart().Cursor();
    EXPECT_NEAR(moved, 200, 2);
    // The pointer moves one second to the right, so the view starts 100 samples earlier, at about
    // 0. The cursor stays on its sample.
    Drag(PixelOf(3.0, 100), PixelOf(4.0, 100), Qt::RightButton);
    EXPECT_NEAR(Chart().ViewStart, 0, 5) << "panned a second back";
    EXPECT_EQ(Chart().Cursor(), moved);
    EXPECT_NEAR(plot->xAxis->coordToPixel(*Chart().CursorLine().Seconds()), PixelOf(moved / 100.0, 0).x(), 1);
    // Right clicks and clicks outside the plot area leave it.
    Send(QEvent::MouseButtonPress, PixelOf(2.5, 100), Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseButtonRelease, PixelOf(2.5, 100), Qt::RightButton, Qt::NoButton);
    // A point near the widget's corner, assumed to lie outside the axis rectangle.
    ClickAt(QPoint(2, 2));
    EXPECT_EQ(Chart().Cursor(), moved);
}

TEST_F(LogChartTest, TheMarkerKeysPlacesAreListedOnceAndTheCursorGoesFromOneToTheNext) {
    OpenDrive();
    auto* list = Find<QTableWidget>(&form, "LogMarkerList");
    // Only the two held stretches make rows. The lone held value at sample 400 and the 95 at
    // sample 500 do not.
    ASSERT_EQ(list->rowCount(), 2) << "only the held key's stretches, not the smoothing's marks";
    EXPECT_EQ(MarkerRow(0), (QStringList{"0:0:2:0", "0", "1875"}));
    EXPECT_EQ(MarkerRow(1), (QStringList{"0:0:7:0", "100", "1154"}));

    // A zoom to about 200 samples, so that centring on a marker has to move the view.
    Drag(PixelOf(1, 250), PixelOf(3, 10), Qt::LeftButton);
    const long width = Chart().ViewEnd - Chart().ViewStart;
    ASSERT_NEAR(width, 200, 5);
    auto* next = Find<QPushButton>(&form, "ButtonLogMarkerNext");
    auto* previous = Find<QPushButton>(&form, "ButtonLogMarkerPrevious");
    QTest::mouseClick(next, Qt::LeftButton);
    ExpectCentredOn(200, width);
    EXPECT_EQ(list->currentRow(), 0);
    QTest::mouseClick(next, Qt::LeftButton);
    ExpectCentredOn(700, width);
    EXPECT_EQ(ReadoutTime(), "0:0:7:0");
    // A third Next at the last marker stays on 700. PageUp and PageDown then step like Previous
    // and Next.
    QTest::mouseClick(next, Qt::LeftButton);
    ExpectCentredOn(700, width);
    QTest::keyClick(plot, Qt::Key_PageUp);
    ExpectCentredOn(200, width);
    QTest::keyClick(plot, Qt::Key_PageDown);
    ExpectCentredOn(700, width);
    QTest::mouseClick(previous, Qt::LeftButton);
    ExpectCentredOn(200, width);
    // Clicking the list's second row moves the cursor to that marker and makes the row current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1, 0)).center());
    ExpectCentredOn(700, width);
    EXPECT_EQ(list->currentRow(), 1);

    // A step past the view takes it along.
    QTest::keyClick(plot, Qt::Key_PageUp);
    ExpectCentredOn(200, width);
    // Two Shift+Right steps from 200 reach 400, which lies past the 100-to-300 view. The view
    // moves along and centres on the cursor while keeping its width.
    for (int k = 0; k < 2; ++k)
        QTest::keyClick(plot, Qt::Key_Right, Qt::ShiftModifier);
    ExpectCentredOn(400, width);
}

// Index 1 is English and 0 is Russian. Both the marker list's headers and the read-out's first
// name cell follow the switch, as do the two marker buttons. The read-out keeps a tooltip in
// either language.
TEST_F(LogChartTest, TheCursorsControlsFollowTheLanguage) {
    OpenDrive();
    Chart().MoveCursor(10);
    auto* list = Find<QTableWidget>(&form, "LogMarkerList");
    auto* readout = Find<QTableWidget>(&form, "LogCursorReadout");
    const struct {
        int index;
        const char* time;
        const char* speed;
        const char* previous;
        const char* next;
    } languages[] = {{1, "Time", "rpm", "Prev. marker", "Next marker"},
                     {0, "Время", "об/мин", "Пред. метка", "След. метка"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.time);
        Find<QComboBox>(&form, "ComboBoxLanguage")->setCurrentIndex(language.index);
        EXPECT_EQ(list->horizontalHeaderItem(0)->text(), language.time);
        EXPECT_EQ(list->horizontalHeaderItem(2)->text(), language.speed);
        EXPECT_EQ(readout->item(0, 0)->text(), language.time);
        EXPECT_EQ(Find<QPushButton>(&form, "ButtonLogMarkerPrevious")->text(), language.previous);
        EXPECT_EQ(Find<QPushButton>(&form, "ButtonLogMarkerNext")->text(), language.next);
        EXPECT_FALSE(readout->toolTip().isEmpty());
    }
}
