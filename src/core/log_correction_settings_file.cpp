/*
 * Maps each setting to a name through two tables of member pointers, so encoding and decoding walk
 * the same names. Encoding writes every field in table order, switches as 1 or 0. Decoding starts
 * from the defaults and overwrites only the fields whose lines it accepts.
 */
#include "log_correction_settings_file.h"

#include "numbers.h"

#include <array>
#include <sstream>

namespace {

struct NumberField {
    std::string_view name;
    int LogCorrectionSettings::*field;
    int least;
    int most;
};

struct SwitchField {
    std::string_view name;
    bool LogCorrectionFilters::*field;
};

// Each number carries its allowed range; a decoded value outside it leaves the default, so
// "max_step=300" keeps 8.
constexpr std::array kNumbers = {
    NumberField{"delay_ms", &LogCorrectionSettings::delayMs, 0, 2000},
    NumberField{"strength_percent", &LogCorrectionSettings::strengthPercent, 0, 100},
    NumberField{"max_step", &LogCorrectionSettings::maxStep, 0, 255},
    NumberField{"min_samples", &LogCorrectionSettings::minSamples, 1, 1000000},
    NumberField{"throttle_rate", &LogCorrectionSettings::throttleRate, 0, 1000},
    NumberField{"coolant_min", &LogCorrectionSettings::coolantMin, -32768, 32767},
};

constexpr std::array kSwitches = {
    SwitchField{"filter_idle_and_fuel_cut", &LogCorrectionFilters::idleAndFuelCut},
    SwitchField{"filter_full_throttle", &LogCorrectionFilters::fullThrottle},
    SwitchField{"filter_transients", &LogCorrectionFilters::transients},
    SwitchField{"filter_run_start", &LogCorrectionFilters::runStart},
    SwitchField{"filter_o2_range", &LogCorrectionFilters::o2Range},
    SwitchField{"filter_learned_points", &LogCorrectionFilters::learnedPoints},
    SwitchField{"filter_coolant", &LogCorrectionFilters::coolant},
};

} // namespace

std::string encodeLogCorrectionSettings(const LogCorrectionSettings& settings) {
    std::ostringstream text;
    for (const NumberField& number : kNumbers)
        text << number.name << '=' << settings.*number.field << '\n';
    for (const SwitchField& flag : kSwitches)
        text << flag.name << '=' << (settings.filters.*flag.field ? 1 : 0) << '\n';
    return text.str();
}

LogCorrectionSettings decodeLogCorrectionSettings(std::string_view text) {
    LogCorrectionSettings settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline: find gives npos, substr keeps the whole rest and the
        // loop then ends. A trailing '\r' from CRLF files is dropped below.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        // Lines without '=' are skipped, and so, below, are values strictInteger rejects.
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, equals);
        const std::optional<int> value = strictInteger(line.substr(equals + 1));
        if (!value)
            continue;
        for (const NumberField& number : kNumbers) {
            // A name repeated in the text is set by each accepted line, so the last accepted one
            // wins.
            if (number.name == name && *value >= number.least && *value <= number.most)
                settings.*number.field = *value;
        }
        for (const SwitchField& flag : kSwitches) {
            // Switches accept only 0 and 1, so "filter_coolant=2" keeps the default.
            if (flag.name == name && (*value == 0 || *value == 1))
                settings.filters.*flag.field = *value == 1;
        }
    }
    return settings;
}
