/*
 * Translates a raw O2 byte into what the dashboard and settings show for the selected sensor type.
 * ConvertO2 gives the bar level, colour band and read-out. afrText and o2VoltsText format the
 * number with the caller's decimal separator. O2ReferenceHint parses a user-typed reference with
 * that same separator before scaling it into AFR or volts.
 */
#include "oxygen_sensor.h"

#include "rounded_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int kNarrowBand = 0;
constexpr int kInnovate = 1;
constexpr int kWideVoltage = 2;
constexpr int kAem = 3;

// Truncates towards zero, so a negative level such as -3.7 becomes -3.
int truncated(long double value) {
    return static_cast<int>(std::trunc(value));
}

// The level is an int, so the fractional limits act as 124, 199 and 224: 124 is blue, 125 green,
// 200 yellow, 225 red.
int narrowBandColour(int level) {
    if (level < 124.5)
        return kO2Blue;
    if (level <= 199.2)
        return kO2Green;
    if (level <= 224.1)
        return kO2Yellow;
    return kO2Red;
}

// Effective bands: up to 124 blue, 125..144 green, 145..174 yellow, 175..204 orange, 205 and up
// red.
int afrColour(int level) {
    if (level < 124.5)
        return kO2Blue;
    if (level <= 144.42)
        return kO2Green;
    if (level <= 174.3)
        return kO2Yellow;
    if (level <= 204.18)
        return kO2Orange;
    return kO2Red;
}

// "100N 1.95V".
std::string voltageText(int raw, char separator) {
    return std::to_string(raw) + "N " + o2VoltsText(raw, separator) + "V";
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A floating-point number in the whole text: blanks around it, an optional sign, digits with at most
// one decimal separator, an optional exponent. Nothing else (no "inf", no point when the separator is
// a comma).
std::optional<long double> parseNumber(std::string_view text, char separator) {
    // Only spaces are trimmed; a tab makes the text fail to parse.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // A copy, so the separator can be rewritten to the '.' that from_chars reads.
    std::string plain(text);
    std::size_t i = 0;
    if (i < plain.size() && (plain[i] == '+' || plain[i] == '-'))
        ++i;
    // The sign is skipped here and applied at the end from the first character, so "+2" parses
    // like "2".
    const std::size_t mantissaStart = i;
    bool digits = false;
    for (; i < plain.size() && isDigit(plain[i]); ++i)
        digits = true;
    if (i < plain.size() && plain[i] == separator) {
        plain[i++] = '.';
        for (; i < plain.size() && isDigit(plain[i]); ++i)
            digits = true;
    }
    // Digits on either side of the separator suffice: "5," and ",5" parse, a lone "," does not.
    if (!digits)
        return std::nullopt;
    if (i < plain.size() && (plain[i] == 'e' || plain[i] == 'E')) {
        ++i;
        if (i < plain.size() && (plain[i] == '+' || plain[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < plain.size() && isDigit(plain[i]))
            ++i;
        // An exponent needs digits: "1e" and "1e-" are rejected.
        if (i == exponentStart)
            return std::nullopt;
    }
    // Any leftover character rejects the text, such as a '.' when the separator is ','.
    if (i != plain.size())
        return std::nullopt;
    long double value = 0;
    const char* first = plain.data() + mantissaStart;
    const auto result = std::from_chars(first, plain.data() + plain.size(), value);
    // from_chars reports failure here too, for example for a value out of long double's range.
    if (result.ec != std::errc())
        return std::nullopt;
    // After trimming, plain[0] holds the sign when there is one.
    return plain[0] == '-' ? -value : value;
}

} // namespace

std::string afrText(int raw, char separator) {
    // 147 gives 14.7, rounded to one decimal.
    return roundedDecimalText(raw * 0.1L, 1, separator);
}

std::string o2VoltsText(int raw, char separator) {
    // 5/256 V per count: 100 gives 1.953125, shown as 1.95.
    return roundedDecimalText(raw * 5.0L / 256, 2, separator);
}

bool isAfrSensor(int sensorType) {
    return sensorType == kInnovate || sensorType == kAem;
}

O2Reading ConvertO2(int raw, int sensorType, char separator) {
    O2Reading reading;
    if (sensorType == kNarrowBand) {
        // 4.98 per count, clipped to 255: raw 52 gives 258.96 and so 255; raw 25 gives 124.5,
        // truncated to 124, so blue.
        const long double x = raw * 4.98L;
        reading.level = x > 255 ? 255 : truncated(x);
        reading.colour = narrowBandColour(reading.level);
        reading.text = voltageText(raw, separator);
    } else if (sensorType == kWideVoltage) {
        // The 0-5V type uses the raw count as the level and is always green.
        reading.level = raw;
        reading.colour = kO2Green;
        reading.text = voltageText(raw, separator);
    } else if (isAfrSensor(sensorType)) {
        // Raw 147 (14.7 AFR) gives 255 - 74 × 1.7 = 129.2, so level 129 and green; raw 0 gives
        // 379, since nothing clips it.
        reading.level = truncated(255 - (raw - 73) * 1.7L);
        reading.colour = afrColour(reading.level);
        reading.text = afrText(raw, separator) + "AFR";
    }
    // A type matching no branch returns the defaults untouched.
    return reading;
}

std::optional<std::string> O2ValueInUnit(int raw, int sensorType, char separator) {
    if (isAfrSensor(sensorType))
        return afrText(raw, separator) + " AFR";
    if (sensorType == kNarrowBand || sensorType == kWideVoltage)
        return o2VoltsText(raw, separator) + " V";
    return std::nullopt;
}

std::optional<std::string> O2ReferenceHint(std::string_view valueText, int sensorType, char separator) {
    const std::optional<long double> value = parseNumber(valueText, separator);
    if (!value)
        return std::nullopt;
    if (isAfrSensor(sensorType))
        return roundedDecimalText(*value * 0.1L, 2, separator) + " AFR";
    // Reached by every type that is not AFR: "30" gives 150 / 255 = 0.588, so "0.59 V".
    return roundedDecimalText(*value * 5 / 255, 2, separator) + " V";
}

std::string_view defaultO2Reference(int sensorType) {
    return isAfrSensor(sensorType) ? "147" : "30";
}
