// zarni_dashboard_cpu_bench: what the dashboard costs during a live run. The real main window streams
// from the simulated converter (converter-sim, a process of its own, so that its work is not counted
// as ours) at the line's pace, 100 packets a second, through the real serial port, with
// autocorrection on and the run recorded on disk, as every live run is. The run alternates between the
// dashboard page and the main page, five times each (in the order D O, O D, D O, ...: a drift of
// the machine's load weighs on both alike), each shown for a settling time and then measured.
// Runs with QT_QPA_PLATFORM=offscreen unless another platform is set: widgets still paint into the
// window's backing store as on a screen; only the hand-over of the finished picture to a display is
// missing.
//
// Measured: the process's processor time (user and system, all threads, getrusage) over wall time;
// the main thread's own; and the main thread's time by what each delivered event ran (event_profile.h).
//
// Goals: the median of the dashboard's runs under 3 % of one core; the dashboard adds under 1 % to
// the median of the runs with the main page shown.

#include "bench_options.h"
#include "event_profile.h"
#include "headless_application.h"
#include "live_window.h"
#include "log.h"
#include "main_window.h"
#include "message_box_recorder.h"
#include "program_identity.h"
#include "progress_window.h"
#include "simulator_process.h"
#include "thread_times.h"

#include <QAction>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Default length in seconds of each measured run; it is also the default passed to the option
// parser and printed in the usage text.
constexpr int kDefaultSeconds = 20;
// Number of run pairs, so a full benchmark has 2 * kRuns = 10 phases; the goal verdicts count only
// when exactly that many were measured.
constexpr int kRuns = 5;
// Waited once after Start, before the first measured phase, so that nothing of the run's start-up
// lands in any phase.
constexpr auto kWarmUp = 10s;
// After a page change: its first paints and layouts are not what a page costs while it stays.
constexpr auto kSettle = 2s;
// How long the reader is given to end after Stop; it is polled in 100 ms slices, and if it still
// runs at the limit, readerEnded is false and the run verdict is missed.
constexpr auto kReaderEndLimit = 5s;
// Compared with the median process use of the dashboard runs, in % of one core.
constexpr double kDashboardGoal = 3.0;
// Compared with the dashboard runs' median minus the main page runs' median, in % of one core.
constexpr double kAddedGoal = 1.0;
// The breakdown prints at most this many named lines; the lines after them are summed into one
// "the rest" line.
constexpr std::size_t kBreakdownLines = 28;

// Object names of the two tab pages, which showPage is given to pick the page.
const char* const kDashboardPage = "DashboardTabSheet";
const char* const kOtherPage = "MainTabSheet";

// main calls this with stdout when help was asked for and with stderr when the options were wrong.
void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: zarni_dashboard_cpu_bench [--seconds N] [--simulator PATH]\n"
                 "Streams from the simulated converter into the configurator's main window and measures\n"
                 "the process's processor use with the dashboard page shown and with the main page shown,\n"
                 "%d runs each, alternating, and where the main thread's time goes.\n"
                 "  --seconds N       length of each measured run, default %d\n"
                 "  --simulator PATH  the converter-sim program, default %s\n",
                 kRuns, kDefaultSeconds, ZARNI_CONVERTER_SIM);
}

double seconds(std::chrono::nanoseconds d) {
    return std::chrono::duration<double>(d).count();
}

// A snapshot of cumulative counters. Only the difference between two marks means anything; samples
// is the store's size, so its growth counts the packets stored in between.
struct Mark {
    Clock::time_point at;
    std::chrono::nanoseconds process{};
    std::chrono::nanoseconds mainThread{};
    std::size_t samples = 0;
    ProfiledApplication::Profile profile;
    std::map<int, ThreadTime> threads;
};

// The tick profile is copied into the mark, because Totals returns a reference to a map that later
// deliveries keep changing.
Mark takeMark(ProfiledApplication& app, TForm1& form) {
    return {Clock::now(),
            ProfiledApplication::ProcessCpuTime(),
            ProfiledApplication::ThreadCpuTime(),
            form.LiveData()->Store().size(),
            app.Totals(),
            takeThreadTimes()};
}

// One measured run of one page. The uses are processor time over wall time in percent: 0.6 s of
// processor time in 20 s of wall time is 3 %.
struct Phase {
    bool dashboard = false;
    double wall = 0;       // s
    double processUse = 0; // % of one core
    double mainUse = 0;
    double packetsPerSecond = 0;
    ProfiledApplication::Profile profile;
    std::map<int, ThreadTime> threads;
};

