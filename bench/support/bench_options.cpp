/*
 * Reads --seconds and --simulator over the given defaults, and returns no value on --help or on a
 * usage error that has already been printed to stderr under the program's name.
 */
#include "bench_options.h"

#include "numbers.h"

#include <cstdio>
#include <string_view>
#include <utility>

std::optional<BenchOptions> parseBenchOptions(int argc, char** argv, const char* program,
                                              BenchOptions defaults, bool& helpAsked) {
    // Options not on the command line keep the defaults' values.
    BenchOptions options = std::move(defaults);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            helpAsked = true;
            return std::nullopt;
        }
        // An option given as the last argument has no value, so it falls to the
        // unknown-or-incomplete branch. For example, "--seconds 0" fails the check below, and a
        // bare "--seconds" is reported as incomplete.
        if (arg == "--seconds" && i + 1 < argc) {
            const std::optional<int> seconds = strictInteger(argv[++i]);
            if (!seconds || *seconds < 1) {
                std::fprintf(stderr, "%s: --seconds takes a whole number from 1 on\n", program);
                return std::nullopt;
            }
            options.seconds = *seconds;
        } else if (arg == "--simulator" && i + 1 < argc) {
            options.simulator = argv[++i];
        } else {
            std::fprintf(stderr, "%s: unknown or incomplete option '%s'\n", program, argv[i]);
            return std::nullopt;
        }
    }
    return options;
}
