// A drive copied out of the log store: every sample, across the store's chunks, each series into its
// field, values beyond a field's range held at its ends.

#include "log_store.h"
#include "recorded_run.h"

#include <gtest/gtest.h>

namespace {

// Each series gets its own value derived from n, kept inside its field's range: RPM 300..1299, the
// four byte series 0..255 through % 256, ECT -40..159. A sample copied from the wrong position, or
// a series put into another's field, therefore fails the comparison.
LogSample sampleNumber(int n) {
    LogSample sample;
    sample[LogSeries::RPM] = 300 + n % 1000;
    sample[LogSeries::MAF] = n % 256;
    sample[LogSeries::TPS] = (n * 3) % 256;
    sample[LogSeries::O2] = (n * 5) % 256;
    sample[LogSeries::Converter] = (n * 7) % 256;
    sample[LogSeries::ECT] = n % 200 - 40;
    sample[LogSeries::Corr] = 99; // not copied
    return sample;
}

TEST(RecordedRun, CopiesEverySampleAcrossChunks) {
    LogStore store;
    // Two full chunks plus 17 make the copy cross two chunk boundaries and end in a partly filled
    // chunk.
    const int count = static_cast<int>(2 * LogStore::kChunkSamples + 17);
    for (int n = 0; n < count; ++n)
        store.append(sampleNumber(n));

    const RecordedRun run = recordedRun(store.lock());
    ASSERT_EQ(run.size(), static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        const LogSample expected = sampleNumber(n);
        const RecordedSample& got = run[static_cast<std::size_t>(n)];
        // The test expects the RPM series value to land in period unchanged.
        ASSERT_EQ(got.period, expected[LogSeries::RPM]) << n;
        ASSERT_EQ(got.maf, expected[LogSeries::MAF]) << n;
        ASSERT_EQ(got.tps, expected[LogSeries::TPS]) << n;
        ASSERT_EQ(got.o2, expected[LogSeries::O2]) << n;
        ASSERT_EQ(got.converter, expected[LogSeries::Converter]) << n;
        ASSERT_EQ(got.ect, expected[LogSeries::ECT]) << n;
    }
}

// Both values lie outside every field. Each field is expected at its own limits: 0..255 for the
// byte fields, 0..65535 for period, -32768..32767 for ect.
TEST(RecordedRun, ValuesOutsideAFieldAreHeldAtItsEnds) {
    LogStore store;
    LogSample low;
    for (int& value : low.values)
        value = -100000;
    LogSample high;
    for (int& value : high.values)
        value = 100000;
    store.append(low);
    store.append(high);

    const RecordedRun run = recordedRun(store.lock());
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[0].period, 0);
    EXPECT_EQ(run[0].maf, 0);
    EXPECT_EQ(run[0].tps, 0);
    EXPECT_EQ(run[0].o2, 0);
    EXPECT_EQ(run[0].converter, 0);
    EXPECT_EQ(run[0].ect, -32768);
    EXPECT_EQ(run[1].period, 65535);
    EXPECT_EQ(run[1].maf, 255);
    EXPECT_EQ(run[1].tps, 255);
    EXPECT_EQ(run[1].o2, 255);
    EXPECT_EQ(run[1].converter, 255);
    EXPECT_EQ(run[1].ect, 32767);
}

// A locked empty store gives a run with no samples, not an error.
TEST(RecordedRun, EmptyStoreGivesAnEmptyRun) {
    LogStore store;
    EXPECT_TRUE(recordedRun(store.lock()).empty());
}

} // namespace