// Shows the page, lets it settle for kSettle outside the measurement, then measures for length
// counted from the first mark. packetsPerSecond comes from the store's growth: 2000 samples in 20
// s is 100 a second.
Phase measure(ProfiledApplication& app, TForm1& form, bool dashboard, std::chrono::seconds length) {
    showPage(form, dashboard ? kDashboardPage : kOtherPage);
    runEventLoopUntil(Clock::now() + kSettle);
    const Mark begin = takeMark(app, form);
    runEventLoopUntil(begin.at + length);
    const Mark end = takeMark(app, form);
    Phase phase;
    phase.dashboard = dashboard;
    phase.wall = seconds(end.at - begin.at);
    phase.processUse = 100.0 * seconds(end.process - begin.process) / phase.wall;
    phase.mainUse = 100.0 * seconds(end.mainThread - begin.mainThread) / phase.wall;
    phase.packetsPerSecond = static_cast<double>(end.samples - begin.samples) / phase.wall;
    // The difference keeps only names delivered at least once during the phase.
    phase.profile = profileDifference(end.profile, begin.profile);
    phase.threads = threadTimeDifference(end.threads, begin.threads);
    return phase;
}

// Everything report needs: the phases in measured order (a pair per run), the profiler's own cost
// per event, the machine load around the runs and how the live run ended.
struct Figures {
    std::vector<Phase> phases;
    std::chrono::nanoseconds overheadPerEvent{};
    std::string loadAtStart;
    std::string loadAtEnd;
    bool wentToTheEnd = false;
    bool readerEnded = false;
    QStringList messages;
};

// Starts the simulator, builds the window as the program does, connects it to the simulator's port
// and starts the live run. A failed start throws, which main turns into exit code 2.
Figures benchmark(ProfiledApplication& app, const BenchOptions& options) {
    SimulatorProcess simulator(options.simulator);
    MessageBoxRecorder boxes;
    // As the program's entry creates them.
    TForm1 form;
    form.show();
    TForm2 progress(&form);
    progress.FormCreate(form.WorkingTable());
    form.AdoptProgressWindow(&progress);

    connectToPort(form, simulator.SlavePath());
    setUpAutocorrection(form);
    // From here on, the timer events of the live tick timer are counted under the "live tick" name
    // instead of the timer's class.
    app.NameTicksOf(&control<QTimer>(form, "LiveTickTimer"));

    Figures figures;
    // Measured before the live run starts and before any mark, so its 20000 probe rounds count in
    // no phase.
    figures.overheadPerEvent = app.OverheadPerEvent();
    figures.loadAtStart = machineLoad();
    control<QAction>(form, "ActionStart").trigger();
    if (!liveRunGoingOn(form))
        throw std::runtime_error("the live run did not start");
    // Past the connection, the store's first chunk and the autocorrection's first 121 samples.
    runEventLoopUntil(Clock::now() + kWarmUp);

    // If the live run ends early, the loop stops with fewer than 2 * kRuns phases, and every
    // verdict that requires the full count is missed.
    for (int run = 0; run < kRuns && liveRunGoingOn(form); ++run) {
        const bool dashboardFirst = run % 2 == 0;
        for (const bool dashboard : {dashboardFirst, !dashboardFirst}) {
            figures.phases.push_back(measure(app, form, dashboard, std::chrono::seconds(options.seconds)));
            std::printf("run %d, %-10s %6.2f %% of a core (main thread %5.2f %%), %.1f packets/s, load %s\n",
                        run + 1, dashboard ? "dashboard" : "main page", figures.phases.back().processUse,
                        figures.phases.back().mainUse, figures.phases.back().packetsPerSecond,
                        machineLoad().c_str());
            // Flushed so that each phase's line shows as soon as it ends, even when stdout goes to
            // a pipe or a file.
            std::fflush(stdout);
        }
    }
    // A run that is still live at the end but lost phases does not count as having gone to the
    // end.
    figures.wentToTheEnd = liveRunGoingOn(form) && figures.phases.size() == 2 * kRuns;
    figures.loadAtEnd = machineLoad();

    control<QAction>(form, "ActionStop").trigger();
    const Clock::time_point stopLimit = Clock::now() + kReaderEndLimit;
    // Each 100 ms slice runs the event loop, so the stop and the reader's last hand-offs are
    // handled while waiting.
    while (form.LiveData()->Live().ReaderRunning() && Clock::now() < stopLimit)
        runEventLoopUntil(Clock::now() + 100ms);
    figures.readerEnded = !form.LiveData()->Live().ReaderRunning();
    // Every message box shown at any point of the run is collected; a single one fails the run
    // verdict in report.
    for (const MessageBoxRecorder::Box& box : boxes.Boxes())
        figures.messages << box.text;
    return figures;
}

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

