// The dashboard page during live ticks, in the shown main window: the read-outs, gauges and chart show
// the newest sample of every tick, also when a value repeats or comes back; the chart shows what a
// whole redraw of it shows, drawn after the tick, and not while another page is shown; the window's
// span label takes any span without laying out the window again.

#include "autocorrection.h"
#include "bar_gauge.h"
#include "colour.h"
#include "gui_test_support.h"
#include "live_packet.h"
#include "log.h"
#include "main_window.h"
#include "messages.h"
#include "oxygen_sensor.h"
#include "table.h"
#include "zarni_broadcaster.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <qcustomplot.h>

#include <cstdlib>
#include <vector>

namespace {

// The curves of the dashboard chart, in the order they are added.
enum Curve { MafBeg = 3, MafEnd = 4, ConvOut = 5 };

struct Sample {
    LivePacket packet;
    const char* rpmText;
    const char* tpsText;
    const char* o2Text;
    int rpm;
    int o2Raw;
    int maf;
    int out;
};

// Bytes: converter out, -, enrichment, MAF, TPS, period high and low, O2 (narrow-band sensor, type 0).
const LivePacket FirstPacket{{0x40, 0x00, 0x90, 0x64, 0x32, 0x01, 0xF4, 0x7F}};
const LivePacket SecondPacket{{0x80, 0x00, 0x90, 0xA0, 0x80, 0x03, 0xE8, 0x20}};
const Sample First{FirstPacket, "3000RPM", "50N0.98V", "127N 2.48V", 3000, 127, 100, 64};
const Sample Second{SecondPacket, "1500RPM", "128N2.51V", "32N 0.62V", 1500, 32, 160, 128};

class CountedEvents : public QObject {
public:
    CountedEvents(QObject* watched, QEvent::Type type) : type(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type ? 1 : 0;
        return false;
    }

private:
    QEvent::Type type;
};

// Within a unit of each channel: a gradient's colour at a pixel's centre.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
}

class DashboardTest : public ::testing::Test {
protected:
    DashboardTest() {
        form.LiveData()->Live().Options.SensorType = 0;
        form.show();
        ShowPage("DashboardTabSheet");
    }

    void ShowPage(const char* name) {
        Find<QTabWidget>(&form, "MainPageControl")->setCurrentWidget(Find<QWidget>(&form, name));
        QCoreApplication::processEvents();
    }

    // One live tick on the sample as the newest of the store, and what it left for the event loop.
    void Tick(const Sample& sample) {
        form.LiveData()->Store().append(sample.packet.toSample(false, 0));
        form.LiveData()->Tick();
        QCoreApplication::processEvents();
    }

    // An autocorrection step that only moves the window (neutral state: no cue).
    void BroadcastWindow(int start, int end) {
        TMsgAutocorrStep step;
        step.WindowStart = start;
        step.WindowEnd = end;
        step.StateColour = kAutocorrNeutral;
        form.Broadcaster()->Broadcast(step);
    }
    void MoveWindow(int start, int end) {
        BroadcastWindow(start, end);
        QCoreApplication::processEvents();
    }

    // The chart as it is painted now, and as a whole redraw of everything in it paints it.
    QImage Picture() { return chart->grab().toImage(); }
    QImage WholeRedraw() {
        chart->replot();
        return Picture();
    }

    TForm1 form;
    QCustomPlot* chart = Find<QCustomPlot>(&form, "ChartDashboard");
};

TEST_F(DashboardTest, ReadOutsAndGaugesShowEveryTicksSampleAlsoWhenItRepeatsOrComesBack) {
    for (const Sample* sample : {&First, &First, &Second, &Second, &First}) {
        SCOPED_TRACE(sample->rpmText);
        Tick(*sample);
        EXPECT_EQ(Find<QLineEdit>(&form, "MaskEditRpmDash")->text(), sample->rpmText);
        EXPECT_EQ(Find<QLineEdit>(&form, "MaskEditTpsDash")->text(), sample->tpsText);
        EXPECT_EQ(Find<QLineEdit>(&form, "MaskEditO2")->text(), sample->o2Text);
        EXPECT_EQ(Find<TGauge>(&form, "GaugeRpm")->Progress(), sample->rpm);
        const O2Reading o2 = ConvertO2(sample->o2Raw, 0, '.');
        EXPECT_EQ(Find<TGauge>(&form, "GaugeO2")->Progress(), o2.level);
        EXPECT_EQ(Find<TGauge>(&form, "GaugeO2")->ForeColor(), ColourFromBgr(o2.colour));
        EXPECT_EQ(Find<TGauge>(&form, "GaugeMaf_1")->Progress(), sample->maf);
        EXPECT_EQ(Find<TGauge>(&form, "GaugeConv")->Progress(), sample->out);
        const QCPGraphData point = *chart->graph(ConvOut)->data()->begin();
        EXPECT_EQ(point.key, sample->maf);
        EXPECT_EQ(point.value, sample->out);
    }
}

