#pragma once
// The name an export or save writes: the given name with the file kind's extension appended unless it
// already ends in exactly that extension (compared case-sensitively, so run.LOG becomes run.LOG.log).

#include <filesystem>
#include <string_view>

// extension with its dot: ".csv".
std::filesystem::path withExtension(const std::filesystem::path& name, std::string_view extension);
