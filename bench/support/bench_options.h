#pragma once
// The options of the benchmarks that stream from the simulated converter: how long, and which
// converter-sim program.

#include <optional>
#include <string>

struct BenchOptions {
    int seconds = 0;
    std::string simulator;
};

// --seconds N and --simulator PATH over the defaults. No value when the program should not run: a
// usage error (already reported under the program's name) or --help (helpAsked).
std::optional<BenchOptions> parseBenchOptions(int argc, char** argv, const char* program,
                                              BenchOptions defaults, bool& helpAsked);
