// zarni_live_bench: a live run under its real load. The simulated converter (converter-sim, a process
// of its own) streams at the full packet rate into the real serial port, the live reader thread and
// the log store, which already holds one hour of samples; every 100 ms the main thread does the
// dashboard tick's own work, and the run is recorded on disk as every live run is (a writer thread
// appending and syncing at least twice a second). Reports what was sent, stored and recorded, the
// tick's work and our CPU use, and exits non-zero when a goal is missed.
//
// Goals: no packet lost with the recording on, the recording holding every stored sample, the tick's
// work under 2 ms, under 5 % of a core. Measured on a two-core EPYC virtual machine (Debug build,
// the other core busy): 6001 packets sent, 6001 arrived, 0 missing, every one in order; 366000
// samples recorded, the file the store's own; tick work 0.03 ms median, 0.14 ms worst; CPU 1.3 %.

#include "bench_options.h"
#include "bench_reader_host.h"
#include "bench_recording.h"
#include "com_port.h"
#include "converter_model.h"
#include "converter_protocol.h"
#include "converter_sequence.h"
#include "live_processing.h"
#include "live_reader.h"
#include "log_store.h"
#include "simulator_process.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kDefaultSeconds = 60;
constexpr std::size_t kOneHour = 360000; // samples at one per 10 ms
constexpr auto kTickInterval = 100ms;
constexpr auto kPacketInterval = std::chrono::milliseconds(ConverterModel::kPacketIntervalMs);
// After the stop command the reader ends by itself one read time-out after the last packet.
constexpr auto kReaderEndLimit = kComTimeout + 4s;
// The sensor type and separator the dashboard text is made with.
constexpr int kSensorType = 0;
constexpr char kSeparator = '.';

// The packets sent are known from the stream's duration only (the simulator runs in another process
// and does not report them); the start and stop commands reach it within this many packet times.
constexpr long long kSentTolerance = 2;

constexpr double kWorstTickGoalMs = 2.0;
constexpr double kCpuGoalPercent = 5.0;

void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: zarni_live_bench [--seconds N] [--simulator PATH]\n"
                 "Streams from the simulated converter through the serial port, the live reader and\n"
                 "the log store (prefilled with one hour of samples), ticking every 100 ms and\n"
                 "recording the run into a temporary folder removed at exit.\n"
                 "  --seconds N       streaming time, default %d\n"
                 "  --simulator PATH  the converter-sim program, default %s\n",
                 kDefaultSeconds, ZARNI_CONVERTER_SIM);
}

// User plus system time of every thread of this process so far (not of the simulator, a child we do
// not wait for until the end).
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// What the dashboard tick works out, kept so the work cannot be optimised away and shown at the end.
struct TickOutcome {
    TMsgDashData dash;
    MafWindow window;
};

// The tick's own work: the dashboard record of the newest sample and, once enough samples are there,
// the correction window of the newest ones. Each copy takes the store's lock, as the tick does.
TickOutcome tickWork(const LogStore& store) {
    TickOutcome outcome;
    const std::vector<LogSample> newest = store.newest(1);
    if (newest.empty())
        return outcome;
    outcome.dash = makeDashData(newest.back(), kSensorType, kSeparator);
    const std::vector<LogSample> recent = store.newest(kAutocorrMinSamples);
    if (recent.size() == kAutocorrMinSamples)
        outcome.window = correctionWindow(recent);
    return outcome;
}

struct Figures {
    Clock::duration streaming{};
    double cpu = 0; // seconds while streaming
    long long packetsSent = 0;
    std::size_t samplesStored = 0;
    std::size_t samplesInSequence = 0; // the first stored samples that match the converter's packets
    bool signOfLife = false;           // the converter answered the start command
    bool stoppedEarly = false;         // the reader ended the run before the stop command
    bool readerEnded = false;          // by the short read after the stop, as it should
    std::vector<std::string> failures;
    std::vector<Clock::duration> ticks;
    TickOutcome lastTick;
    RecordingOutcome recording;
};

