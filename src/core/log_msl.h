#pragma once
// The log store as an MSL file, the tab-separated text log that common log viewers read: a quoted
// line naming the program, a quoted "Capture Date: ..." line, a row of channel names, a row of units,
// then one row per sample, "." as the decimal point whatever the system's locale. Where a marker
// starts (a stretch of samples whose Marker is 128: the marker key was held) a line
// "MARK 001 - 0:01:10.250" comes before the stretch's first row, numbered from 001, with the
// marker's start time.
//
// Channels, with the names viewers know where there is one: Time (s, 3 decimals, 10 ms a sample),
// MAF, TPS (% through the throttle calibration), Converter, Tab (the working table's output), Enrichment
// (% at the byte's full resolution), RPM, then the O2 sensor as AFR for the AFR sensor types or its
// volts (O2, V) for the others, Correction, and the O2 smoothed after the run in the same unit. A .log
// holds no sensor type, so the caller says which one the O2 values come from.

#include "log_store.h"
#include "log_view.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

struct MslExport {
    std::string program;     // the first line: the program and its version
    std::string captureDate; // "2026-12-11 14:05:33"
    int sensorType = 0;      // the O2 sensor selector's index
    int tpsMin = 0;          // the throttle calibration's raw 0 %
    int tpsMax = 0;          // and raw 100 %
};

std::string encodeLogMsl(const LogStore::View& store, const TableOutput& tab, const MslExport& how);

// The time of a sample as a MARK line writes it, H:MM:SS.mmm: index 7025 is "0:01:10.250".
std::string markTimeText(std::size_t index);

// ".msl" is appended unless the name ends in exactly ".msl". An empty store writes nothing and gives
// no path. Writes aside and replaces; throws FileError as saveFileReplacing does. The caller must not
// hold a view of the store.
std::optional<std::filesystem::path> saveLogMsl(const std::filesystem::path& name, LogStore& store,
                                                const TableOutput& tab, const MslExport& how);
