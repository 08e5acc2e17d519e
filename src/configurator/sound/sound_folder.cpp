/*
 * Builds the ordered list of folders for cue lookup, and finds a cue as the first folder in that
 * list that holds it as a regular file.
 */
#include "sound_folder.h"

#include <QDir>
#include <QFileInfo>

QStringList SoundFolders(const QString& chosen, const QString& programFolder) {
    const QDir program(programFolder);
    QStringList folders;
    if (!chosen.isEmpty())
        folders << chosen;
    folders << program.filePath("Sound") + "/"
            << QDir::cleanPath(program.filePath(QStringLiteral(ZARNI_INSTALLED_SOUND_FOLDER))) + "/";
    // On Windows the installed folder is the one beside the program.
    folders.removeDuplicates();
    return folders;
}

QString FindSound(const QStringList& folders, const QString& file) {
    for (const QString& folder : folders) {
        if (QFileInfo(folder + file).isFile())
            return folder + file;
    }
    return {};
}