// Takes the values by copy so the sort leaves the caller's order intact. With an even count the
// median is the mean of the middle two ({1, 2, 3, 4} gives 2.5); an empty list gives all zeros.
Spread spread(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

// The member pointer picks the figure, for example &Phase::processUse or &Phase::mainUse, from the
// phases of one page.
std::vector<double> uses(const std::vector<Phase>& phases, bool dashboard, double Phase::*use) {
    std::vector<double> values;
    for (const Phase& phase : phases)
        if (phase.dashboard == dashboard)
            values.push_back(phase.*use);
    return values;
}

// Each dashboard run against the main page run measured next to it in the same pair.
std::vector<double> pairDifferences(const std::vector<Phase>& phases) {
    std::vector<double> differences;
    // Steps over the phases two at a time, since each run adds one dashboard and one main page
    // phase; an odd phase left at the end is ignored.
    for (std::size_t i = 0; i + 1 < phases.size(); i += 2) {
        // The order inside a pair alternates between runs, so the dashboard phase is picked by its
        // flag and not by its position.
        const Phase& dashboard = phases[i].dashboard ? phases[i] : phases[i + 1];
        const Phase& other = phases[i].dashboard ? phases[i + 1] : phases[i];
        differences.push_back(dashboard.processUse - other.processUse);
    }
    return differences;
}

struct Summed {
    ProfiledApplication::Profile profile;
    double wall = 0;
};

// Adds up wall time and each name's own time and count over the phases of one page, so the rates
// printed later are over all of that page's time together.
Summed sumOf(const std::vector<Phase>& phases, bool dashboard) {
    Summed sum;
    for (const Phase& phase : phases) {
        if (phase.dashboard != dashboard)
            continue;
        sum.wall += phase.wall;
        for (const auto& [name, entry] : phase.profile) {
            sum.profile[name].own += entry.own;
            sum.profile[name].count += entry.count;
        }
    }
    return sum;
}

// Milliseconds of the main thread a second, events a second and microseconds an event of one name.
void printEntry(const ProfiledApplication::Entry& entry, double wall) {
    // A zero wall time prints zeros instead of dividing by zero. Example: 3 ms of own time over
    // 100 events in 10 s gives 0.3 ms/s, 10 events/s and 30 us/event.
    const double ms = wall > 0 ? 1000.0 * seconds(entry.own) / wall : 0;
    const double perSecond = wall > 0 ? static_cast<double>(entry.count) / wall : 0;
    const double us = entry.count > 0 ? 1e6 * seconds(entry.own) / static_cast<double>(entry.count) : 0;
    std::printf("  %8.3f %8.1f %9.1f", ms, perSecond, us);
}

// The lines start with every name seen in dashboard runs; names seen only in main page runs are
// added with an empty dashboard entry, so each name shows once with both columns.
void printBreakdown(const std::vector<Phase>& phases) {
    const Summed dashboard = sumOf(phases, true);
    const Summed other = sumOf(phases, false);
    std::vector<std::pair<std::string, ProfiledApplication::Entry>> lines(dashboard.profile.begin(),
                                                                          dashboard.profile.end());
    for (const auto& [name, entry] : other.profile)
        if (!dashboard.profile.count(name))
            lines.push_back({name, {}});
    // Sorted by the larger of the two pages' own times, so an event that is costly on either page
    // comes out near the top.
    std::sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
        const auto otherOwn = [&](const std::string& name) {
            const auto found = other.profile.find(name);
            return found == other.profile.end() ? std::chrono::nanoseconds{} : found->second.own;
        };
        return std::max(a.second.own, otherOwn(a.first)) > std::max(b.second.own, otherOwn(b.first));
    });
    std::printf("\nWhere the main thread's time goes, by event delivered (each its own time, without the\n"
                "deliveries nested in it), summed over the runs of each page:\n\n");
    std::printf("%-78s %33s %33s\n", "", "dashboard shown", "main page shown");
    std::printf("%-78s  %8s %8s %9s  %8s %8s %9s\n", "receiver, event", "ms/s", "events/s", "us/event",
                "ms/s", "events/s", "us/event");
    ProfiledApplication::Entry restDashboard, restOther;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [name, entry] = lines[i];
        const auto found = other.profile.find(name);
        const ProfiledApplication::Entry otherEntry =
            found == other.profile.end() ? ProfiledApplication::Entry{} : found->second;
        // Lines past kBreakdownLines are not printed; their times and counts go into the rest,
        // separately for each page.
        if (i >= kBreakdownLines) {
            restDashboard.own += entry.own;
            restDashboard.count += entry.count;
            restOther.own += otherEntry.own;
            restOther.count += otherEntry.count;
            continue;
        }
        // The precision of .78 cuts long names to the column's 78 characters.
        std::printf("%-78.78s", name.c_str());
        printEntry(entry, dashboard.wall);
        printEntry(otherEntry, other.wall);
        std::printf("\n");
    }
    // The rest line appears only when some line was folded into it.
    if (lines.size() > kBreakdownLines) {
        std::printf("%-78s", "the rest");
        printEntry(restDashboard, dashboard.wall);
        printEntry(restOther, other.wall);
        std::printf("\n");
    }
}

