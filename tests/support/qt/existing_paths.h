#pragma once
// A stand-in for the system's port list: of the device nodes a test has made, those still there.

#include <QFileInfo>
#include <QStringList>

inline QStringList existingPaths(const QStringList& known) {
    QStringList present;
    for (const QString& path : known)
        if (QFileInfo::exists(path))
            present << path;
    // The system hands a closed terminal's number to the next one.
    present.removeDuplicates();
    return present;
}
