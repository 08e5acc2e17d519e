#pragma once
// The names Qt places the programs' per-user folders under (settings, recorded runs, table backups).
// Each program sets them at start, and so does whatever runs its windows (tests, benchmarks), so that
// the folders never move. Also the configurator's caption.

#include <QCoreApplication>

inline constexpr char kOrganizationName[] = "Zarni";
inline constexpr char kConfiguratorName[] = "ZarniConfigurator";
inline constexpr char kUploaderName[] = "ZarniUploader";
// The configurator's window title, its version with it; the log exports name their writer so.
inline constexpr char kConfiguratorCaption[] = "ZarniConfigurator V3.6A";

// After the application exists: the organisation and the named program.
inline void useProgramIdentity(const char* applicationName) {
    QCoreApplication::setOrganizationName(kOrganizationName);
    QCoreApplication::setApplicationName(applicationName);
}
