/*
 * These tests check the fixed 261-byte settings codec. encodeSettings lays SettingsValues out as
 * five single bytes (language, sensor type, three switches), then 16-bit words written high byte
 * first: window span, O2 reference, throttle min and max, 120 grid cells, fast and fine intervals,
 * idle rpm and idle throttle. decodeSettings returns a SettingsRead whose optional fields are set
 * only when all of their bytes are present. settingsNumber turns box texts into the 16-bit value
 * stored. The grid goes through TargetGridModel's SaveTo and LoadFrom, and whole files are written
 * and read in a temporary folder.
 */
#include "file_error.h"
#include "settings_file.h"
#include "target_grid_model.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A window as it starts: no sensor chosen, the design texts, an empty grid.
SettingsValues DefaultWindow() {
    // The -1 sensor type is the "no sensor chosen" state and encodes as 0xFF. The switches and the
    // calibration keep the struct's defaults, which the byte test expects as 1, 1, 1 and four zero
    // bytes.
    SettingsValues values;
    values.language = 0;
    values.sensorType = -1;
    values.windowSpan = 10;
    values.o2Reference = settingsNumber("30", 3);
    values.fastInterval = settingsNumber("2", 2);
    values.fineInterval = settingsNumber("4", 2);
    values.idleRpm = settingsNumber("1200", 4);
    values.idleTps = settingsNumber("2", 2);
    return values;
}

// The text typed into a box, the character limit passed to settingsNumber, and the 16-bit value
// expected back.
struct NumberCase {
    const char* text;
    int limit;
    int stored;
};

class SettingsNumbers : public ::testing::TestWithParam<NumberCase> {};

} // namespace

TEST_P(SettingsNumbers, TheTextEndsAtABlankOrTheLimitWithinItsFirstFourCharacters) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(settingsNumber(c.text, c.limit), c.stored) << '"' << c.text << "\" limit " << c.limit;
}

// Reading stops at the first non-digit, so "12 3" gives 12, and a leading blank or letter gives 0.
// A sign is accepted, and -5 keeps its low 16 bits, 0xFFFB. With limit 4 all the digits are read
// and 123456 = 0x1E240 keeps 0xE240, while a limit of 2 or 3 cuts the text to that many
// characters.
INSTANTIATE_TEST_SUITE_P(Texts, SettingsNumbers,
                         ::testing::Values(NumberCase{"123456", 4, 0xE240}, // read whole, low 16 bits
                                           NumberCase{"12345", 4, 0x3039}, NumberCase{"123", 2, 12},
                                           NumberCase{"30", 3, 30}, NumberCase{"1234", 3, 123},
                                           NumberCase{"12 3", 4, 12}, NumberCase{" 5", 4, 0},
                                           NumberCase{"", 2, 0}, NumberCase{"-5", 2, 0xFFFB},
                                           NumberCase{"+7", 3, 7}, NumberCase{"abc", 3, 0},
                                           NumberCase{"5x", 2, 5}, NumberCase{"9999999999", 4, 0xFFFF}));

TEST(SettingsFile, ADefaultWindowWritesTheKnown261Bytes) {
    // Language 0, sensor -1 as 0xFF, the three switches 1, then window span 10 as 0x00 0x0A and O2
    // reference 30 as 0x00 0x1E, followed by zero throttle min and max.
    std::vector<std::uint8_t> expected = {0, 0xFF, 1, 1, 1, 0x00, 0x0A, 0x00, 0x1E, 0, 0, 0, 0};
    expected.insert(expected.end(), 240, 0);
    // The 240 zero bytes are the 120 empty grid cells. After them come fast interval 2, fine
    // interval 4, idle rpm 1200 = 0x04B0 and idle throttle 2.
    for (const std::uint8_t byte : {0x00, 0x02, 0x00, 0x04, 0x04, 0xB0, 0x00, 0x02})
        expected.push_back(byte);
    EXPECT_EQ(encodeSettings(DefaultWindow()), expected);
    EXPECT_EQ(expected.size(), SettingsFileSize);
}

