#pragma once
// What a program that runs the windows without a user (the GUI tests, the benchmarks) does before it
// creates its application.

#include <QTemporaryDir>

// The offscreen platform, unless QT_QPA_PLATFORM names another.
void useOffscreenPlatformUnlessSet();

// The per-user folders (settings, recorded runs, table backups) in a fresh temporary folder for as
// long as this lives, so that a run never touches the user's own; the processes it starts inherit
// them.
class TemporaryUserFolders {
public:
    TemporaryUserFolders();
    bool isValid() const { return folder.isValid(); }

private:
    QTemporaryDir folder;
};
