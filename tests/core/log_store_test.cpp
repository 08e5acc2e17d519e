/*
 * Tests LogStore, which keeps samples in chunks of kChunkSamples. Appends, indexed access,
 * in-place writes, grow and pieceFrom go through the view that lock() returns; size, newest and
 * capacity are called on the store. The tests check order across chunk borders, and that growing
 * never moves stored samples. They also check how clear keeps or frees chunks, and that grow and
 * pieceFrom stop at a chunk's end. Copies taken while another thread appends must hold whole
 * samples.
 */
#include "log_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <span>
#include <thread>
#include <vector>

namespace {

// Each value tells its sample and series as n * 100 + s, so sample 3's series 2 holds 302, and a
// swapped or torn sample shows.
LogSample numbered(int n) {
    LogSample sample;
    for (int s = 0; s < kLogSeriesCount; ++s)
        sample.values[static_cast<std::size_t>(s)] = n * 100 + s;
    return sample;
}

void fill(LogStore& store, int count) {
    for (int n = 0; n < count; ++n)
        store.append(numbered(n));
}

} // namespace

TEST(LogStore, StartsEmpty) {
    LogStore store;
    EXPECT_EQ(store.size(), 0u);
    EXPECT_TRUE(store.newest(21).empty());
}

// Sizes around the chunk borders, where a wrong index would show.
class LogStoreSizes : public ::testing::TestWithParam<int> {};

TEST_P(LogStoreSizes, KeepsEverySampleInOrder) {
    const int count = GetParam();
    LogStore store;
    fill(store, count);
    ASSERT_EQ(store.size(), static_cast<std::size_t>(count));
    auto view = store.lock();
    for (int n = 0; n < count; ++n)
        ASSERT_EQ(view[static_cast<std::size_t>(n)], numbered(n)) << n;
}

TEST_P(LogStoreSizes, NewestAreTheLastOnesOldestFirst) {
    const int count = GetParam();
    LogStore store;
    fill(store, count);
    for (const std::size_t asked :
         {std::size_t{1}, std::size_t{21}, std::size_t{4097}, std::size_t{100000}}) {
        const auto newest = store.newest(asked);
        const std::size_t expected = std::min(asked, static_cast<std::size_t>(count));
        ASSERT_EQ(newest.size(), expected);
        for (std::size_t i = 0; i < expected; ++i)
            ASSERT_EQ(newest[i], numbered(count - static_cast<int>(expected) + static_cast<int>(i)));
    }
}

constexpr int kChunk = static_cast<int>(LogStore::kChunkSamples);
INSTANTIATE_TEST_SUITE_P(AroundChunks, LogStoreSizes,
                         ::testing::Values(1, 21, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk + 20));

TEST(LogStore, GrowingNeverMovesStoredSamples) {
    LogStore store;
    fill(store, 10);
    const LogSample* first = nullptr;
    {
        auto view = store.lock();
        // Only the address outlives the lock, for comparing after the store has grown.
        first = &view[0];
    }
    // Three chunks' worth of appends; had the storage been reallocated as it grew, sample 0's
    // address would change.
    fill(store, 3 * kChunk);
    auto view = store.lock();
    EXPECT_EQ(&view[0], first);
    EXPECT_EQ(view[0], numbered(0));
}

TEST(LogStore, ClearEmptiesAndTheStoreGrowsAgain) {
    LogStore store;
    fill(store, kChunk + 5);
    store.clear();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_TRUE(store.newest(5).empty());
    fill(store, 3);
    EXPECT_EQ(store.newest(5), (std::vector<LogSample>{numbered(0), numbered(1), numbered(2)}));
}

TEST(LogStore, ClearKeepsTheChunksItEmptiesForTheNextFill) {
    LogStore store;
    fill(store, 2 * kChunk + 1);
    const LogSample* first = nullptr;
    {
        auto view = store.lock();
        first = &view[0];
    }
    store.clear();
    // Clear keeps all three chunks the fill used, and the next fill reuses the first one at the
    // same address.
    EXPECT_EQ(store.capacity(), 3 * LogStore::kChunkSamples);
    fill(store, 1);
    auto view = store.lock();
    EXPECT_EQ(&view[0], first);
    EXPECT_EQ(view[0], numbered(0));
}

