#include "log_msl.h"

#include "file_extension.h"
#include "file_io.h"
#include "numbers.h"
#include "oxygen_sensor.h"
#include "target_grid_model.h"

#include <array>
#include <cstdint>
#include <span>

namespace {

constexpr int kMarkerHeld = 128;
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
    return {"", ""};
}

std::string zeroPadded(std::size_t value, std::size_t width) {
    const std::string digits = std::to_string(value);
    return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

// Seconds with three decimals.
void appendTime(std::string& row, std::size_t index) {
    row += std::to_string(index / kSamplesPerSecond);
    row += '.';
    row += zeroPadded(index % kSamplesPerSecond * kMsPerSample, 3);
}

// Writes the headings, then the sample rows, keeping what every row needs.
class Writer {
public:
    Writer(const TableOutput& tab, const MslExport& how)
        : tab(tab), how(how), afr(isAfrSensor(how.sensorType)) {}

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
            text += k == 0 ? "" : "\t";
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
            text += std::to_string(sample[LogSeries::MAF]);
            return;
        case Channel::Tps:
            text += std::to_string(tpsPercentOf(sample[LogSeries::TPS], how.tpsMin, how.tpsMax));
            return;
        case Channel::Converter:
            text += std::to_string(sample[LogSeries::Converter]);
            return;
        case Channel::Tab:
            text += std::to_string(drawnValue(ChartSeries::Tab, sample, tab));
            return;
        case Channel::Enrichment:
            text += shortestDecimalText(enrichmentPercent(sample[LogSeries::Enrichment]), '.');
            return;
        case Channel::Rpm:
            text += std::to_string(loggedRpm(sample[LogSeries::RPM]));
            return;
        case Channel::O2:
            text += o2Text(sample[LogSeries::O2]);
            return;
        case Channel::Correction:
            text += std::to_string(sample[LogSeries::Corr]);
            return;
        case Channel::O2Smoothed:
            text += o2Text(sample[LogSeries::O2SM]);
            return;
        }
    }

    std::string o2Text(int raw) const { return afr ? afrText(raw, '.') : o2VoltsText(raw, '.'); }

    const TableOutput& tab;
    const MslExport& how;
    const bool afr;
};

} // namespace

std::string markTimeText(std::size_t index) {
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
    writer.appendHeader(text);
    std::size_t marks = 0;
    bool markerBefore = false;
    for (std::size_t index = 0; index < store.size(); ++index) {
        const LogSample& sample = store[index];
        const bool marker = sample[LogSeries::Marker] == kMarkerHeld;
        if (marker && !markerBefore)
            text += "MARK " + zeroPadded(++marks, 3) + " - " + markTimeText(index) + "\n";
        markerBefore = marker;
        writer.appendRow(text, index, sample);
    }
    return text;
}

std::optional<std::filesystem::path> saveLogMsl(const std::filesystem::path& name, LogStore& store,
                                                const TableOutput& tab, const MslExport& how) {
    std::string text;
    {
        LogStore::View view = store.lock();
        if (view.size() == 0)
            return std::nullopt;
        text = encodeLogMsl(view, tab, how);
    }
    const std::filesystem::path target = withExtension(name, ".msl");
    saveFileReplacing(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return target;
}
