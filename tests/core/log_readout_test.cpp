/*
 * Checks readoutValue, which turns one series of a sample into the text shown for it, for each
 * ChartSeries. Each case sets only the series it needs in a default LogSample. The sensor type,
 * throttle calibration and decimal separator come through ReadoutUnits. The expected texts pin
 * down unit suffixes, rounding, the dropping of trailing zeros, and signs.
 */
#include "log_readout.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Sensor type numbers as ReadoutUnits takes them: types 0 and 2 read O2 as volts, 1 and 3 as AFR,
// and 4 or -1 as raw counts.
constexpr int kNarrowBand = 0;
constexpr int kInnovate = 1;
constexpr int kWideVoltage = 2;
constexpr int kAem = 3;
constexpr int kEmptyItem = 4;

struct ReadoutCase {
    const char* name;
    ChartSeries series;
    std::vector<std::pair<LogSeries, int>> values;
    ReadoutUnits units;
    const char* text;
};

class Readouts : public ::testing::TestWithParam<ReadoutCase> {};

// The table's output: MAF + TPS, so the test sees both arrive.
int tableOutput(int maf, int tps) {
    return maf + tps;
}

// Every case built here has the calibration 20..220, so raw TPS 120 sits halfway: (120 - 20) / 200
// = 50 %, and 250 is clamped to 100 %.
ReadoutUnits sensor(int type, char separator = '.') {
    return {.sensorType = type, .tpsMin = 20, .tpsMax = 220, .separator = separator};
}

} // namespace

TEST_P(Readouts, EachSeriesInItsUnit) {
    const ReadoutCase& c = GetParam();
    LogSample sample;
    for (const auto& [series, value] : c.values)
        sample[series] = value;
    // The table callback receives the sample's MAF and TPS: MAF 100 with TPS 7 reads 107.
    EXPECT_EQ(readoutValue(c.series, sample, c.units, tableOutput), c.text);
}

// RPM comes from the engine period: 600 gives 2500 rpm, and 1000000 gives 1.5, which rounds to the
// even 2. Whole results drop their decimals, so AFR 150 reads 15 and volts 0 read 0. Volts are raw
// * 5 / 256 to 2 decimals, so 100 gives 1.95. Enrichment 130 gives 1.5625, written 1.56. The
// smoothed O2 readout uses O2SM and ignores O2.
INSTANTIATE_TEST_SUITE_P(
    Series, Readouts,
    ::testing::Values(
        ReadoutCase{"rpm", ChartSeries::Rpm, {{LogSeries::RPM, 600}}, sensor(0), "2500 rpm"},
        ReadoutCase{"rpm_halves_to_even", ChartSeries::Rpm, {{LogSeries::RPM, 1000000}}, sensor(0), "2 rpm"},
        ReadoutCase{"no_engine_pulse", ChartSeries::Rpm, {{LogSeries::RPM, 0}}, sensor(0), "0 rpm"},
        ReadoutCase{"throttle_by_calibration", ChartSeries::Tps, {{LogSeries::TPS, 120}}, sensor(0), "50 %"},
        ReadoutCase{"throttle_clamped", ChartSeries::Tps, {{LogSeries::TPS, 250}}, sensor(0), "100 %"},
        ReadoutCase{
            "throttle_uncalibrated", ChartSeries::Tps, {{LogSeries::TPS, 51}}, ReadoutUnits{}, "20 %"},
        ReadoutCase{"afr_innovate", ChartSeries::O2, {{LogSeries::O2, 147}}, sensor(kInnovate), "14.7 AFR"},
        ReadoutCase{"afr_aem_whole", ChartSeries::O2, {{LogSeries::O2, 150}}, sensor(kAem), "15 AFR"},
        ReadoutCase{"afr_comma", ChartSeries::O2, {{LogSeries::O2, 128}}, sensor(kAem, ','), "12,8 AFR"},
        ReadoutCase{
            "volts_narrow_band", ChartSeries::O2, {{LogSeries::O2, 100}}, sensor(kNarrowBand), "1.95 V"},
        ReadoutCase{
            "volts_wide", ChartSeries::O2, {{LogSeries::O2, 255}}, sensor(kWideVoltage, ','), "4,98 V"},
        ReadoutCase{"volts_zero", ChartSeries::O2, {{LogSeries::O2, 0}}, sensor(kWideVoltage), "0 V"},
        ReadoutCase{
            "o2_without_conversion", ChartSeries::O2, {{LogSeries::O2, 77}}, sensor(kEmptyItem), "77"},
        ReadoutCase{"o2_nothing_selected", ChartSeries::O2, {{LogSeries::O2, 77}}, sensor(-1), "77"},
        ReadoutCase{"smoothed_o2_afr",
                    ChartSeries::O2Sm,
                    {{LogSeries::O2SM, 131}, {LogSeries::O2, 1}},
                    sensor(kInnovate),
                    "13.1 AFR"},
        ReadoutCase{
            "smoothed_o2_volts", ChartSeries::O2Sm, {{LogSeries::O2SM, 128}}, sensor(kNarrowBand), "2.5 V"},
        ReadoutCase{
            "enrichment_none", ChartSeries::Enrichment, {{LogSeries::Enrichment, 128}}, sensor(0), "0 %"},
        ReadoutCase{"enrichment_two_decimals",
                    ChartSeries::Enrichment,
                    {{LogSeries::Enrichment, 130}},
                    sensor(0),
                    "1.56 %"},
        ReadoutCase{"enrichment_lean",
                    ChartSeries::Enrichment,
                    {{LogSeries::Enrichment, 0}},
                    sensor(0, ','),
                    "-100 %"},
        ReadoutCase{"enrichment_comma",
                    ChartSeries::Enrichment,
                    {{LogSeries::Enrichment, 129}},
                    sensor(0, ','),
                    "0,78 %"},
        ReadoutCase{"maf_counts", ChartSeries::Maf, {{LogSeries::MAF, 173}}, sensor(0), "173"},
        ReadoutCase{
            "converter_counts", ChartSeries::Converter, {{LogSeries::Converter, 88}}, sensor(0), "88"},
        ReadoutCase{
            "table_output", ChartSeries::Tab, {{LogSeries::MAF, 100}, {LogSeries::TPS, 7}}, sensor(0), "107"},
        ReadoutCase{"marker_counts", ChartSeries::Marker, {{LogSeries::Marker, 128}}, sensor(0), "128"},
        ReadoutCase{"correction_signed", ChartSeries::Corr, {{LogSeries::Corr, -3}}, sensor(0), "-3"},
        ReadoutCase{
            "smoothed_maf_signed", ChartSeries::LogCorr, {{LogSeries::LogCorr, -12}}, sensor(0), "-12"},
        ReadoutCase{"intake_air", ChartSeries::Iat, {{LogSeries::IAT, 40}}, sensor(0), "40"},
        ReadoutCase{"coolant", ChartSeries::Ect, {{LogSeries::ECT, 90}}, sensor(0), "90"}),
    [](const auto& info) { return std::string(info.param.name); });
