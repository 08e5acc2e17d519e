/*
 * Walks a WAVE file's RIFF chunks: the fmt chunk gives the byte rate, and the data chunk's
 * declared size divided by that rate gives the playing time.
 */
#include "wave_duration.h"

#include <cstring>
#include <string_view>

namespace {

std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

bool tagAt(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
    return std::memcmp(bytes.data() + at, tag.data(), 4) == 0;
}

} // namespace

std::optional<std::chrono::milliseconds> waveDuration(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t chunkHeader = 8;
    if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE"))
        return std::nullopt;
    std::uint32_t bytesPerSecond = 0;
    // Chunks follow one another, each padded to an even length; the format chunk precedes the data.
    for (std::size_t at = 12; at + chunkHeader <= bytes.size();) {
        const std::uint32_t size = littleEndian32(bytes, at + 4);
        if (tagAt(bytes, at, "fmt ")) {
            if (size < 16 || at + chunkHeader + 12 > bytes.size())
                return std::nullopt;
            // The byte rate sits 8 bytes into the fmt body, after the format, the channel count
            // and the sample rate.
            bytesPerSecond = littleEndian32(bytes, at + chunkHeader + 8);
        } else if (tagAt(bytes, at, "data")) {
            if (bytesPerSecond == 0)
                return std::nullopt;
            // Rounds up, so 1000 data bytes at 3000 bytes per second give (1000000 + 2999) / 3000
            // = 334 ms.
            return std::chrono::milliseconds((std::uint64_t(size) * 1000 + bytesPerSecond - 1) /
                                             bytesPerSecond);
        }
        // An odd size adds a pad byte, so a 7-byte chunk moves the cursor 8 + 7 + 1 = 16 bytes.
        at += chunkHeader + std::size_t(size) + (size & 1);
    }
    return std::nullopt;
}
