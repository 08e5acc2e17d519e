// The log chart of a recorded run, driven with the mouse: the fill threshold, the time labels and the
// axes' ticks, the series buttons and hints, zoom and its undo, panning with the right button, the
// double-click that writes a table point, and the level axis a load shows.

#include "file_action.h"
#include "gui_test_support.h"
#include "log.h"
#include "log_chart.h"
#include "log_file.h"
#include "main_window.h"
#include "mouse_drag.h"
#include "scoped_override.h"
#include "table.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <qcustomplot.h>

#include <algorithm>

namespace {

class LogChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.resize(727, 555);
        form.show();
        Find<QTabWidget>(&form, "MainPageControl")->setCurrentWidget(Find<QWidget>(&form, "LogTabSheet"));
        QApplication::processEvents();
        plot = Find<QCustomPlot>(&form, "ChartLog");
    }

    // A run of n samples: MAF 100, throttle 50, O2 rising with the index.
    void Record(int n) {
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
    int Points(ChartSeries series) { return plot->graph(int(series))->data()->size(); }

    QPoint PixelOf(double seconds, double level) const {
        return QPoint(qRound(plot->xAxis->coordToPixel(seconds)), qRound(plot->yAxis->coordToPixel(level)));
    }

    void Send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
        SendMouse(plot, type, at, button, held);
    }
    void Drag(const QPoint& from, const QPoint& to, Qt::MouseButton button) {
        DragWithMouse(plot, from, to, button);
    }
    void DoubleClickAt(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
        Send(QEvent::MouseButtonPress, at, button, button);
        Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
        Send(QEvent::MouseButtonDblClick, at, button, button);
        Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    TForm1 form;
    QCustomPlot* plot = nullptr;
};

} // namespace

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
        Chart().ShowView(0, 42999);
        Drag(PixelOf(100, 250), PixelOf(143, 10), Qt::LeftButton);
        const long start = Chart().ViewStart;
        const long span = Chart().ViewEnd - start;
        const QCPRange levels = plot->yAxis->range();
        const double firstKey = plot->graph(0)->data()->constBegin()->key;
        Drag(PixelOf(130, 100), PixelOf(110, level), Qt::RightButton);
        EXPECT_NEAR(Chart().ViewStart - start, 2000, 100) << "dragged 20 s to the left";
        EXPECT_NEAR(Chart().ViewEnd - Chart().ViewStart, span, 1) << "no zoom, no undo of the zoom";
        EXPECT_EQ(Chart().ViewStep, 10);
        EXPECT_EQ(plot->yAxis->range(), levels) << "the level axis does not pan";
        EXPECT_GT(plot->graph(0)->data()->constBegin()->key, firstKey + 19) << "the view was drawn again";
    }
}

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
    QTemporaryDir folder;
    const QString path = folder.filePath("drive.log");
    {
        const std::vector<std::uint8_t> bytes = encodeLogFile(std::vector<LogSample>(500), {10, 200});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    Record(43000);
    Drag(PixelOf(100, 200), PixelOf(143, 50), Qt::LeftButton);
    ASSERT_NE(plot->yAxis->range(), QCPRange(0, 255)) << "zoomed";
    const ScopedOverride<TFileAction::Chooser> chooser(TFileAction::DialogChooser(),
                                                       [&](TFileAction&) { return path; });
    Find<QMenuBar>(&form, "ActionMainMenuBarLogGraph")->actions().at(0)->trigger();
    ASSERT_EQ(form.LiveData()->Store().size(), 500u);
    EXPECT_EQ(plot->yAxis->range(), QCPRange(0, 255));
}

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