// The sensor type -1 reads back as -1, so the index bytes are signed. Window span 65535 and idle
// rpm 0xE240 = 57920 read back positive, so the words are unsigned.
TEST(SettingsFile, ReadsBackWhatItWroteWithSignedIndexesAndUnsignedWords) {
    SettingsValues values = DefaultWindow();
    values.language = 1;
    values.showVafr = false;
    values.vafRises = false;
    values.tpsRaw = true;
    values.windowSpan = 65535;
    values.tpsMin = 18;
    values.tpsMax = 245;
    for (int k = 0; k < SettingsGridCells; ++k)
        values.gridCells[k] = 1000 + k;
    values.idleRpm = settingsNumber("123456", 4);
    const SettingsRead read = decodeSettings(encodeSettings(values));
    EXPECT_EQ(read.language, 1);
    EXPECT_EQ(read.sensorType, -1);
    EXPECT_EQ(read.showVafr, false);
    EXPECT_EQ(read.vafRises, false);
    EXPECT_EQ(read.tpsRaw, true);
    EXPECT_EQ(read.windowSpan, 65535);
    EXPECT_EQ(read.o2Reference, 30);
    EXPECT_EQ(read.tpsMin, 18);
    EXPECT_EQ(read.tpsMax, 245);
    for (int k = 0; k < SettingsGridCells; ++k)
        EXPECT_EQ(read.gridCells[k], 1000 + k) << k;
    EXPECT_EQ(read.fastInterval, 2);
    EXPECT_EQ(read.fineInterval, 4);
    EXPECT_EQ(read.idleRpm, 57920);
    EXPECT_EQ(read.idleTps, 2);
}

// Every field a value of its own, so a field written to or read from its neighbour's place shows.
// Each switch is on alone in one of three files, so two switches that trade places show too.
TEST(SettingsFile, EachFieldHasItsOwnBytePositionsBothWays) {
    // Each of the three passes turns exactly one switch on. Each word's two bytes differ from
    // every other's, so a swapped or shifted field changes the bytes.
    for (int on = 0; on < 3; ++on) {
        SettingsValues values;
        values.language = 3;
        values.sensorType = 2;
        values.showVafr = on == 0;
        values.vafRises = on == 1;
        values.tpsRaw = on == 2;
        values.windowSpan = 0x0102;
        values.o2Reference = 0x0304;
        values.tpsMin = 0x0506;
        values.tpsMax = 0x0708;
        for (int k = 0; k < SettingsGridCells; ++k)
            values.gridCells[k] = 0x1000 + k;
        values.fastInterval = 0x2122;
        values.fineInterval = 0x2324;
        values.idleRpm = 0x2526;
        values.idleTps = 0x2728;

        // Cell k is expected as the bytes 0x10 and k, its word 0x1000 + k written high byte first.
        std::vector<std::uint8_t> expected = {3, 2, on == 0, on == 1, on == 2, 1, 2, 3, 4, 5, 6, 7, 8};
        for (int k = 0; k < SettingsGridCells; ++k)
            expected.insert(expected.end(), {0x10, std::uint8_t(k)});
        expected.insert(expected.end(), {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28});
        EXPECT_EQ(encodeSettings(values), expected) << "switch " << on;

        const SettingsRead read = decodeSettings(expected);
        EXPECT_EQ(read.language, 3);
        EXPECT_EQ(read.sensorType, 2);
        EXPECT_EQ(read.showVafr, on == 0);
        EXPECT_EQ(read.vafRises, on == 1);
        EXPECT_EQ(read.tpsRaw, on == 2);
        EXPECT_EQ(read.windowSpan, 0x0102);
        EXPECT_EQ(read.o2Reference, 0x0304);
        EXPECT_EQ(read.tpsMin, 0x0506);
        EXPECT_EQ(read.tpsMax, 0x0708);
        for (int k = 0; k < SettingsGridCells; ++k)
            EXPECT_EQ(read.gridCells[k], 0x1000 + k) << k;
        EXPECT_EQ(read.fastInterval, 0x2122);
        EXPECT_EQ(read.fineInterval, 0x2324);
        EXPECT_EQ(read.idleRpm, 0x2526);
        EXPECT_EQ(read.idleTps, 0x2728);
    }
}

