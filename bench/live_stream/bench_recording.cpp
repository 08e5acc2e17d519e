/*
 * Records the store to run.log in a temporary folder while the run goes on. Finish ends the
 * recording, counts the whole records after the header and compares the file byte for byte with a
 * fresh encoding of the store.
 */
#include "bench_recording.h"

#include "file_io.h"
#include "log_file.h"

#include <algorithm>
#include <vector>

namespace {

constexpr LogTpsRange kTps{20, 230};

} // namespace

BenchRecording::BenchRecording(LogStore& store)
    : store(store), recorder(folder.path() / "run.log", store, kTps) {}

RecordingOutcome BenchRecording::Finish() {
    recorder.Finish();
    RecordingOutcome outcome;
    outcome.failure = recorder.Failure();
    const FileBytes file = readWholeFile(recorder.File());
    // A file shorter than the header counts as zero records; a partly written last record is not
    // counted.
    outcome.samplesRecorded =
        file.size < LogFileHeaderSize ? 0 : (file.size - LogFileHeaderSize) / LogFileRecordSize;
    // The encoding of the store uses the same TPS range as the recorder, so the two can match byte
    // for byte.
    const std::vector<std::uint8_t> expected = encodeLogFile(store.lock(), kTps);
    outcome.matchesStore = std::ranges::equal(file.bytes(), expected);
    return outcome;
}
