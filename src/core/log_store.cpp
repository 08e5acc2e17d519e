/*
 * Implements the chunked log store. Public methods take the mutex themselves and then call the
 * Locked helpers, while a View holds the mutex for its whole lifetime and calls those helpers
 * directly. sampleCount and the chunk list are the shared state. Chunks past the last sample stay
 * allocated for the next fill until an emptying finds them unused.
 */
#include "log_store.h"

#include <algorithm>
#include <iterator>

void LogStore::append(const LogSample& sample) {
    std::unique_lock lock(mutex);
    if (fullLocked()) {
        // The allocation is the only slow part of an append: keep it away from readers of the store.
        lock.unlock();
        auto chunk = std::make_unique_for_overwrite<Chunk>();
        lock.lock();
        // Checked again because a View may have grown or emptied the store while the lock was
        // down. A chunk no longer needed is dropped, and appendLocked then finds room without
        // allocating.
        if (fullLocked())
            chunks.push_back(std::move(chunk));
    }
    appendLocked(sample);
}

void LogStore::clear() {
    Chunks released;
    {
        std::lock_guard lock(mutex);
        // released is destroyed after the lock_guard's scope ends, so the chunks are freed outside
        // the lock.
        released = emptyLocked();
    }
}

std::size_t LogStore::size() const {
    std::lock_guard lock(mutex);
    return sampleCount;
}

std::size_t LogStore::capacity() const {
    std::lock_guard lock(mutex);
    return chunks.size() * kChunkSamples;
}

std::vector<LogSample> LogStore::newest(std::size_t count) const {
    std::vector<LogSample> newest;
    std::lock_guard lock(mutex);
    newest.reserve(std::min(count, sampleCount));
    // Starts min(count, size) back from the end. With 10000 samples and count 5000 it starts at
    // 5000 and copies 5000..8191, then 8192..9999, in two pieces.
    for (std::size_t index = sampleCount - std::min(count, sampleCount); index < sampleCount;) {
        const std::span<const LogSample> piece = pieceLocked(index);
        newest.insert(newest.end(), piece.begin(), piece.end());
        index += piece.size();
    }
    return newest;
}

LogStore::View LogStore::lock() {
    return View(*this);
}

void LogStore::appendLocked(const LogSample& sample) {
    if (fullLocked())
        chunks.push_back(std::make_unique_for_overwrite<Chunk>());
    atLocked(sampleCount) = sample;
    ++sampleCount;
}

std::span<LogSample> LogStore::growLocked(std::size_t count) {
    if (count == 0)
        return {};
    if (fullLocked())
        chunks.push_back(std::make_unique_for_overwrite<Chunk>());
    const std::size_t offset = sampleCount % kChunkSamples;
    // Stops at the chunk's end: with 4000 samples stored and count 500, offset is 4000 and only 96
    // samples are handed out.
    const std::size_t taken = std::min(count, kChunkSamples - offset);
    const std::span<LogSample> piece(chunks[sampleCount / kChunkSamples]->data() + offset, taken);
    sampleCount += taken;
    return piece;
}

LogStore::Chunks LogStore::emptyLocked() {
    // Rounds up to the chunks that hold samples, so 5000 samples keep 2 chunks and 0 samples keep
    // none; the rest are handed back.
    const auto used = static_cast<std::ptrdiff_t>((sampleCount + kChunkSamples - 1) / kChunkSamples);
    Chunks unused(std::make_move_iterator(chunks.begin() + used), std::make_move_iterator(chunks.end()));
    chunks.erase(chunks.begin() + used, chunks.end());
    sampleCount = 0;
    return unused;
}

std::span<LogSample> LogStore::pieceLocked(std::size_t first) const {
    if (first >= sampleCount)
        return {};
    const std::size_t offset = first % kChunkSamples;
    return {chunks[first / kChunkSamples]->data() + offset,
            std::min(kChunkSamples - offset, sampleCount - first)};
}

void LogStore::View::append(const LogSample& sample) {
    store->appendLocked(sample);
}

void LogStore::View::clear() {
    // Under the lock the view holds: the unused chunks are freed here.
    store->emptyLocked();
}