// Each thread's share of a core, by thread, over the runs of each page.
void printThreads(const std::vector<Phase>& phases) {
    // Both arrays are indexed by the phase's dashboard flag: 1 for the dashboard runs, 0 for the
    // main page runs. A thread name is the last one seen for that id.
    std::map<int, std::string> names;
    std::map<int, std::chrono::nanoseconds> used[2];
    double wall[2] = {0, 0};
    for (const Phase& phase : phases) {
        wall[phase.dashboard] += phase.wall;
        for (const auto& [tid, time] : phase.threads) {
            names[tid] = time.name;
            used[phase.dashboard][tid] += time.used;
        }
    }
    std::printf("\nBy thread (the scheduler's count), %% of one core:\n%-8s %-18s %12s %12s\n", "thread",
                "name", "dashboard", "main page");
    // Reading used[...][tid] for a thread that never ran during one page's phases inserts a zero,
    // so that column shows 0.
    for (const auto& [tid, name] : names)
        std::printf("%-8d %-18s %12.2f %12.2f\n", tid, name.c_str(),
                    wall[1] > 0 ? 100.0 * seconds(used[1][tid]) / wall[1] : 0,
                    wall[0] > 0 ? 100.0 * seconds(used[0][tid]) / wall[0] : 0);
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

// Prints the per-phase table, the spreads, the per-thread and per-event breakdowns and the
// profiler's own cost. True only when the dashboard goal, the added goal and the run verdict are
// all met.
bool report(const BenchOptions& options, const Figures& f) {
    std::printf("\nDashboard CPU: %d runs of %d s on each page (after %lld s settling each), offscreen "
                "platform unless QT_QPA_PLATFORM says otherwise.\n",
                kRuns, options.seconds, static_cast<long long>(kSettle.count()));
    std::printf("\n%-4s %-10s %8s %10s %11s %13s %15s\n", "run", "page", "wall s", "packets/s", "process %",
                "main thread %", "other threads %");
    for (std::size_t i = 0; i < f.phases.size(); ++i) {
        const Phase& p = f.phases[i];
        std::printf("%-4zu %-10s %8.1f %10.2f %11.2f %13.2f %15.2f\n", i / 2 + 1,
                    p.dashboard ? "dashboard" : "main page", p.wall, p.packetsPerSecond, p.processUse,
                    p.mainUse, p.processUse - p.mainUse);
    }
    const Spread dashboard = spread(uses(f.phases, true, &Phase::processUse));
    const Spread other = spread(uses(f.phases, false, &Phase::processUse));
    const Spread dashboardMain = spread(uses(f.phases, true, &Phase::mainUse));
    const Spread otherMain = spread(uses(f.phases, false, &Phase::mainUse));
    const Spread pairs = spread(pairDifferences(f.phases));
    // The added figure is the difference of the two medians; the pairs' own differences are
    // printed below it only for comparison.
    const double added = dashboard.median - other.median;
    const bool dashboardMet = f.phases.size() == 2 * kRuns && dashboard.median < kDashboardGoal;
    const bool addedMet = f.phases.size() == 2 * kRuns && added < kAddedGoal;
    // The run verdict needs all three: the run lasted to the end, the reader ended after Stop and
    // no message box was shown.
    const bool runMet = f.wentToTheEnd && f.readerEnded && f.messages.isEmpty();

    std::printf("\n%-52s %8s %8s %8s   %-8s %s\n", "process, % of one core", "min", "median", "max", "goal",
                "");
    std::printf("%-52s %8.2f %8.2f %8.2f   %-8s %s\n", "dashboard shown", dashboard.min, dashboard.median,
                dashboard.max, "< 3 %", verdict(dashboardMet));
    std::printf("%-52s %8.2f %8.2f %8.2f\n", "main page shown", other.min, other.median, other.max);
    std::printf("%-52s %8s %8.2f %8s   %-8s %s\n", "the dashboard adds (median - median)", "", added, "",
                "< 1 %", verdict(addedMet));
    std::printf("%-52s %8.2f %8.2f %8.2f\n", "  each run pair's difference", pairs.min, pairs.median,
                pairs.max);
    std::printf("%-52s %8.2f %8.2f %8.2f\n", "main thread, dashboard shown", dashboardMain.min,
                dashboardMain.median, dashboardMain.max);
    std::printf("%-52s %8.2f %8.2f %8.2f\n", "main thread, main page shown", otherMain.min, otherMain.median,
                otherMain.max);
    printThreads(f.phases);
    printBreakdown(f.phases);

    std::int64_t events = 0;
    double wall = 0;
    for (const Phase& phase : f.phases) {
        wall += phase.wall;
        for (const auto& [name, entry] : phase.profile)
            events += entry.count;
    }
    const double eventsPerSecond = wall > 0 ? static_cast<double>(events) / wall : 0;
    // The last figure is events a second times the overhead in ns times 1e-7, which gives % of one
    // core: 2000 events a second at 500 ns each is 1 ms a second, that is 0.1 %.
    std::printf("\nThe profile itself: %.0f events a second timed, about %.2f us each to time, so about "
                "%.3f %% of a core of the figures above is the benchmark's.\n",
                eventsPerSecond, 1e-3 * static_cast<double>(f.overheadPerEvent.count()),
                eventsPerSecond * 1e-7 * static_cast<double>(f.overheadPerEvent.count()));
    std::printf("%-52s %8s   %-8s %s\n", "the run went on to the end, no message", runMet ? "yes" : "no",
                "yes", verdict(runMet));
    if (!f.wentToTheEnd)
        std::printf("The live run ended before its time.\n");
    if (!f.readerEnded)
        std::printf("The reader did not end after the stop.\n");
    for (const QString& text : f.messages)
        std::printf("Message shown: %s\n", text.toUtf8().constData());
    std::printf("\nMachine load (1, 5, 15 min): %s at the start, %s at the end. Processor time is the\n"
                "process's own, so other processes distort it little; they still share the caches.\n",
                f.loadAtStart.c_str(), f.loadAtEnd.c_str());
    return dashboardMet && addedMet && runMet;
}

} // namespace

