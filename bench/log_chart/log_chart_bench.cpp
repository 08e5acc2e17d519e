// zarni_chart_bench: the log chart on a 10-hour log (3.6 M samples of the simulated converter's
// drive), in the main window as the log page shows it after a load.
//
// The fill: the drawn samples chosen and converted under the store's lock, the thirteen graphs set,
// the plot drawn and the widget repainted. The whole log is the view drawn after a load or an undo;
// the minute is a zoom. Goal: under 20 ms. Measured in the Release build on a two-core EPYC virtual
// machine: the whole log 7.0 ms (it was 520 ms while each graph was drawn as one wide antialiased
// polyline), a minute 0.64 ms (1.3 ms).
//
// The cursor: an arrow key on the focused chart, the cursor's layer drawn again, the read-out of the
// sample under it (taken under the store's lock) and the widget repainted; the counter full_replots
// tells how often the whole plot was drawn instead (it should be 0). Goal: under 2 ms. Measured in the
// Release build on the same machine while other builds kept both cores busy (load 5.7): a step by a
// sample 1.0 to 1.5 ms (0.5 to 0.9 ms of CPU), by a second the same, in the whole log and in a minute
// alike; no full replot.
//
// The X–Y view of the mixture error on the same log, shown again as the page does when it is shown:
// the drive copied out of the store, judged and binned off the GUI thread, its points drawn. Goal:
// under 100 ms from the request to the drawn view. Measured: 82-85 ms, of which 26 ms on the GUI
// thread (the copy and the drawing), 505 points.
//
// Runs with QT_QPA_PLATFORM=offscreen unless another platform is set.

#include "converter_sequence.h"
#include "log.h"
#include "log_chart.h"
#include "log_xy_view.h"
#include "main_window.h"
#include "o2_target_grid.h"
#include "window_benchmarks.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cstddef>

namespace {

constexpr std::size_t kTenHours = 3'600'000;
constexpr long kMinute = 6000;

void fillChart(benchmark::State& state, TLogChart& chart, long first, long last) {
    chart.ShowView(first, last);
    state.counters["step"] = static_cast<double>(chart.ViewStep);
    for (auto _ : state) {
        chart.FillChart(chart.ViewStep);
        // The plot is drawn into its buffer at once; the widget shows the buffer at the next paint.
        QApplication::processEvents();
    }
}

// Steps the cursor to and fro in the view first..last, as the arrow keys do.
void moveCursor(benchmark::State& state, TLogChart& chart, QCustomPlot& plot, long first, long last,
                Qt::KeyboardModifiers modifiers) {
    chart.ShowView(first, last);
    chart.MoveCursor((first + last) / 2);
    QApplication::processEvents();
    int fullReplots = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&plot, &QCustomPlot::afterReplot, [&fullReplots] { ++fullReplots; });
    bool right = true;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, modifiers);
        QApplication::sendEvent(&plot, &key);
        right = !right;
        QApplication::processEvents();
    }
    QObject::disconnect(counting);
    state.counters["full_replots"] = fullReplots;
}

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, [](TForm1& form) {
        auto* pages = form.findChild<QTabWidget*>("MainPageControl");
        auto* logPage = form.findChild<QWidget*>("LogTabSheet");
        if (!pages || !logPage)
            return false;
        pages->setCurrentWidget(logPage);
        QApplication::processEvents();
        for (const LogSample& sample : ConverterSequence(kTenHours))
            form.LiveData()->Store().append(sample);
        TLogChart* chart = &form.LiveData()->Chart();

        benchmark::RegisterBenchmark("BM_FillChart/whole_log", [chart](benchmark::State& state) {
            fillChart(state, *chart, 0, static_cast<long>(kTenHours) - 1);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_FillChart/a_minute", [chart](benchmark::State& state) {
            const long middle = static_cast<long>(kTenHours) / 2;
            fillChart(state, *chart, middle, middle + kMinute);
        })->Unit(benchmark::kMillisecond);
        auto* plot = form.findChild<QCustomPlot*>("ChartLog");
        if (!plot)
            return false;
        plot->setFocus();
        benchmark::RegisterBenchmark("BM_MoveCursor/whole_log/sample", [chart,
                                                                        plot](benchmark::State& state) {
            moveCursor(state, *chart, *plot, 0, static_cast<long>(kTenHours) - 1, Qt::NoModifier);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_MoveCursor/whole_log/second", [chart,
                                                                        plot](benchmark::State& state) {
            moveCursor(state, *chart, *plot, 0, static_cast<long>(kTenHours) - 1, Qt::ShiftModifier);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_MoveCursor/a_minute/sample", [chart, plot](benchmark::State& state) {
            const long middle = static_cast<long>(kTenHours) / 2;
            moveCursor(state, *chart, *plot, middle, middle + kMinute, Qt::NoModifier);
        })->Unit(benchmark::kMillisecond);
        // The simulated converter reads out as an Innovate MTX-L; its ECU aims at 14.7 at part load.
        form.findChild<QComboBox*>("ComboBoxO2")->setCurrentIndex(1);
        form.O2Grid()->Model().FillTargets(147);
        auto* xyView = form.findChild<TLogXYView*>("LogXYView");
        auto* xyButton = form.findChild<QPushButton*>("ButtonLogXY");
        if (!xyView || !xyButton)
            return false;
        benchmark::RegisterBenchmark("BM_XYView/whole_log", [xyView, xyButton](benchmark::State& state) {
            xyButton->setChecked(true);
            xyView->WaitForBuild();
            for (auto _ : state) {
                xyView->Refresh();
                xyView->WaitForBuild();
                QApplication::processEvents();
            }
            int points = 0;
            for (int graph = 0; graph < xyView->Plot()->graphCount(); ++graph)
                points += xyView->Plot()->graph(graph)->dataCount();
            state.counters["points"] = points;
            xyButton->setChecked(false);
        })->Unit(benchmark::kMillisecond);
        return true;
    });
}
