/*
 * Sends a firmware image frame by frame over a BytePort and reads one reply byte per frame.
 * exchangeFrames wraps the loop so afterFailure runs on a failed result and before a thrown error
 * propagates. Before each frame the loop clears or drains the input, then reports progress, writes
 * the frame and awaits one reply with the reply time-out. An acknowledgement moves to the next
 * frame and resets the rejection count; any other byte sends the same frame again.
 */
#include "firmware_exchange.h"

#include <stdexcept>

namespace {

// Reads single bytes until one read returns nothing, so it depends on setReadTimeout, which
// prepareFrame checks before choosing it.
void drain(BytePort& port, const FrameExchange& how) {
    how.setReadTimeout(how.drainTimeout);
    std::uint8_t stale = 0;
    while (port.Read(&stale, 1) == 1) {
    }
}

void prepareFrame(BytePort& port, const FrameExchange& how) {
    if (how.beforeFrame == FrameExchange::BeforeFrame::Drain && how.setReadTimeout)
        drain(port, how);
    else
        port.ClearInput();
}

void progress(const FrameExchange& how, int percent) {
    if (how.progress)
        how.progress(percent);
}

UploadResult exchange(BytePort& port, std::span<const std::uint8_t> image, const FrameExchange& how) {
    std::size_t position = 0;
    std::size_t acknowledged = 0;
    int rejections = 0;
    while (position < image.size()) {
        const std::size_t left = image.size() - position;
        // Two length bytes, high first, plus the length they give: 0x01 0x02 makes 2 + 258 = 260
        // bytes; with one byte left the size 3 exceeds it and the check below throws.
        const std::size_t frameSize = left < 2 ? 3 : 2 + image[position] * 256u + image[position + 1];
        if (frameSize > left)
            throw std::invalid_argument("A firmware frame runs past the end of its image");
        prepareFrame(port, how);
        progress(how, uploadPercent(acknowledged, image.size()));
        port.Write(image.data() + position, static_cast<int>(frameSize));
        if (how.setReadTimeout)
            how.setReadTimeout(how.replyTimeout);
        std::uint8_t reply = 0;
        // Silence within the reply time-out ends the upload at once; the frame is not sent again.
        if (port.Read(&reply, 1) != 1)
            return UploadResult::NoReply;
        if (reply == kFrameAcknowledged) {
            acknowledged += frameSize;
            position += frameSize;
            rejections = 0;
        } else if (++rejections == kFrameTransmissionsAtMost) {
            return UploadResult::Rejected;
        }
    }
    progress(how, 100);
    return UploadResult::Uploaded;
}

} // namespace

UploadResult exchangeFrames(BytePort& port, std::span<const std::uint8_t> image, const FrameExchange& how) {
    UploadResult result = UploadResult::Uploaded;
    try {
        result = exchange(port, image, how);
    } catch (...) {
        if (how.afterFailure)
            how.afterFailure();
        throw;
    }
    if (result != UploadResult::Uploaded && how.afterFailure)
        how.afterFailure();
    return result;
}

int uploadPercent(std::size_t acknowledged, std::size_t total) {
    // An empty image reports 0 instead of dividing by zero.
    if (total == 0)
        return 0;
    const unsigned long long scaled = acknowledged * 100ull;
    const unsigned long long quotient = scaled / total;
    const unsigned long long twiceRemainder = 2 * (scaled % total);
    // Example: 3 of 8 bytes gives 300 / 8 = 37 remainder 4; twice 4 equals 8 and 37 is odd, so 38.
    const bool up = twiceRemainder > total || (twiceRemainder == total && quotient % 2 == 1);
    return static_cast<int>(quotient + (up ? 1 : 0));
}
