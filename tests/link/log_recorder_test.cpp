// Recording a live run to disk while samples arrive from another thread, as the reader appends them.

#include "durable_file.h"
#include "file_error.h"
#include "file_exists.h"
#include "log_file.h"
#include "log_recorder.h"
#include "scoped_override.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Reads the whole file in binary mode, so the bytes come back untranslated for exact comparison.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Neighbouring samples differ in three series: MAF wraps at 256, RPM grows from 500, and Corr
// cycles 0..-8. For example, k=260 gives MAF 4, RPM 760, Corr -8.
LogSample Sample(int k) {
    LogSample sample;
    sample[LogSeries::MAF] = k % 256;
    sample[LogSeries::RPM] = 500 + k;
    sample[LogSeries::Corr] = -(k % 9);
    return sample;
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

// A disk that takes every write until it is full, then refuses each one as a full disk does.
class FillingDisk {
public:
    void Fill() { full = true; }

private:
    // The flag is atomic because the test sets it on its own thread while the recorder's writes
    // read it.
    std::atomic<bool> full{false};
    // Every DurableFile write first runs this hook. Once Fill has been called, each write throws
    // the FileError a full device gives.
    ScopedOverride<DurableFile::WriteHook> writes{DurableFile::BeforeWrite(), [this](std::size_t) {
                                                      if (full)
                                                          throw FileError(FileError::Reason::CannotCreate,
                                                                          "write: No space left on device");
                                                  }};
};

class LogRecorderTest : public TemporaryFolderTest {};

} // namespace

TEST_F(LogRecorderTest, TheFileFollowsTheRunWithinASecondAndEqualsTheSavedLogAtTheEnd) {
    LogStore store;
    const fs::path path = folder / "run.log";
    // {18, 245} is the TPS calibration the recorder writes into the file. The same pair goes to
    // encodeLogFile at the end, or the bytes could not match.
    LogRecorder recorder(path, store, {18, 245});
    std::atomic<int> appended{0};
    std::thread reader([&] {
        for (int k = 0; k < 150; ++k) {
            store.append(Sample(k));
            appended = k + 1;
            std::this_thread::sleep_for(2ms);
        }
    });
    // Well before the run ends, what arrived a second ago is on disk.
    std::this_thread::sleep_for(150ms);
    // A sample arrives every 2 ms, so about 75 have arrived here.
    const int arrivedEarly = appended;
    std::this_thread::sleep_for(1s);
    // The record count is the file's size after the header, divided by the record size. It must
    // hold at least the early arrivals, which shows the file is written during the run and not
    // only at Finish.
    const std::size_t recorded = (ReadFile(path).size() - LogFileHeaderSize) / LogFileRecordSize;
    EXPECT_GE(recorded, std::size_t(arrivedEarly)) << "recorded while the run goes on";
    reader.join();

    recorder.Finish();
    // After Finish, the file is byte for byte what encoding the whole store at once gives.
    EXPECT_EQ(ReadFile(path), encodeLogFile(store.lock(), {18, 245}));
    EXPECT_TRUE(recorder.Failure().empty());
}

TEST_F(LogRecorderTest, AFileThatCannotBeCreatedOrWrittenIsAFileError) {
    LogStore store;
    // The constructor throws when the parent folder does not exist.
    EXPECT_THROW(LogRecorder(folder / "missing" / "run.log", store, {}), FileError);
    // A full disk takes not even the header.
    FillingDisk disk;
    disk.Fill();
    // With the disk full before construction, the header write throws from the constructor.
    EXPECT_THROW(LogRecorder(folder / "run.log", store, {}), FileError);
}

// Another program's file of the name is never opened, so never emptied: /dev/full included.
TEST_F(LogRecorderTest, ANameThatIsTakenIsRefusedAndItsFileLeftAsItWas) {
    LogStore store;
    WriteFile(folder / "run.log", "another program's run");
    // An existing file is refused with FileExists, not FileError, and its contents must stay
    // untouched.
    EXPECT_THROW(LogRecorder(folder / "run.log", store, {}), FileExists);
    EXPECT_EQ(ReadText(folder / "run.log"), "another program's run");
    if (fs::exists("/dev/full")) {
        // /dev/full exists as a device, so its name counts as taken and it is refused before any
        // write could fail.
        EXPECT_THROW(LogRecorder("/dev/full", store, {}), FileExists);
    }
}

TEST_F(LogRecorderTest, AFullDiskMidRunIsTheRecordersFailureAndTheFileKeepsWhatWasWrittenBefore) {
    FillingDisk disk;
    LogStore store;
    const fs::path path = folder / "run.log";
    LogRecorder recorder(path, store, {18, 245});
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        for (int k = 0; !stop; ++k) {
            store.append(Sample(k));
            std::this_thread::sleep_for(2ms);
        }
    });
    const auto recorded = [&] { return (ReadFile(path).size() - LogFileHeaderSize) / LogFileRecordSize; };
    // Polls up to 300 times at 10 ms, about three seconds. It then checks once more, so the result
    // reflects the final state.
    const auto waitFor = [](const auto& condition) {
        for (int tries = 0; tries < 300 && !condition(); ++tries)
            std::this_thread::sleep_for(10ms);
        return condition();
    };
    ASSERT_TRUE(waitFor([&] { return recorded() >= 20; }));
    EXPECT_TRUE(recorder.Failure().empty());
    disk.Fill();
    // Failure is read while the reader thread still appends, so the failure must show during the
    // run.
    ASSERT_TRUE(waitFor([&] { return !recorder.Failure().empty(); })) << "told while the run goes on";
    EXPECT_EQ(recorder.Failure(), "write: No space left on device");
    const std::size_t kept = recorded();
    // Waits three write periods after the failure, so any further write would have reached the
    // file.
    std::this_thread::sleep_for(3 * LogRecorder::WriteEvery);
    stop = true;
    reader.join();
    recorder.Finish();

    EXPECT_EQ(recorded(), kept) << "nothing is written after the failure";
    const LogFileContent content = decodeLogFile(ReadFile(path));
    const LogStore::View view = store.lock();
    // The store went on growing past what was written. The file's first kept samples must equal
    // the store's.
    ASSERT_GT(view.size(), kept);
    for (std::size_t i = 0; i < kept; ++i)
        ASSERT_EQ(content.samples[i], view[i]) << "sample " << i;
}
