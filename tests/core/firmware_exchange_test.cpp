// The frame exchange against a converter played by the test: what it is sent, frame by frame, and how
// it answers.

#include "firmware_exchange.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Replies come from a script, one per frame written; bytes "already waiting" model stale input.
class FrameConverter : public BytePort {
public:
    // Each Write takes the front entry, so a resent frame takes the next one; once the script runs
    // out, every later frame goes unanswered, just as with nullopt.
    std::deque<std::optional<std::uint8_t>> replies; // nullopt: no answer to that frame
    // Copied into pendingStale at every Write and surfaced only after the reply has been read, so
    // these bytes sit in the input when the next frame is about to go.
    Bytes staleBeforeFrame;                          // waiting when each frame is about to go
    std::vector<Bytes> framesWritten;
    // The tests compare this with the frames written: one clear per frame in the default mode,
    // none when draining.
    int clears = 0;
    std::vector<std::chrono::milliseconds> timeoutsSet;

    // Records the frame, then answers it: leftover input is dropped, the scripted reply becomes
    // the only byte waiting, and the stale bytes are queued to follow it.
    int Write(const std::uint8_t* data, int count) override {
        framesWritten.emplace_back(data, data + count);
        const std::optional<std::uint8_t> reply = replies.empty() ? std::nullopt : replies.front();
        if (!replies.empty())
            replies.pop_front();
        waiting.clear();
        if (reply)
            waiting.push_back(*reply);
        pendingStale = staleBeforeFrame;
        return count;
    }
    // Hands out waiting bytes in order, never more than count. It returns 0 when nothing waits, as
    // a read that timed out would.
    int Read(std::uint8_t* buffer, int count) override {
        int n = 0;
        while (n < count && !waiting.empty()) {
            buffer[n++] = waiting.front();
            waiting.pop_front();
        }
        // What comes after the reply waits for the next read, as stale bytes do.
        if (waiting.empty() && !pendingStale.empty()) {
            waiting.assign(pendingStale.begin(), pendingStale.end());
            pendingStale.clear();
        }
        return n;
    }
    // Drops the waiting bytes but not pendingStale, so a clear made before the reply is read
    // cannot remove stale bytes that have yet to surface.
    void ClearInput() override {
        ++clears;
        waiting.clear();
    }
    void ClearOutput() override {}

private:
    std::deque<std::uint8_t> waiting;
    Bytes pendingStale;
};

// Two frames, each a two-byte big-endian length followed by that many bytes: 0x0003 with AA BB CC,
// then 0x0001 with DD. kFirst and kSecond are the exact bytes written per frame.
const Bytes kImage = {0x00, 0x03, 0xAA, 0xBB, 0xCC, 0x00, 0x01, 0xDD};
const Bytes kFirst = {0x00, 0x03, 0xAA, 0xBB, 0xCC};
const Bytes kSecond = {0x00, 0x01, 0xDD};

} // namespace

// Reply 0x11 acknowledges; any other byte (0x00, 0x42, 0xFF) rejects, and the same frame is
// written again. Progress is reported before each write, and 100 is added only on success: 5 of 8
// bytes acknowledged gives 62.
TEST(FirmwareExchange, RejectionsResendTheFrameUntilTheFourthEndsTheUpload) {
    struct Case {
        const char* name;
        std::deque<std::optional<std::uint8_t>> replies;
        UploadResult result;
        std::vector<Bytes> frames;
        std::vector<int> progress;
    };
    const Case cases[] = {
        {"every frame acknowledged", {0x11, 0x11}, UploadResult::Uploaded, {kFirst, kSecond}, {0, 62, 100}},
        {"three rejections, then an acknowledgement",
         {0x00, 0x00, 0x00, 0x11, 0x11},
         UploadResult::Uploaded,
         {kFirst, kFirst, kFirst, kFirst, kSecond},
         {0, 0, 0, 0, 62, 100}},
        {"an acknowledgement resets the count",
         {0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00, 0x11},
         UploadResult::Uploaded,
         {kFirst, kFirst, kFirst, kFirst, kSecond, kSecond, kSecond, kSecond},
         {0, 0, 0, 0, 62, 62, 62, 62, 100}},
        {"four rejections",
         {0x00, 0x42, 0x00, 0xFF},
         UploadResult::Rejected,
         {kFirst, kFirst, kFirst, kFirst},
         {0, 0, 0, 0}},
        {"no answer", {std::nullopt}, UploadResult::NoReply, {kFirst}, {0}},
        {"no answer to the second frame",
         {0x11, std::nullopt},
         UploadResult::NoReply,
         {kFirst, kSecond},
         {0, 62}},
    };
    for (const Case& c : cases) {
        FrameConverter converter;
        converter.replies = c.replies;
        std::vector<int> progress;
        int failures = 0;
        FrameExchange how;
        how.progress = [&](int percent) { progress.push_back(percent); };
        how.afterFailure = [&] { ++failures; };
        EXPECT_EQ(exchangeFrames(converter, kImage, how), c.result) << c.name;
        EXPECT_EQ(converter.framesWritten, c.frames) << c.name;
        EXPECT_EQ(progress, c.progress) << c.name;
        // afterFailure runs exactly once for Rejected and NoReply and never on success.
        EXPECT_EQ(failures, c.result == UploadResult::Uploaded ? 0 : 1) << c.name;
        // In the default mode the input is cleared once before each frame, resent frames included,
        // so the three-rejections case expects five clears.
        EXPECT_EQ(converter.clears, static_cast<int>(c.frames.size())) << c.name;
    }
}

