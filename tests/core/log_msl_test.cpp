/*
 * Checks the .msl export of a log. Samples are encoded to a .log file and loaded back into a
 * LogStore, then written with saveLogMsl or encodeLogMsl. The output is compared with a stored
 * expected file, parsed back with readMsl and checked channel by channel against rules worked out
 * here, or checked line by line for the O2 columns. markTimeText's formatting, the empty store and
 * the added extension are tested on their own. The fixture's Load must run before Exported, which
 * reads the shared store.
 */
#include "log_msl.h"

#include "live_processing.h"
#include "log_file.h"
#include "msl_reader.h"
#include "target_grid_model.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Samples = std::vector<LogSample>;

// Series in file order: Converter, Marker, Enrichment, MAF, TPS, RPM, O2, Corr, IAT, ECT, O2SM, LogCorr.
// Two marker stretches as the log chart lists them (2-3 and 6-10: sample 9's marker holds a MAF value
// the smoothing wrote over the held key); throttle below, inside and above the calibration 20..220; an engine period of 0; the
// enrichment byte over its range; IAT, ECT and LogCorr that the export leaves out.
const Samples Drive{
    LogSample{{58, 0, 128, 58, 20, 1765, 147, 0, 30, 80, 147, 0}},
    LogSample{{60, 0, 129, 59, 25, 1765, 150, 1, 30, 80, 148, 0}},
    LogSample{{62, 128, 130, 61, 120, 1000, 130, -3, 31, 81, 146, 2}},
    LogSample{{70, 128, 255, 80, 220, 500, 125, -3, 31, 81, 140, 2}},
    LogSample{{90, 0, 0, 100, 240, 300, 118, 0, 31, 82, 135, 0}},
    LogSample{{95, 0, 100, 101, 10, 0, 200, 0, 32, 82, 140, 0}},
    LogSample{{96, 128, 127, 102, 70, 2000, 223, 255, 32, 83, 150, -7}},
    LogSample{{97, 128, 128, 103, 71, 1234, 73, -255, 32, 83, 151, -7}},
    LogSample{{98, 128, 128, 104, 72, 65535, 0, 12, 33, 84, 152, 0}},
    LogSample{{99, 64, 128, 105, 73, 3000, 255, 12, 33, 84, 153, 0}},
    LogSample{{100, 128, 128, 106, 74, 3000, 141, 0, 33, 85, 154, 0}},
    LogSample{{101, 0, 128, 107, 75, 3000, 142, 0, 33, 85, 155, 0}},
};

// A table output that depends on both MAF and throttle, so a column that dropped or swapped an
// input would differ: MAF 100 with TPS 75 gives 100 + 5 = 105.
int Tab(int maf, int tps) {
    return maf + tps % 7;
}

// Only the sensor type varies between exports; the throttle calibration 20..220 matches the one
// the .log file is encoded with, so both read TPS alike.
MslExport Export(int sensorType) {
    return {.program = "ZarniConfigurator V3.6A",
            .captureDate = "2026-12-11 14:05:33",
            .sensorType = sensorType,
            .tpsMin = 20,
            .tpsMax = 220};
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits on '\n' only: a final line end adds no empty line, and a '\r' before it stays on the
// line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LogMslTest : public TemporaryFolderTest {
protected:
    // The samples as a .log file loaded back, as the user's export starts from one.
    void Load(const Samples& samples) {
        const std::vector<std::uint8_t> bytes = encodeLogFile(samples, {20, 220});
        std::ofstream(folder / "drive.log", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(loadLogFile(folder / "drive.log", store));
        ASSERT_EQ(store.size(), samples.size());
    }
    std::string Exported(int sensorType) {
        // The name is given without an extension, so saveLogMsl must add .msl; a failed save
        // yields empty text, which fails the caller's checks.
        const std::optional<fs::path> path = saveLogMsl(folder / "drive", store, Tab, Export(sensorType));
        EXPECT_EQ(path, folder / "drive.msl");
        return path ? ReadText(*path) : std::string();
    }

    LogStore store;
};

} // namespace

TEST_F(LogMslTest, ASmallLogGivesTheExpectedFileLineByLine) {
    Load(Drive);
    const std::vector<std::string> lines = Lines(Exported(3));
    std::vector<std::string> expected = Lines(ReadText(fs::path(ZARNI_CORE_TEST_DATA) / "drive.msl"));
    // A checkout that turned the line ends into CR LF does not change what is expected.
    for (std::string& line : expected)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    // Two header lines, the names and units lines, one row per sample, and two more for Drive's
    // two marker stretches: 2 + 2 + 12 + 2 = 18.
    ASSERT_EQ(expected.size(), 2 + 2 + Drive.size() + 2);
    // Only the expected lines lose their '\r', so the export matches only if its lines end with
    // '\n' alone.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(lines[k], expected[k]) << "line " << k + 1;
}