// Exit codes: 0 for help or all goals met, 1 when a goal or the run verdict was missed, 2 for
// wrong options, failed folders or an exception.
int main(int argc, char** argv) {
    bool helpAsked = false;
    const std::optional<BenchOptions> options = parseBenchOptions(
        argc, argv, "zarni_dashboard_cpu_bench", {kDefaultSeconds, ZARNI_CONVERTER_SIM}, helpAsked);
    if (!options) {
        printUsage(helpAsked ? stdout : stderr);
        return helpAsked ? 0 : 2;
    }
    // Must come before the application object is built, since Qt picks its platform when the
    // application is constructed.
    useOffscreenPlatformUnlessSet();
    // The window keeps its settings and records its runs in per-user folders: temporary ones of this run.
    const TemporaryUserFolders userFolders;
    if (!userFolders.isValid())
        return 2;
    ProfiledApplication app(argc, argv);
    useProgramIdentity(kConfiguratorName);
    // The program's own style: what it paints is what the user sees.
    if (QStyle* style = QStyleFactory::create("Fusion"))
        app.setStyle(style);
    // Exceptions from the run, such as a live run that did not start or an unreadable /proc, end
    // the program with code 2 and no report.
    try {
        const Figures figures = benchmark(app, *options);
        return report(*options, figures) ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zarni_dashboard_cpu_bench: %s\n", failure.what());
        return 2;
    }
}