TEST_F(DashboardTest, TheChartShowsWhatAWholeRedrawShowsAfterEveryTickAndWindowMove) {
    Tick(First);
    QImage before = WholeRedraw();
    const struct {
        const Sample* sample;
        int windowStart;
        int windowEnd;
        bool changed;
    } steps[] = {{&Second, 150, 170, true},
                 {&Second, 150, 170, false},
                 {&First, 150, 170, true},
                 {&First, 90, 110, true},
                 {&Second, 90, 110, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.sample->rpmText) + " window " + std::to_string(step.windowStart));
        Tick(*step.sample);
        MoveWindow(step.windowStart, step.windowEnd);
        const QImage shown = Picture();
        EXPECT_TRUE(shown == WholeRedraw());
        EXPECT_EQ(shown != before, step.changed);
        EXPECT_EQ(chart->graph(MafBeg)->data()->begin()->key, step.windowStart);
        EXPECT_EQ(chart->graph(MafEnd)->data()->begin()->key, step.windowEnd);
        before = shown;
    }
}

TEST_F(DashboardTest, TheChartIsDrawnOnlyWhenTheTickIsOverWithAllItChanged) {
    Tick(First);
    const QImage before = WholeRedraw();
    QCoreApplication::processEvents();
    int draws = 0;
    QObject::connect(chart, &QCustomPlot::afterReplot, [&] { ++draws; });
    const CountedEvents paints(chart, QEvent::Paint);
    // The tick's own work: the live point, then an autocorrection step that moves both edges of the
    // window and changes the state colour.
    form.LiveData()->Store().append(Second.packet.toSample(false, 0));
    form.LiveData()->Tick();
    BroadcastWindow(90, 98);
    form.WorkingTable()->SetDashboardColour(0x008000);
    EXPECT_EQ(draws, 0) << "no drawing inside the tick";
    EXPECT_EQ(paints.count, 0);
    QCoreApplication::processEvents();
    EXPECT_GE(paints.count, 1);
    const QImage shown = Picture();
    EXPECT_TRUE(shown != before);
    EXPECT_TRUE(shown == WholeRedraw());
    EXPECT_EQ(chart->graph(MafBeg)->data()->begin()->key, 90);
    EXPECT_EQ(chart->graph(MafEnd)->data()->begin()->key, 98);
    EXPECT_EQ(chart->graph(ConvOut)->data()->begin()->key, Second.maf);
}

TEST_F(DashboardTest, AHiddenChartIsNotDrawnAndShowsTheNewestSampleWhenShownAgain) {
    Tick(First);
    const QImage withFirst = WholeRedraw();
    ShowPage("MainTabSheet");
    int draws = 0;
    QObject::connect(chart, &QCustomPlot::afterReplot, [&] { ++draws; });
    for (const Sample* sample : {&Second, &First, &Second}) {
        Tick(*sample);
        MoveWindow(sample->maf - 5, sample->maf + 5);
    }
    EXPECT_EQ(draws, 0) << "drawn while another page is shown";
    ShowPage("DashboardTabSheet");
    const QImage shown = Picture();
    EXPECT_TRUE(shown != withFirst);
    EXPECT_TRUE(shown == WholeRedraw());
    EXPECT_EQ(chart->graph(ConvOut)->data()->begin()->key, Second.maf);
}

TEST_F(DashboardTest, TheStateColourShowsInTheChartsMiddleWithoutDrawingItsCurvesAgain) {
    Tick(First);
    WholeRedraw();
    int draws = 0;
    QObject::connect(chart, &QCustomPlot::afterReplot, [&] { ++draws; });
    for (const int bgr : {0x0000FF, 0x808080, 0x0000FF}) {
        draws = 0;
        form.WorkingTable()->SetDashboardColour(bgr);
        QCoreApplication::processEvents();
        const QImage shown = Picture();
        EXPECT_TRUE(Near(shown.pixelColor(1, shown.height() / 2), ColourFromBgr(bgr))) << std::hex << bgr;
        EXPECT_EQ(draws, 0);
        EXPECT_TRUE(shown == WholeRedraw());
    }
}

TEST_F(DashboardTest, TheSpanLabelTakesEverySpanWithoutLayingOutTheWindowAgain) {
    auto* label = Find<QLabel>(&form, "Label9");
    const CountedEvents layouts(Find<QWidget>(&form, "GroupBoxCorr"), QEvent::LayoutRequest);
    for (const auto& [start, end] :
         std::vector<std::pair<int, int>>{{0, 255}, {100, 104}, {0, 9}, {7, 255}}) {
        MoveWindow(start, end);
        const QString text = "Pulsations=" + QString::number(end - start);
        EXPECT_EQ(label->text(), text);
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(text))
            << "shown whole";
    }
    EXPECT_EQ(layouts.count, 0);
}

} // namespace
