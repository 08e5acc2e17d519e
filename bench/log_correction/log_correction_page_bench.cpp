// zarni_log_correction_bench: the correction from recorded drives as the user meets it.
//
// BM_PageOnTenHours: the log correction page opened in the real window on a 10-hour log (3.6 M
// samples of the simulated converter's drive) until the proposal is shown: the drive copied out of
// the store, analysed off the GUI thread, the chart and hit map drawn. A 1 ms timer runs meanwhile;
// "longest_stall_ms" is the longest the event loop went without serving it (goal: under 50 ms).
//
// BM_DrivesToTheBand: on the simulated engine with its non-linear meter, drives recorded with the
// recorder, read back, proposed, applied and written, as the link tests do; counts the drives until
// every visited range's burnt mixture is within 0.3 AFR of its target (AFR sensor) and reports the time
// the whole loop takes per drive.
//
// Measured in the Release build on a two-core EPYC virtual machine (medians of 5): the page 97 ms from
// the tab to the drawn proposal, the longest stall 15 ms (14-19; 40-103 ms while the drive was still
// copied on the GUI thread); 3 applied drives to the band.
//
// Runs with QT_QPA_PLATFORM=offscreen unless another platform is set.

#include "converter_sequence.h"
#include "log.h"
#include "log_correction_drive.h"
#include "log_correction_page.h"
#include "main_window.h"
#include "o2_target_grid.h"
#include "table.h"
#include "window_benchmarks.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kTenHours = 3'600'000;
constexpr double kBand = 0.3;
constexpr int kMostDrives = 8;

void pageOnTenHours(benchmark::State& state, TForm1& form) {
    auto* pages = form.findChild<QTabWidget*>("MainPageControl");
    auto* tablePages = form.findChild<QTabWidget*>("TablePageControl");
    auto* page = form.findChild<TLogCorrectionPage*>("TabSheetLogCorrection");
    double longestStall = 0;
    for (auto _ : state) {
        tablePages->setCurrentIndex(0);
        pages->setCurrentIndex(0);
        QApplication::processEvents();

        QElapsedTimer sinceLastTick;
        double stall = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            stall = std::max(stall, static_cast<double>(sinceLastTick.nsecsElapsed()) / 1e6);
            sinceLastTick.restart();
        });
        ticks.start(1);
        sinceLastTick.start();
        // As the user opens the page: the tab switches, then the event loop runs until it is drawn.
        bool opened = false;
        QTimer::singleShot(0, [&] {
            opened = true;
            pages->setCurrentIndex(1);
            tablePages->setCurrentWidget(page);
        });
        QApplication::processEvents();
        while (!opened || !page->AnalysisShown())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        stall = std::max(stall, static_cast<double>(sinceLastTick.nsecsElapsed()) / 1e6);
        ticks.stop();
        longestStall = std::max(longestStall, stall);
    }
    state.counters["longest_stall_ms"] = longestStall;
}

void drivesToTheBand(benchmark::State& state) {
    int drivesNeeded = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        CorrectionDriveSetup setup;
        setup.sensorType = 1;
        setup.nonLinearMeter = true;
        setup.targetAfr = [](const TargetGridModel::Choice&) { return EngineModel::kStoichiometricAfr; };
        setup.grid = SimulatedEngineGrid(setup.sensorType, setup.targetAfr);
        setup.folder = folder.path().toStdString();
        CorrectionDrives drives(setup);
        std::vector<int> visited;
        const CorrectionDriveReport first = drives.Drive();
        for (int r = 0; r < kTuningRanges; ++r) {
            if (first.ranges[static_cast<std::size_t>(r)].used >= setup.settings.minSamples)
                visited.push_back(r);
        }
        drivesNeeded = kMostDrives;
        for (int drive = 1; drive < kMostDrives; ++drive) {
            const CorrectionDriveReport report = drives.Drive();
            const bool inBand = std::all_of(visited.begin(), visited.end(), [&](int r) {
                const RangeFigures& burnt = report.ranges[static_cast<std::size_t>(r)].burnt;
                return std::abs(burnt.meanAfr - burnt.meanTargetAfr) <= kBand;
            });
            if (inBand) {
                drivesNeeded = drive; // proposals applied before this drive
                break;
            }
        }
    }
    state.counters["corrections_to_band"] = drivesNeeded;
}

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, [](TForm1& form) {
        form.findChild<QComboBox*>("ComboBoxO2")->setCurrentIndex(1);
        form.O2Grid()->Model().FillTargets(147);
        form.WorkingTable()->ReplaceWithIdentity();
        for (const LogSample& sample : ConverterSequence(kTenHours))
            form.LiveData()->Store().append(sample);

        benchmark::RegisterBenchmark(
            "BM_PageOnTenHours",
            [window = &form](benchmark::State& state) { pageOnTenHours(state, *window); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_DrivesToTheBand", drivesToTheBand)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        return true;
    });
}
