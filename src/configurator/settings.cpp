/*
 * Wires the settings file actions to loading and saving, and moves each field between the pages
 * and the settings file. SaveSettings gathers values from the main, dashboard and setup pages and
 * writes them. LoadSettings reads the whole file first and, only when that works, applies its
 * fields to the pages in a fixed order. At start the user's file is read, or else one in the
 * working directory; keepUserFile then decides whether the save at close may overwrite the user's
 * file.
 */
#include "settings.h"

#include "actions.h"
#include "autotuning_setup_page.h"
#include "dashboard_page.h"
#include "file_action.h"
#include "file_error.h"
#include "main_page.h"
#include "o2_target_grid.h"
#include "path_text.h"
#include "save_failure_text.h"
#include "settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <exception>

namespace {

// Also used relative to the working directory, for the file an earlier version left there.
const char* const SettingsFileName = "config.cfg";

} // namespace

TSettings::TSettings(QObject* owner, const Objects& objects) : QObject(owner), objects(objects) {
    connect(objects.actions.Nastroiki_FileOpen, &TFileAction::Accept, this,
            &TSettings::Nastroiki_FileOpenOpenDialogCanClose);
    connect(objects.actions.Nastroiki_FileSaveAs, &TFileAction::Accept, this,
            &TSettings::Nastroiki_FileSaveAsSaveDialogCanClose);
}

void TSettings::SaveSettings(const QString& fileName) {
    try {
        SettingsValues values;
        values.language = objects.mainPage.LanguageIndex();
        values.windowSpan = objects.dashboardPage.MaxWindowSpan();
        objects.setupPage.SaveTo(values);
        saveSettingsFile(ToPath(fileName), values);
    } catch (const FileError& failure) {
        emit Reported(SaveFailureText("Config file save error", failure), MessageKind::Message);
    } catch (const std::exception& failure) {
        emit Reported(QString::fromUtf8(failure.what()), MessageKind::Message);
    }
}

bool TSettings::LoadSettings(const QString& fileName) {
    SettingsRead read;
    try {
        read = readSettingsFile(ToPath(fileName));
    } catch (const FileError&) {
        emit Reported(fileName + " Config file load error", MessageKind::Message);
        return false;
    }
    try {
        // The language index is set silently first; LanguageChosen is emitted only after the
        // sensor type has been loaded.
        if (read.language)
            objects.mainPage.SetLanguageIndex(*read.language);
        objects.setupPage.LoadSensorType(read);
        if (read.language)
            objects.mainPage.ComboBoxLanguageChange();
        objects.setupPage.LoadDisplayChoices(read);
        if (read.windowSpan)
            objects.dashboardPage.SetMaxWindowSpan(*read.windowSpan);
        objects.setupPage.LoadO2Reference(read);
        objects.targetGrid.LoadFrom(read);
        objects.setupPage.LoadIntervals(read);
        if (read.tpsMin)
            objects.setupPage.ShowCalibration();
    } catch (const std::exception& failure) {
        emit Reported(QString::fromUtf8(failure.what()), MessageKind::Message);
    }
    return true;
}

void TSettings::Nastroiki_FileOpenOpenDialogCanClose(const QString& fileName, bool&) {
    LoadSettings(fileName);
}

void TSettings::Nastroiki_FileSaveAsSaveDialogCanClose(const QString& fileName, bool&) {
    // The suffix is added unconditionally: choosing "config.cfg" saves to "config.cfg.cfg".
    SaveSettings(fileName + ".cfg");
}

QString TSettings::UserSettingsFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Creates the folder when it is missing, so a save at close has a place to write.
    QDir().mkpath(folder);
    return QDir(folder).filePath(SettingsFileName);
}

void TSettings::LoadAtStart() {
    const QString user = UserSettingsFile();
    // A folder in the file's place holds no settings to keep: the save at close says it cannot
    // replace it.
    if (QFileInfo::exists(user))
        keepUserFile = !LoadSettings(user) && QFileInfo(user).isFile();
    else if (QFileInfo(SettingsFileName).isFile())
        LoadSettings(SettingsFileName);
}

void TSettings::SaveAtClose() {
    // The user's file is skipped only when it existed at start and could not be read.
    if (!keepUserFile)
        SaveSettings(UserSettingsFile());
}