// Every channel of every sample read back by a reader of the format, against the rules each channel
// follows, worked out here apart from the writer.
class LogMslReadBack : public LogMslTest, public ::testing::WithParamInterface<int> {};

TEST_P(LogMslReadBack, EverySampleEveryChannelAndTheMarks) {
    const int sensorType = GetParam();
    // Sensor types 1 and 3 write AFR columns; every other type, 4 and -1 included, writes volts.
    const bool afr = sensorType == 1 || sensorType == 3;
    // Over a minute, so the marks' times have minutes; markers at the start, in the middle and at the end.
    const auto held = [](std::size_t n) {
        // Held stretches start at samples 0, 3000, 7025 and 7090, and the last runs to the log's
        // end; at 100 samples a second, 7100 samples last 71 s.
        return n < 5 || (n >= 3000 && n < 3100) || (n >= 7025 && n < 7040) || n >= 7090;
    };
    Samples samples;
    std::vector<std::size_t> markStarts;
    for (std::size_t n = 0; n < 7100; ++n) {
        const int i = static_cast<int>(n);
        const bool marker = held(n);
        if (marker && (n == 0 || !held(n - 1)))
            markStarts.push_back(n);
        // The marker is 128 only inside a stretch; the 64 on every third other sample must not
        // start a mark. Corr spans -255..255 and the engine period reaches 65535, while IAT, ECT
        // and LogCorr stay 0.
        samples.push_back(LogSample{{(i * 7 + 1) % 256, marker ? 128 : (i % 3 == 0 ? 64 : 0), (i * 3) % 256,
                                     (i * 5) % 256, (i * 11 + 2) % 256, (i * 263) % 65536, (i * 13) % 256,
                                     (i * 17) % 511 - 255, 0, 0, (i * 29) % 256, 0}});
    }
    Load(samples);
    const MslText file = readMsl(Exported(sensorType));
    ASSERT_EQ(file.failure, "");

    EXPECT_EQ(file.program, "ZarniConfigurator V3.6A");
    EXPECT_EQ(file.captureDate, "2026-12-11 14:05:33");
    const std::string o2 = afr ? "AFR" : "O2";
    const std::vector<std::string> names{"Time",       "MAF", "TPS", "Converter",  "Tab",
                                         "Enrichment", "RPM", o2,    "Correction", o2 + " Smoothed"};
    EXPECT_EQ(file.names, names);
    const std::string o2Unit = afr ? "AFR" : "V";
    EXPECT_EQ(file.units, std::vector<std::string>({"s", "counts", "%", "counts", "counts", "%", "rpm",
                                                    o2Unit, "counts", o2Unit}));

    ASSERT_EQ(file.rows.size(), samples.size());
    TargetGridModel grid;
    grid.setCalibration(20, 220);
    // AFR in tenths, exact to the decimal written; volts as the read-out rounds them, to 2 decimals.
    const auto o2Value = [afr](int raw) { return afr ? raw / 10.0 : raw * 5.0 / 256; };
    // A volt value is written to 2 decimals, so it may lie up to half a hundredth from raw * 5 /
    // 256: 147 gives 2.871, written 2.87.
    const double o2Tolerance = afr ? 1e-9 : 0.005 + 1e-9;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const LogSample& s = samples[n];
        const std::vector<double>& row = file.rows[n];
        ASSERT_EQ(row.size(), names.size());
        // Time is the sample index over 100, in seconds: sample 7025 lies at 70.25 s.
        EXPECT_NEAR(row[0], static_cast<double>(n) / 100, 1e-9) << n;
        EXPECT_EQ(row[1], s[LogSeries::MAF]) << n;
        EXPECT_EQ(row[2], grid.TpsPercent(s[LogSeries::TPS])) << n;
        EXPECT_EQ(row[3], s[LogSeries::Converter]) << n;
        EXPECT_EQ(row[4], Tab(s[LogSeries::MAF], s[LogSeries::TPS])) << n;
        // Enrichment is a percentage around 128: 130 gives 2 * 25 / 32 = 1.5625, and 0 gives -100.
        EXPECT_EQ(row[5], (s[LogSeries::Enrichment] - 128) * 25.0 / 32) << n;
        // A period of 0 means no engine pulse and reads 0 rpm rather than going through
        // RpmFromPeriod.
        EXPECT_EQ(row[6], s[LogSeries::RPM] == 0 ? 0 : RpmFromPeriod(s[LogSeries::RPM])) << n;
        EXPECT_NEAR(row[7], o2Value(s[LogSeries::O2]), o2Tolerance) << n;
        EXPECT_EQ(row[8], s[LogSeries::Corr]) << n;
        EXPECT_NEAR(row[9], o2Value(s[LogSeries::O2SM]), o2Tolerance) << n;
    }

    ASSERT_EQ(file.marks.size(), markStarts.size());
    for (std::size_t k = 0; k < markStarts.size(); ++k) {
        EXPECT_EQ(file.marks[k].number, static_cast<int>(k) + 1);
        // Marks are numbered from 1 and point at a stretch's first sample, at 10 ms per sample, so
        // the stretch at 7025 is marked at 70250 ms.
        EXPECT_EQ(file.marks[k].row, markStarts[k]);
        EXPECT_EQ(file.marks[k].milliseconds, static_cast<long>(markStarts[k]) * 10);
    }
}

