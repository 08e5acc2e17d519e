/*
 * Renders a locked log store as MSL text and saves it. A Writer built once per export holds the
 * choice between AFR and volts headings, plus three 256-entry tables of ready-made text for
 * throttle, enrichment and O2 bytes. encodeLogMsl writes the header, then walks the samples while
 * stepping through findMarkers' list, putting a numbered MARK line before each marker's first row.
 * saveLogMsl builds the text under the store's lock and writes the file after releasing it.
 */
#include "log_msl.h"

#include "file_extension.h"
#include "file_io.h"
#include "log_markers.h"
#include "numbers.h"
#include "oxygen_sensor.h"
#include "target_grid_model.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

namespace {

constexpr std::size_t kSamplesPerSecond = 100;
constexpr std::size_t kMsPerSample = 10;

enum class Channel { Time, Maf, Tps, Converter, Tab, Enrichment, Rpm, O2, Correction, O2Smoothed };

constexpr std::array kChannels{Channel::Time,       Channel::Maf,        Channel::Tps, Channel::Converter,
                               Channel::Tab,        Channel::Enrichment, Channel::Rpm, Channel::O2,
                               Channel::Correction, Channel::O2Smoothed};

struct Heading {
    const char* name;
    const char* unit;
};

Heading headingOf(Channel channel, bool afr) {
    switch (channel) {
    case Channel::Time:
        return {"Time", "s"};
    case Channel::Maf:
        return {"MAF", "counts"};
    case Channel::Tps:
        return {"TPS", "%"};
    case Channel::Converter:
        return {"Converter", "counts"};
    case Channel::Tab:
        return {"Tab", "counts"};
    case Channel::Enrichment:
        return {"Enrichment", "%"};
    case Channel::Rpm:
        return {"RPM", "rpm"};
    case Channel::O2:
        return afr ? Heading{"AFR", "AFR"} : Heading{"O2", "V"};
    case Channel::Correction:
        return {"Correction", "counts"};
    case Channel::O2Smoothed:
        return afr ? Heading{"AFR Smoothed", "AFR"} : Heading{"O2 Smoothed", "V"};
    }
    // Reached only for a value outside the enum's listed members.
    return {"", ""};
}

std::string zeroPadded(std::size_t value, std::size_t width) {
    const std::string digits = std::to_string(value);
    // Pads but never truncates: zeroPadded(7, 3) is "007", while zeroPadded(1234, 3) stays "1234".
    return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

void appendNumber(std::string& text, long long value) {
    // 24 characters hold any long long in base 10, sign included, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// Seconds with three decimals.
void appendTime(std::string& text, std::size_t index) {
    appendNumber(text, static_cast<long long>(index / kSamplesPerSecond));
    // kSamplesPerSecond × kMsPerSample is 1000, so ms stays below 1000 and always fills three
    // digits. Index 7025 gives 70 and ms 250, written "70.250"; index 5 gives "0.050".
    const std::size_t ms = index % kSamplesPerSecond * kMsPerSample;
    const char decimals[] = {'.', char('0' + ms / 100), char('0' + ms / 10 % 10), char('0' + ms % 10)};
    text.append(decimals, sizeof decimals);
}

// The text of every byte value worked out once: a long log repeats them millions of times. A value
// outside a byte, which no packet or file gives, is worked out when met.
class ByteTexts {
public:
    explicit ByteTexts(std::function<std::string(int)> textOf) : textOf(std::move(textOf)) {
        // this->textOf names the member, because the parameter has been moved from.
        for (int value = 0; value < 256; ++value)
            texts[static_cast<std::size_t>(value)] = this->textOf(value);
    }
    void append(std::string& text, int value) const {
        if (value >= 0 && value < 256)
            text += texts[static_cast<std::size_t>(value)];
        else
            text += textOf(value);
    }

private:
    std::function<std::string(int)> textOf;
    std::array<std::string, 256> texts;
};

// Writes the headings, then the sample rows, keeping what every row needs.
class Writer {
public:
    Writer(const TableOutput& tab, const MslExport& how)
        : tab(tab), how(how), afr(isAfrSensor(how.sensorType)),
          throttle([&how](int raw) { return std::to_string(throttlePercentIn(raw, how.tpsMin, how.tpsMax)); }),
          enrichment([](int value) { return shortestDecimalText(enrichmentPercent(value), '.'); }),
          o2([this](int raw) { return afr ? afrText(raw, '.') : o2VoltsText(raw, '.'); }) {}

    void appendHeader(std::string& text) const {
        text += '"' + how.program + "\"\n";
        text += "\"Capture Date: " + how.captureDate + "\"\n";
        for (std::size_t k = 0; k < kChannels.size(); ++k) {
            text += k == 0 ? "" : "\t";
            text += headingOf(kChannels[k], afr).name;
        }
        text += '\n';
        for (std::size_t k = 0; k < kChannels.size(); ++k) {
            text += k == 0 ? "" : "\t";
            text += headingOf(kChannels[k], afr).unit;
        }
        text += '\n';
    }

    void appendRow(std::string& text, std::size_t index, const LogSample& sample) const {
        for (std::size_t k = 0; k < kChannels.size(); ++k) {
            if (k > 0)
                text += '\t';
            appendValue(text, kChannels[k], index, sample);
        }
        text += '\n';
    }

private:
    void appendValue(std::string& text, Channel channel, std::size_t index, const LogSample& sample) const {
        switch (channel) {
        case Channel::Time:
            appendTime(text, index);
            return;
        case Channel::Maf:
            appendNumber(text, sample[LogSeries::MAF]);
            return;
        case Channel::Tps:
            throttle.append(text, sample[LogSeries::TPS]);
            return;
        case Channel::Converter:
            appendNumber(text, sample[LogSeries::Converter]);
            return;
        case Channel::Tab:
            // Tab is written as the value the chart draws for that series, worked out from the
            // sample and the table output.
            appendNumber(text, drawnValue(ChartSeries::Tab, sample, tab));
            return;
        case Channel::Enrichment:
            enrichment.append(text, sample[LogSeries::Enrichment]);
            return;
        case Channel::Rpm:
            appendNumber(text, loggedRpm(sample[LogSeries::RPM]));
            return;
        case Channel::O2:
            o2.append(text, sample[LogSeries::O2]);
            return;
        case Channel::Correction:
            appendNumber(text, sample[LogSeries::Corr]);
            return;
        case Channel::O2Smoothed:
            o2.append(text, sample[LogSeries::O2SM]);
            return;
        }
    }

    const TableOutput& tab;
    const MslExport& how;
    const bool afr;
    const ByteTexts throttle;
    const ByteTexts enrichment;
    const ByteTexts o2;
};

} // namespace

std::string markTimeText(std::size_t index) {
    // Index 360000 is 3,600,000 ms, written "1:00:00.000". Hours are not padded and keep counting
    // past 9.
    const std::size_t ms = index * kMsPerSample;
    const std::size_t hours = ms / 3600000;
    const std::size_t minutes = ms / 60000 % 60;
    const std::size_t seconds = ms / 1000 % 60;
    const std::size_t millis = ms % 1000;
    return std::to_string(hours) + ":" + zeroPadded(minutes, 2) + ":" + zeroPadded(seconds, 2) + "." +
           zeroPadded(millis, 3);
}

std::string encodeLogMsl(const LogStore::View& store, const TableOutput& tab, const MslExport& how) {
    const Writer writer(tab, how);
    std::string text;
    // About 50 characters a row: one allocation for the whole log.
    text.reserve(256 + store.size() * 56);
    writer.appendHeader(text);
    // The marks are the markers the log chart lists, so a lone 128 written by the smoothing is none.
    const std::vector<LogMarker> markers = findMarkers(store);
    auto nextMark = markers.begin();
    for (std::size_t index = 0; index < store.size(); ++index) {
        // Markers are in index order and each index is visited once, so one forward iterator
        // matches every marker. It moves before the number is taken, so the first marker is
        // numbered 001.
        if (nextMark != markers.end() && static_cast<std::size_t>(nextMark->index) == index) {
            ++nextMark;
            text += "MARK " + zeroPadded(static_cast<std::size_t>(nextMark - markers.begin()), 3) + " - " +
                    markTimeText(index) + "\n";
        }
        writer.appendRow(text, index, store[index]);
    }
    return text;
}

std::optional<std::filesystem::path> saveLogMsl(const std::filesystem::path& name, LogStore& store,
                                                const TableOutput& tab, const MslExport& how) {
    std::string text;
    {
        LogStore::View view = store.lock();
        // An empty store writes no file and gives no path. The text is built under the lock, and
        // the file is written after the view's scope ends.
        if (view.size() == 0)
            return std::nullopt;
        text = encodeLogMsl(view, tab, how);
    }
    const std::filesystem::path target = withExtension(name, ".msl");
    saveFileReplacing(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return target;
}