// A field is read only when the file holds all of its bytes. 6 bytes give the five single bytes
// plus half of the window span, so no span. 18 = 13 + 5 bytes give two whole cells. 260 bytes cut
// idle throttle's low byte. Bytes beyond 261 are ignored.
TEST(SettingsFile, AShortFileHoldsOnlyTheFieldsItCovers) {
    const std::vector<std::uint8_t> whole = encodeSettings(DefaultWindow());
    const struct {
        std::size_t size;
        bool language, sensorType, vafRises, windowSpan, tpsMax;
        int cellsRead;
        bool idleTps;
    } cases[] = {
        {0, false, false, false, false, false, 0, false}, // empty: nothing changes
        {1, true, false, false, false, false, 0, false},  // the language only
        {6, true, true, true, false, false, 0, false},    // half a word is no word
        {13, true, true, true, true, true, 0, false},     // up to the calibration
        {18, true, true, true, true, true, 2, false},     // two cells and half of the third
        {260, true, true, true, true, true, 120, false},  // the last word cut
        {261, true, true, true, true, true, 120, true},   // whole
        {300, true, true, true, true, true, 120, true},   // longer: the rest is ignored
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = whole;
        // Only the 300-byte case grows the file, and it pads with 0x55. Smaller sizes just cut the
        // encoded default window.
        bytes.resize(c.size, 0x55);
        const SettingsRead read = decodeSettings(bytes);
        EXPECT_EQ(read.language.has_value(), c.language) << c.size;
        EXPECT_EQ(read.sensorType.has_value(), c.sensorType) << c.size;
        EXPECT_EQ(read.vafRises.has_value(), c.vafRises) << c.size;
        EXPECT_EQ(read.windowSpan.has_value(), c.windowSpan) << c.size;
        EXPECT_EQ(read.tpsMax.has_value(), c.tpsMax) << c.size;
        int cells = 0;
        for (const std::optional<int>& cell : read.gridCells)
            cells += cell.has_value();
        EXPECT_EQ(cells, c.cellsRead) << c.size;
        EXPECT_EQ(read.idleTps.has_value(), c.idleTps) << c.size;
    }
}

// SaveTo stores rows 0..9 at 11 cells each, header column included, then row 10's ten speed
// headers without its corner. So (10, 9) lands at 9 * 11 + 10 = 109, (1, 10) at 110 and (10, 10)
// at 119, and a text that isn't a number is stored as 0.
TEST(SettingsFile, TheGridIsStoredRowByRowWithoutTheCornerAndLoadsAsDecimalTexts) {
    TargetGridModel grid;
    grid.setCalibration(20, 230);
    grid.setCell(0, 0, "100");   // first stored cell
    grid.setCell(10, 9, "147");  // last cell of row 9
    grid.setCell(1, 10, "1000"); // first speed header
    grid.setCell(10, 10, "12345");
    grid.setCell(0, 10, "77"); // the corner: not stored
    grid.setCell(5, 5, "abc");
    SettingsValues values;
    grid.SaveTo(values);
    EXPECT_EQ(values.tpsMin, 20);
    EXPECT_EQ(values.tpsMax, 230);
    EXPECT_EQ(values.gridCells[0], 100);
    EXPECT_EQ(values.gridCells[109], 147);
    EXPECT_EQ(values.gridCells[110], 1000);
    EXPECT_EQ(values.gridCells[119], 12345);
    EXPECT_EQ(values.gridCells[5 * 11 + 5], 0);

    SettingsValues cut = values;
    std::vector<std::uint8_t> bytes = encodeSettings(cut);
    // 13 header bytes plus 110 words keep rows 0..9 and drop every speed header, which then loads
    // as empty text.
    bytes.resize(13 + 2 * 110); // through row 9
    TargetGridModel loaded;
    loaded.LoadFrom(decodeSettings(bytes));
    EXPECT_EQ(loaded.TpsMin(), 20);
    EXPECT_EQ(loaded.TpsMax(), 230);
    EXPECT_EQ(loaded.cell(0, 0), "100");
    EXPECT_EQ(loaded.cell(10, 9), "147");
    EXPECT_EQ(loaded.cell(5, 5), "0") << "every cell read comes back as a number";
    EXPECT_EQ(loaded.cell(1, 10), "") << "past the end of the file";
    EXPECT_EQ(loaded.cell(0, 10), "");
}

// The saved file has exactly the codec's size. A missing file is reported by throwing FileError
// rather than returning default values.
TEST(SettingsFile, SavedFileReadsBackAndAMissingOneIsAReadError) {
    const TemporaryFolder temporary;
    const std::filesystem::path& folder = temporary.path();
    const std::filesystem::path file = folder / "config.cfg";
    saveSettingsFile(file, DefaultWindow());
    EXPECT_EQ(std::filesystem::file_size(file), SettingsFileSize);
    EXPECT_EQ(readSettingsFile(file).idleRpm, 1200);
    EXPECT_THROW(readSettingsFile(folder / "missing.cfg"), FileError);
}