// The stored samples from the prefill on, checked against the packets the converter sends: how many
// of the first ones match, in order.
std::size_t samplesInSequence(LogStore& store) {
    LogStore::View view = store.lock();
    const std::size_t stored = view.size() - kOneHour;
    // Packet 0 is the sign of life.
    const std::vector<LogSample> expected = ConverterSequence(stored + 1);
    std::size_t matching = 0;
    while (matching < stored && view[kOneHour + matching] == expected[matching + 1])
        ++matching;
    return matching;
}

// Streams for the given time and ends the run as the reader sees a converter that stopped: the stop
// command, then the reader's short read once the last packet is in.
Figures stream(const BenchOptions& options) {
    SimulatorProcess simulator(options.simulator);
    LogStore store;
    for (const LogSample& sample : ConverterSequence(kOneHour))
        store.append(sample);

    TComPort port;
    port.SetPortName(simulator.SlavePath());
    port.Open();
    BenchReaderHost host;
    LiveRunFlags flags;
    std::atomic<bool> portFree{true};
    port.ClearInput();
    port.ClearOutput();

    Figures figures;
    figures.ticks.reserve(static_cast<std::size_t>(options.seconds) * 10 + 1);
    const double cpuStart = cpuSeconds();
    sendStreamStart(port);
    const auto start = Clock::now();
    // Started where the log page starts it, after the start command and before the reader. Its first
    // write takes the prefilled hour too, which a run an hour old would have written long before: a
    // harder start than a real one.
    BenchRecording recording(store);
    // Last: joined before anything it uses goes away.
    auto reader = std::make_unique<TLogThread>(port, store, flags, portFree, host);

    const auto end = start + std::chrono::seconds(options.seconds);
    auto nextTick = start + kTickInterval;
    while (nextTick <= end) {
        // The reader ends the run early only when the converter falls silent or the port fails.
        if (host.RunUntil(nextTick)) {
            figures.stoppedEarly = true;
            break;
        }
        const auto tickStart = Clock::now();
        figures.lastTick = tickWork(store);
        figures.ticks.push_back(Clock::now() - tickStart);
        nextTick += kTickInterval;
    }
    // Streaming ends as the stop command goes out: the converter sends nothing after it, and the
    // line's settle that follows it is no streaming time.
    figures.streaming = Clock::now() - start;
    if (!figures.stoppedEarly)
        sendStreamStop(port);
    figures.cpu = cpuSeconds() - cpuStart;

    figures.readerEnded = !figures.stoppedEarly && host.RunUntil(Clock::now() + kReaderEndLimit);
    reader.reset();
    port.Close();
    figures.recording = recording.Finish();

    figures.failures = host.Failures();
    figures.signOfLife = flags.DataReceived;
    figures.packetsSent = figures.streaming / kPacketInterval + 1;
    figures.samplesStored = store.size() - kOneHour;
    figures.samplesInSequence = samplesInSequence(store);
    return figures;
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

// Prints the table; true when every goal is met.
bool report(const BenchOptions& options, Figures& figures) {
    std::sort(figures.ticks.begin(), figures.ticks.end());
    const double medianTick =
        figures.ticks.empty() ? 0 : milliseconds(figures.ticks[figures.ticks.size() / 2]);
    const double worstTick = figures.ticks.empty() ? 0 : milliseconds(figures.ticks.back());
    const double wall = std::chrono::duration<double>(figures.streaming).count();
    const double cpuPercent = wall > 0 ? 100.0 * figures.cpu / wall : 0;
    // The sign of life arrives too but is not stored.
    const long long arrived = static_cast<long long>(figures.samplesStored) + (figures.signOfLife ? 1 : 0);
    const long long missing = figures.packetsSent - arrived;

    const bool inSequence = figures.samplesInSequence == figures.samplesStored;
    const bool nothingLost = figures.readerEnded && figures.failures.empty() && inSequence &&
                             missing <= kSentTolerance && figures.samplesStored > 0;
    const bool recorded = figures.recording.failure.empty() && figures.recording.matchesStore;
    const bool tickMet = !figures.ticks.empty() && worstTick < kWorstTickGoalMs;
    const bool cpuMet = cpuPercent < kCpuGoalPercent;

    std::printf("Live stream: %d s asked, %.3f s streamed; store prefilled with %zu samples (one hour)\n\n",
                options.seconds, wall, kOneHour);
    std::printf("%-46s %14s   %-10s %s\n", "", "figure", "goal", "");
    std::printf("%-46s %14lld\n", "packets sent by the simulator (from time) *", figures.packetsSent);
    std::printf("%-46s %14lld\n", "packets arrived (stored + sign of life)", arrived);
    std::printf("%-46s %14zu\n", "samples stored", figures.samplesStored);
    std::printf("%-46s %14zu\n", "  of them in the converter's packet order", figures.samplesInSequence);
    std::printf("%-46s %14lld   %-10s %s\n", "packets missing (sent - arrived) *", missing, "0",
                verdict(nothingLost));
    std::printf("%-46s %14zu\n", "samples recorded on disk (prefill included)",
                figures.recording.samplesRecorded);
    std::printf("%-46s %14s   %-10s %s\n", "  the recording is the store's .log file",
                recorded ? "yes" : "no", "yes", verdict(recorded));
    std::printf("%-46s %14zu\n", "ticks", figures.ticks.size());
    std::printf("%-46s %11.4f ms\n", "tick work, median", medianTick);
    std::printf("%-46s %11.4f ms   %-10s %s\n", "tick work, worst", worstTick, "< 2 ms", verdict(tickMet));
    std::printf("%-46s %12.2f %%   %-10s %s\n", "CPU while streaming (user+sys / wall, 1 core)", cpuPercent,
                "< 5 %", verdict(cpuMet));
    std::printf("\n* The simulator runs in its own process and does not report what it sent: one packet\n"
                "  per %lld ms from the start command to the stop command, plus the one at the start.\n"
                "  The start and stop reach it within about a packet time, so up to %lld missing\n"
                "  packets are the clock's, not losses. Every stored sample is also compared with the\n"
                "  converter model's packet at its place, which shows any lost or shifted packet.\n",
                static_cast<long long>(ConverterModel::kPacketIntervalMs), kSentTolerance);
    std::printf("\nLast tick: MAF %d, output %d, %d rpm, TPS %s, O2 %s, correction window %d..%d\n",
                figures.lastTick.dash.MafIn, figures.lastTick.dash.ConverterOut, figures.lastTick.dash.Rpm,
                figures.lastTick.dash.TpsText.c_str(), figures.lastTick.dash.O2Text.c_str(),
                figures.lastTick.window.start, figures.lastTick.window.end);
    if (figures.stoppedEarly)
        std::printf("The reader ended the run before the stop command.\n");
    else if (!figures.readerEnded)
        std::printf("The reader did not end by itself after the stop command.\n");
    for (const std::string& failure : figures.failures)
        std::printf("Read failure: %s\n", failure.c_str());
    if (!figures.recording.failure.empty())
        std::printf("Recording failure: %s\n", figures.recording.failure.c_str());
    return nothingLost && recorded && tickMet && cpuMet;
}

} // namespace

int main(int argc, char** argv) {
    bool helpAsked = false;
    const std::optional<BenchOptions> options =
        parseBenchOptions(argc, argv, "zarni_live_bench", {kDefaultSeconds, ZARNI_CONVERTER_SIM}, helpAsked);
    if (!options) {
        printUsage(helpAsked ? stdout : stderr);
        return helpAsked ? 0 : 2;
    }
    try {
        Figures figures = stream(*options);
        return report(*options, figures) ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zarni_live_bench: %s\n", failure.what());
        return 2;
    }
}