TEST(LogStore, ClearFreesTheChunksTheFillSinceTheLastClearLeftUnused) {
    LogStore store;
    fill(store, 3 * kChunk);
    store.clear();
    fill(store, kChunk + 1);
    EXPECT_EQ(store.capacity(), 3 * LogStore::kChunkSamples) << "the spare chunks wait for the next fill";
    store.clear();
    // This clear frees the one kept chunk that the kChunk + 1 samples since the last clear left
    // unused.
    EXPECT_EQ(store.capacity(), 2 * LogStore::kChunkSamples);
    {
        auto view = store.lock();
        // A clear through the view frees every chunk when nothing was stored since the last clear.
        view.clear();
    }
    EXPECT_EQ(store.capacity(), 0u) << "nothing was stored since the last clear";
}

TEST(LogStore, GrowGivesPiecesUpToEachChunksEndAndKeepsTheirOrder) {
    LogStore store;
    fill(store, kChunk - 2);
    {
        auto view = store.lock();
        EXPECT_TRUE(view.grow(0).empty());
        std::vector<std::size_t> pieces;
        // A grow never crosses a chunk's end: with kChunk - 2 stored, asking for 5 gives 2 to
        // finish the chunk, then 3 in the next. The view's size already counts a piece when it is
        // returned, so the piece's first index is size minus its length.
        for (std::size_t left = 5; left > 0;) {
            const std::span<LogSample> piece = view.grow(left);
            const std::size_t at = view.size() - piece.size();
            for (std::size_t i = 0; i < piece.size(); ++i)
                piece[i] = numbered(static_cast<int>(at + i));
            pieces.push_back(piece.size());
            left -= piece.size();
        }
        EXPECT_EQ(pieces, (std::vector<std::size_t>{2, 3}));
        EXPECT_EQ(view.size(), static_cast<std::size_t>(kChunk + 3));
    }
    auto view = store.lock();
    for (int n = 0; n < kChunk + 3; ++n)
        ASSERT_EQ(view[static_cast<std::size_t>(n)], numbered(n)) << n;
}

TEST(LogStore, PieceFromEndsAtItsChunkOrAtTheLastSample) {
    LogStore store;
    fill(store, kChunk + 10);
    auto view = store.lock();
    // A piece runs to its chunk's end, or to the last sample in the last chunk, so from kChunk
    // only 10 remain, and from the size it is empty.
    EXPECT_EQ(view.pieceFrom(0).size(), LogStore::kChunkSamples);
    EXPECT_EQ(view.pieceFrom(kChunk - 1).size(), 1u);
    EXPECT_EQ(view.pieceFrom(kChunk - 1)[0], numbered(kChunk - 1));
    EXPECT_EQ(view.pieceFrom(kChunk).size(), 10u);
    EXPECT_EQ(view.pieceFrom(kChunk + 9)[0], numbered(kChunk + 9));
    EXPECT_TRUE(view.pieceFrom(kChunk + 10).empty());
}

TEST(LogStore, ViewRewritesAppendsAndClearsUnderOneLock) {
    LogStore store;
    fill(store, 3);
    {
        auto view = store.lock();
        view[1][LogSeries::O2SM] = 77;
        view.clear();
        view.append(numbered(5));
        view.append(numbered(6));
        // After the clear and the two appends, index 1 is numbered(6); the earlier write to index
        // 1 went with the clear.
        view[1][LogSeries::LogCorr] = -4;
    }
    LogSample changed = numbered(6);
    changed[LogSeries::LogCorr] = -4;
    EXPECT_EQ(store.newest(3), (std::vector<LogSample>{numbered(5), changed}));
}

// Under ThreadSanitizer this also shows that appends and copies share nothing unguarded.
TEST(LogStore, CopiesWhileAnotherThreadAppendsSeeWholeSamples) {
    LogStore store;
    constexpr int kAppends = 3 * kChunk;
    std::atomic<bool> done{false};
    std::thread appender([&] {
        fill(store, kAppends);
        done = true;
    });
    // Holds the size of the previous copy, at most 21, which the store's size must never fall
    // below.
    std::size_t lastSize = 0;
    while (!done) {
        const auto newest = store.newest(21);
        ASSERT_GE(store.size(), lastSize);
        lastSize = newest.size();
        for (std::size_t i = 1; i < newest.size(); ++i)
            ASSERT_EQ(newest[i][LogSeries::Converter], newest[i - 1][LogSeries::Converter] + 100);
        for (const LogSample& sample : newest)
            ASSERT_EQ(sample[LogSeries::LogCorr], sample[LogSeries::Converter] + 11);
    }
    appender.join();
    EXPECT_EQ(store.size(), static_cast<std::size_t>(kAppends));
}