INSTANTIATE_TEST_SUITE_P(SensorTypes, LogMslReadBack, ::testing::Values(0, 1, 2, 3, 4, -1));

struct O2Case {
    int sensorType;
    const char* name;
    const char* unit;
    const char* raw147;
    const char* raw255;
};

class LogMslO2 : public ::testing::TestWithParam<O2Case> {};

TEST_P(LogMslO2, AfrForTheAfrSensorsTheSensorsVoltsForTheOthers) {
    const O2Case& c = GetParam();
    LogStore store;
    // O2 147 and smoothed O2 255 probe one AFR and one volt value. The other fields are 0, and
    // enrichment is 128, so the rest of the row reads 0.
    store.append(LogSample{{0, 0, 128, 0, 0, 0, 147, 0, 0, 0, 255, 0}});
    const std::vector<std::string> lines = Lines(encodeLogMsl(store.lock(), Tab, Export(c.sensorType)));
    // Two header lines, names, units and one row; the marker is 0, so no mark line follows.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], std::string("Time\tMAF\tTPS\tConverter\tTab\tEnrichment\tRPM\t") + c.name +
                            "\tCorrection\t" + c.name + " Smoothed");
    EXPECT_EQ(lines[3],
              std::string("s\tcounts\t%\tcounts\tcounts\t%\trpm\t") + c.unit + "\tcounts\t" + c.unit);
    // TPS 0 is below the calibration and reads 0 %, and period 0 reads 0 rpm. 147 gives 14.7 AFR
    // or 2.87 V, and 255 gives 25.5 AFR or 4.98 V.
    EXPECT_EQ(lines[4], std::string("0.000\t0\t0\t0\t0\t0\t0\t") + c.raw147 + "\t0\t" + c.raw255);
}

INSTANTIATE_TEST_SUITE_P(
    SensorTypes, LogMslO2,
    ::testing::Values(O2Case{0, "O2", "V", "2.87", "4.98"}, O2Case{1, "AFR", "AFR", "14.7", "25.5"},
                      O2Case{2, "O2", "V", "2.87", "4.98"}, O2Case{3, "AFR", "AFR", "14.7", "25.5"},
                      O2Case{4, "O2", "V", "2.87", "4.98"}, O2Case{-1, "O2", "V", "2.87", "4.98"}));

struct MarkTimeCase {
    std::size_t index;
    const char* text;
};

class MslMarkTimes : public ::testing::TestWithParam<MarkTimeCase> {};

TEST_P(MslMarkTimes, HoursMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(markTimeText(GetParam().index), GetParam().text);
}

// Each index is 10 ms: 366001 is 3660010 ms, or 1 h 1 min 0.010 s. Hours take as many digits as
// they need, while minutes and seconds always take two.
INSTANTIATE_TEST_SUITE_P(Indexes, MslMarkTimes,
                         ::testing::Values(MarkTimeCase{0, "0:00:00.000"}, MarkTimeCase{99, "0:00:00.990"},
                                           MarkTimeCase{7025, "0:01:10.250"},
                                           MarkTimeCase{359999, "0:59:59.990"},
                                           MarkTimeCase{366001, "1:01:00.010"},
                                           MarkTimeCase{3600000, "10:00:00.000"}));

TEST_F(LogMslTest, AnEmptyStoreWritesNothingAndTheExtensionIsAddedOnce) {
    // An empty store gives no path and creates no file.
    EXPECT_EQ(saveLogMsl(folder / "none", store, Tab, Export(0)), std::nullopt);
    EXPECT_TRUE(fs::is_empty(folder));

    store.append(LogSample{});
    EXPECT_EQ(saveLogMsl(folder / "run.msl", store, Tab, Export(0)), folder / "run.msl");
    // The extension check is case-sensitive: run.MSL does not count as having it and gets .msl
    // appended.
    EXPECT_EQ(saveLogMsl(folder / "run.MSL", store, Tab, Export(0)), folder / "run.MSL.msl");
    EXPECT_TRUE(fs::exists(folder / "run.MSL.msl"));
}
