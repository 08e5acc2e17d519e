#pragma once
// The names Qt places the programs' per-user folders under (settings, recorded runs, table backups).
// Each program sets them at start, and so does whatever runs its windows (tests, benchmarks), so that
// the folders never move.

#include <QCoreApplication>

inline constexpr char kOrganizationName[] = "Zarni";
inline constexpr char kConfiguratorName[] = "ZarniConfigurator";
inline constexpr char kUploaderName[] = "ZarniUploader";

// After the application exists: the organisation and the named program.
inline void useProgramIdentity(const char* applicationName) {
    QCoreApplication::setOrganizationName(kOrganizationName);
    QCoreApplication::setApplicationName(applicationName);
}
