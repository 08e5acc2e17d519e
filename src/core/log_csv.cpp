/*
 * Builds the CSV text row by row from a view of the store and writes it to a file. Each column's
 * text comes from the value the chart draws, except engine speed and enrichment, which are written
 * at their own scale.
 */
#include "log_csv.h"

#include "file_extension.h"
#include "file_io.h"
#include "numbers.h"

#include <cstdint>
#include <span>

namespace {

const char* const Header = "Time,MAF,TPS,Converter,Tab,Marker,Enrichment,RPM,O2,Corr,IAT,ECT,O2SM,LogCorr\n";

// The sample index counts hundredths of a second: 1234 gives "12.34", and 5 gives "0.05", with
// ".0" padding single-digit hundredths.
void appendTime(std::string& row, std::size_t index) {
    const std::size_t hundredths = index % 100;
    row += std::to_string(index / 100);
    row += hundredths < 10 ? ".0" : ".";
    row += std::to_string(hundredths);
}

std::string valueText(ChartSeries series, const LogSample& sample, const TableOutput& tab) {
    switch (series) {
    case ChartSeries::Rpm:
        return std::to_string(loggedRpm(sample[LogSeries::RPM]));
    case ChartSeries::Enrichment:
        return shortestDecimalText(enrichmentPercent(sample[LogSeries::Enrichment]), '.');
    default:
        return std::to_string(drawnValue(series, sample, tab));
    }
}

} // namespace

std::string encodeLogCsv(const LogStore::View& store, const TableOutput& tab) {
    std::string csv = Header;
    for (std::size_t index = 0; index < store.size(); ++index) {
        const LogSample& sample = store[index];
        appendTime(csv, index);
        for (int series = 0; series < kChartSeriesCount; ++series) {
            csv += ',';
            csv += valueText(ChartSeries(series), sample, tab);
        }
        csv += '\n';
    }
    return csv;
}

std::optional<std::filesystem::path> saveLogCsv(const std::filesystem::path& name, LogStore& store,
                                                const TableOutput& tab) {
    std::string csv;
    {
        // The text is built inside this block so the view ends before the file is written; an
        // empty store returns before any file is touched.
        LogStore::View view = store.lock();
        if (view.size() == 0)
            return std::nullopt;
        csv = encodeLogCsv(view, tab);
    }
    const std::filesystem::path target = withExtension(name, ".csv");
    // The string's bytes are written as they are, with no conversion.
    saveFileReplacing(target, std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()));
    return target;
}
