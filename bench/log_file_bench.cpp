// The .log file of a long run, 1 M samples (15 MB, about 2 h 47 min of live data): loading it into the
// store and saving the store, against a plain read and a plain write of the same file.
//
// Goal: loading and saving each within twice the plain read. Measured in the Release build on a
// two-core EPYC virtual machine with ext4 (medians of runs beside other work):
//   plain read 0.9-1.0 ms; load 4.5-4.7 ms (5x; it was 41 ms while a cleared store freed its chunks
//   and samples went in one by one); save 18-20 ms over the last save, 9-11 ms under a new name
//   (the encoding in it 4.5 ms, as before); plain write 7.6-8.8 ms over the file, 3.5-3.8 ms into a
//   new one.
// Neither meets the goal, and with 48-byte samples in memory neither can here: writing the store's
// 48 MB alone (BM_RefillStore) takes 1.7-1.9 ms, twice the read, before a byte is read or decoded;
// a plain write alone takes 4 to 9 times the read. The save forces nothing onto the disk itself, but
// on ext4 the rename that replaces a file writes the new data out first (about 9 ms, half the save;
// the save under a new name shows the save without it). The first load after the program starts,
// into a store that never held anything, takes 40 ms, most of it faulting in 48 MB of new chunks
// (the plain read into fresh memory takes 9 ms).

#include "log_file.h"
#include "log_store.h"
#include "numbered_samples.h"
#include "temporary_folder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSamples = 1'000'000;

// One folder per run holding the saved 1 M sample log, removed at exit.
struct BenchFiles {
    BenchFiles() {
        for (std::size_t n = 0; n < kSamples; ++n)
            store.append(numberedSample(n));
        saveLogFile(log(), store, {20, 230});
        size = static_cast<std::size_t>(fs::file_size(log()));
    }
    fs::path log() const { return folder.path() / "long.log"; }
    fs::path saved() const { return folder.path() / "saved.log"; }
    fs::path plain() const { return folder.path() / "plain.bin"; }

    TemporaryFolder folder;
    LogStore store;
    std::size_t size = 0;
};

BenchFiles& files() {
    static BenchFiles instance;
    return instance;
}

void reportBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files().size));
}

long minorFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults per iteration: what shows whether an iteration touched memory it had not touched before.
class FaultCount {
public:
    explicit FaultCount(benchmark::State& state) : state(state), start(minorFaults()) {}
    ~FaultCount() {
        state.counters["faults"] = benchmark::Counter(static_cast<double>(minorFaults() - start),
                                                      benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state;
    long start;
};

// The log opened for a plain read, with its size.
struct OpenLog {
    OpenLog() : fd(::open(files().log().c_str(), O_RDONLY)) {
        struct stat info {};
        ::fstat(fd, &info);
        size = static_cast<std::size_t>(info.st_size);
    }
    ~OpenLog() { ::close(fd); }
    OpenLog(const OpenLog&) = delete;
    OpenLog& operator=(const OpenLog&) = delete;

    int fd;
    std::size_t size = 0;
};

void readWhole(benchmark::State& state, const OpenLog& log, void* into) {
    if (::read(log.fd, into, log.size) != static_cast<ssize_t>(log.size))
        state.SkipWithError("short read");
    benchmark::DoNotOptimize(into);
    benchmark::ClobberMemory();
}

void loadInto(benchmark::State& state, LogStore& store) {
    benchmark::DoNotOptimize(loadLogFile(files().log(), store));
    if (store.size() != kSamples)
        state.SkipWithError("wrong sample count");
}

// The floor: the whole file with one read() call into a buffer of its own, allocated as the load
// allocates its file buffer. Both read the same file, which stays in the page cache from the first
// iteration on. Neither touches fresh memory once running (the allocator hands the freed buffer back,
// the store keeps its chunks), as their fault counts show, so the buffer is not forced to be fresh:
// that would charge the floor for page faults the load does not take.
void BM_PlainRead(benchmark::State& state) {
    const FaultCount faults(state);
    for (auto _ : state) {
        const OpenLog log;
        const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(log.size);
        readWhole(state, log, buffer.get());
    }
    reportBytes(state);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// What the log page's open does: read the file, then empty the store and fill it under one lock. The
// store has held the log before, as the log page's store has held a run or an earlier log.
void BM_LoadLog(benchmark::State& state) {
    LogStore store;
    loadLogFile(files().log(), store);
    const FaultCount faults(state);
    for (auto _ : state)
        loadInto(state, store);
    reportBytes(state);
}
BENCHMARK(BM_LoadLog)->Unit(benchmark::kMillisecond);

// The floor of a first load: one read() call into memory the process never touched (mapped afresh
// for each read, so no allocator can hand back pages it already has).
void BM_PlainReadIntoFreshMemory(benchmark::State& state) {
    const FaultCount faults(state);
    for (auto _ : state) {
        const OpenLog log;
        void* buffer = ::mmap(nullptr, log.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        readWhole(state, log, buffer);
        ::munmap(buffer, log.size);
    }
    reportBytes(state);
}
BENCHMARK(BM_PlainReadIntoFreshMemory)->Unit(benchmark::kMillisecond);

// The first load after the program starts: a store that never held anything, whose 48 MB of chunks
// are fresh memory.
void BM_LoadLogIntoNewStore(benchmark::State& state) {
    const FaultCount faults(state);
    for (auto _ : state) {
        LogStore store;
        loadInto(state, store);
    }
    reportBytes(state);
}
BENCHMARK(BM_LoadLogIntoNewStore)->Unit(benchmark::kMillisecond);

// The store's own floor for a load: emptying it and filling it with 1 M copies of one sample, chunk
// by chunk as the load fills it, with no file and no decoding. This is the time this machine takes
// to write the store's 48 MB.
void BM_RefillStore(benchmark::State& state) {
    LogStore store;
    const LogSample sample = numberedSample(5);
    const FaultCount faults(state);
    for (auto _ : state) {
        LogStore::View view = store.lock();
        view.clear();
        while (view.size() < kSamples) {
            const std::span<LogSample> piece = view.grow(kSamples - view.size());
            std::fill(piece.begin(), piece.end(), sample);
        }
        benchmark::DoNotOptimize(view.size());
    }
    reportBytes(state);
}
BENCHMARK(BM_RefillStore)->Unit(benchmark::kMillisecond);

// The decoder alone: the file's bytes already in memory into the store, as the load decodes them.
void BM_DecodeLogBytes(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = encodeLogFile(files().store.lock(), {20, 230});
    LogStore store;
    for (auto _ : state) {
        LogStore::View view = store.lock();
        view.clear();
        benchmark::DoNotOptimize(appendLogFile(bytes, view));
    }
    reportBytes(state);
}
BENCHMARK(BM_DecodeLogBytes)->Unit(benchmark::kMillisecond);

// Where a save or a plain write goes: over the file the last iteration wrote, as the log page saves
// over an earlier save, or under a name no file has. Replacing a file costs the freeing of its blocks,
// and on ext4 a rename that replaces a file forces the new file's data out to the disk at once (lest a
// crash leave it empty): for the save that flush is most of its time. A new name costs neither.
enum class Target { Replaced, New };

// Outside the timing, so every iteration starts from the same page-cache state: what the last one
// wrote is forced onto the disk (a file whose pages are still being written back makes its
// replacement wait for them), and for a new name it is then removed.
void prepare(benchmark::State& state, const fs::path& file, Target target) {
    state.PauseTiming();
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    if (target == Target::New)
        fs::remove(file);
    state.ResumeTiming();
}

// What the log page's save does: encode under the lock, write aside, rename over the target.
void BM_SaveLog(benchmark::State& state, Target target) {
    for (auto _ : state) {
        prepare(state, files().saved(), target);
        benchmark::DoNotOptimize(saveLogFile(files().saved(), files().store, {20, 230}));
    }
    reportBytes(state);
}
BENCHMARK_CAPTURE(BM_SaveLog, replacing, Target::Replaced)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveLog, new_name, Target::New)->Unit(benchmark::kMillisecond);

// The encoder alone, from the store into one byte vector.
void BM_EncodeLogStore(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = encodeLogFile(files().store.lock(), {20, 230});
        benchmark::DoNotOptimize(bytes.data());
    }
    reportBytes(state);
}
BENCHMARK(BM_EncodeLogStore)->Unit(benchmark::kMillisecond);

// For the save's own floor: the same bytes written with one write() call, over the file (truncated)
// or into a new one.
void BM_PlainWrite(benchmark::State& state, Target target) {
    const std::vector<std::uint8_t> bytes = encodeLogFile(files().store.lock(), {20, 230});
    const std::string path = files().plain().string();
    for (auto _ : state) {
        prepare(state, files().plain(), target);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("short write");
        ::close(fd);
    }
    reportBytes(state);
}
BENCHMARK_CAPTURE(BM_PlainWrite, over_the_file, Target::Replaced)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainWrite, new_file, Target::New)->Unit(benchmark::kMillisecond);

} // namespace
