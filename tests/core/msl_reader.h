/*
 * readMsl reads the text line by line. Lines one to four must be the quoted program name, the
 * quoted capture date, the tab-separated names starting with Time, and one unit per name. Every
 * later line is either a MARK line, parsed by mark, or a row of numbers exactly as wide as the
 * names. The first line that breaks a rule stops reading, and the result keeps what came before
 * along with a failure message.
 */
#pragma once
// A reader of MSL text as a log viewer reads it, written apart from the writer so that the two check
// each other: the two quoted lines, the names and units rows, the sample rows as numbers and the
// MARK lines. Anything it does not expect becomes a failure with the line it was found on.

#include <charconv>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Row is the count of sample rows read before the MARK line, so it is the index of the row after
// it.
struct MslMark {
    int number = 0;
    long milliseconds = 0; // the time the line gives, H:MM:SS.mmm
    std::size_t row = 0;   // the sample row that follows it
};

// On failure the fields keep everything read before the failing line.
struct MslText {
    std::string program;
    std::string captureDate;
    std::vector<std::string> names;
    std::vector<std::string> units;
    std::vector<std::vector<double>> rows;
    std::vector<MslMark> marks;
    std::string failure; // empty when the whole text was read
};

namespace msl_reader {

// Splits on every tab and keeps empty fields, so "a\t\tb" gives three parts, a trailing tab gives
// an empty last part, and an empty line gives one empty part.
inline std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return parts;
        start = tab + 1;
    }
}

// The whole text as a number with "." as the decimal point, nothing else.
inline std::optional<double> number(std::string_view text) {
    double value = 0;
    // from_chars ignores the locale and accepts no leading spaces or '+'. The end-pointer check
    // rejects trailing text such as "1.5x".
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

inline std::optional<long> integer(std::string_view text) {
    long value = 0;
    // Same rules as number, for whole numbers only.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "MARK 001 - 0:01:10.250".
inline std::optional<MslMark> mark(const std::string& line, std::size_t row) {
    const std::string_view text(line);
    const std::size_t dash = text.find(" - ");
    // The MARK number between "MARK " and " - " must be at least three characters wide.
    if (!text.starts_with("MARK ") || dash == std::string_view::npos || dash - 5 < 3)
        return std::nullopt;
    const std::string_view time = text.substr(dash + 3);
    const std::size_t colon1 = time.find(':');
    const std::size_t colon2 = time.find(':', colon1 + 1);
    const std::size_t point = time.find('.');
    // Hours may have any width, but minutes and seconds need exactly two digits and milliseconds
    // exactly three, ending the line.
    if (colon1 == std::string_view::npos || colon2 != colon1 + 3 || point != colon2 + 3 ||
        time.size() != point + 4)
        return std::nullopt;
    const auto number = integer(text.substr(5, dash - 5));
    const auto hours = integer(time.substr(0, colon1));
    const auto minutes = integer(time.substr(colon1 + 1, 2));
    const auto seconds = integer(time.substr(colon2 + 1, 2));
    const auto millis = integer(time.substr(point + 1, 3));
    if (!number || !hours || !minutes || !seconds || !millis || *minutes > 59 || *seconds > 59)
        return std::nullopt;
    // "0:01:10.250" gives ((0 × 60 + 1) × 60 + 10) × 1000 + 250 = 70250 ms. Minutes or seconds
    // above 59 were already rejected.
    return MslMark{static_cast<int>(*number), ((*hours * 60 + *minutes) * 60 + *seconds) * 1000 + *millis,
                   row};
}

// Strips one quote from each end: '""' gives an empty string and a lone '"' fails.
inline std::optional<std::string> unquoted(const std::string& line) {
    if (line.size() < 2 || line.front() != '"' || line.back() != '"')
        return std::nullopt;
    return line.substr(1, line.size() - 2);
}

} // namespace msl_reader

inline MslText readMsl(const std::string& text) {
    using namespace msl_reader;
    MslText file;
    std::istringstream in(text);
    std::string line;
    std::size_t lineNumber = 0;
    // Records the current line number and text in failure, then returns a copy of what was read so
    // far.
    const auto fail = [&](const std::string& why) {
        file.failure = "line " + std::to_string(lineNumber) + ": " + why + ": " + line;
        return file;
    };
    // getline drops '\n' but keeps a '\r', so CRLF text fails at line one because the line no
    // longer ends with a quote.
    while (std::getline(in, line)) {
        ++lineNumber;
        if (lineNumber == 1) {
            const auto program = unquoted(line);
            if (!program)
                return fail("not a quoted program line");
            file.program = *program;
        } else if (lineNumber == 2) {
            const auto date = unquoted(line);
            if (!date || !date->starts_with("Capture Date: "))
                return fail("not a quoted capture date");
            // 14 is the length of "Capture Date: ".
            file.captureDate = date->substr(14);
        } else if (lineNumber == 3) {
            file.names = fields(line);
            if (file.names.empty() || file.names.front() != "Time")
                return fail("the names do not start with Time");
        } else if (lineNumber == 4) {
            file.units = fields(line);
            if (file.units.size() != file.names.size())
                return fail("a unit for every name");
        } else if (line.starts_with("MARK")) {
            // The mark takes the current row count as the index of the sample row that follows it.
            const auto found = mark(line, file.rows.size());
            if (!found)
                return fail("a damaged MARK line");
            file.marks.push_back(*found);
        } else {
            const std::vector<std::string> parts = fields(line);
            if (parts.size() != file.names.size())
                return fail("a value for every channel");
            std::vector<double> row;
            for (const std::string& part : parts) {
                const auto value = number(part);
                if (!value)
                    return fail("not a number: " + part);
                row.push_back(*value);
            }
            file.rows.push_back(row);
        }
    }
    // Empty text also ends here, with no line read.
    if (lineNumber < 4)
        return fail("the headings are missing");
    // getline reads an unterminated last line like any other, so only this check demands the final
    // newline.
    if (!text.empty() && text.back() != '\n')
        return fail("the last line has no end");
    return file;
}
