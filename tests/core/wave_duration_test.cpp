// The playing time of a cue from its WAV header.

#include "wave_duration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// A PCM header: 16-bit mono at the given rate, an optional odd-sized chunk before the format, and a
// data chunk declaring dataBytes (of which only the header is present).
std::vector<std::uint8_t> wave(std::uint32_t sampleRate, std::uint32_t dataBytes,
                               bool oddChunkFirst = false) {
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    if (oddChunkFirst) {
        putTag(out, "LIST");
        put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0}); // three bytes and the pad byte
    }
    putTag(out, "fmt ");
    put32(out, 16);
    out.insert(out.end(), {1, 0, 1, 0}); // PCM, mono
    put32(out, sampleRate);
    put32(out, sampleRate * 2); // bytes a second
    out.insert(out.end(), {2, 0, 16, 0});
    putTag(out, "data");
    put32(out, dataBytes);
    return out;
}

TEST(WaveDuration, ComesFromTheDataSizeAndTheByteRate) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        long long ms;
    };
    const Case cases[] = {
        {wave(22050, 44100), 1000},       // one second
        {wave(22050, 12348), 280},        // a typical cue
        {wave(8000, 1), 1},               // a part of a millisecond counts whole
        {wave(44100, 88200, true), 1000}, // an odd-sized chunk before the format is skipped with its pad
    };
    for (const Case& c : cases) {
        const auto duration = waveDuration(c.bytes);
        ASSERT_TRUE(duration.has_value());
        EXPECT_EQ(duration->count(), c.ms);
    }
}

TEST(WaveDuration, NoValueForWhatIsNotAWaveHeader) {
    std::vector<std::uint8_t> noFormat = wave(22050, 100);
    noFormat[12] = 'x'; // "fmt " becomes an unknown chunk: the data has no rate
    std::vector<std::uint8_t> truncated = wave(22050, 100);
    truncated.resize(30); // cut inside the format chunk
    std::vector<std::uint8_t> notRiff = wave(22050, 100);
    notRiff[0] = 'X';
    std::vector<std::uint8_t> hugeChunk = wave(22050, 100);
    hugeChunk[16] = hugeChunk[17] = hugeChunk[18] = hugeChunk[19] = 0xFF; // a chunk size past the end
    for (const auto& bytes : {noFormat, truncated, notRiff, hugeChunk, std::vector<std::uint8_t>{}})
        EXPECT_FALSE(waveDuration(bytes).has_value());
}

} // namespace