// Drain replaces ClearInput: before each frame the timeout drops to 1 ms to read stale bytes away,
// then rises to replyTimeout for the answer. Two frames therefore give 1, 4000, 1, 4000.
TEST(FirmwareExchange, TheDrainReadsStaleBytesAwayWithItsOwnTimeoutAndWaitsTheReplyTimeout) {
    FrameConverter converter;
    converter.replies = {0x11, 0x11};
    converter.staleBeforeFrame = {0x00, 0x00, 0x00, 0x00}; // would be four rejections if read as replies
    FrameExchange how;
    how.beforeFrame = FrameExchange::BeforeFrame::Drain;
    how.replyTimeout = 4000ms;
    how.setReadTimeout = [&](std::chrono::milliseconds timeout) { converter.timeoutsSet.push_back(timeout); };
    EXPECT_EQ(exchangeFrames(converter, kImage, how), UploadResult::Uploaded);
    EXPECT_EQ(converter.framesWritten, (std::vector<Bytes>{kFirst, kSecond}));
    EXPECT_EQ(converter.clears, 0);
    EXPECT_EQ(converter.timeoutsSet, (std::vector<std::chrono::milliseconds>{1ms, 4000ms, 1ms, 4000ms}));
}

// A throwing Write still reaches afterFailure once before the ESerialError leaves exchangeFrames.
TEST(FirmwareExchange, APortFailureRunsAfterFailureAndPropagates) {
    struct FailingPort : FrameConverter {
        int Write(const std::uint8_t*, int) override { throw ESerialError(kWriteFailedText, 5); }
    } port;
    int failures = 0;
    FrameExchange how;
    how.afterFailure = [&] { ++failures; };
    EXPECT_THROW(exchangeFrames(port, kImage, how), ESerialError);
    EXPECT_EQ(failures, 1);
}

TEST(FirmwareExchange, AnEmptyImageSendsNothingAndEndsAtTheMaximum) {
    FrameConverter converter;
    std::vector<int> progress;
    FrameExchange how;
    how.progress = [&](int percent) { progress.push_back(percent); };
    // With no bytes there is no frame to write, and progress is reported once, as 100.
    EXPECT_EQ(exchangeFrames(converter, {}, how), UploadResult::Uploaded);
    EXPECT_TRUE(converter.framesWritten.empty());
    EXPECT_EQ(progress, std::vector<int>{100});
}

// Worked: 5/8 is 62.5 and gives 62, 3/200 is 1.5 and gives 2, 5/200 is 2.5 and stays 2, 7/200 is
// 3.5 and gives 4. Values that are not halves round to the nearest, so 2/3 gives 67.
TEST(FirmwareExchange, PercentRoundsHalvesToEven) {
    const struct {
        std::size_t acknowledged, total;
        int percent;
    } cases[] = {{0, 8, 0},   {5, 8, 62},  {1, 200, 0}, {3, 200, 2},
                 {5, 200, 2}, {7, 200, 4}, {2, 3, 67},  {8, 8, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(uploadPercent(c.acknowledged, c.total), c.percent) << c.acknowledged << "/" << c.total;
}
