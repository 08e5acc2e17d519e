#pragma once
// The window's side of the settings file: which controls of which page each field comes from and
// goes to, in the order the loader applies them, and where the file lives. The file's layout is the
// core's.

#include "message_kind.h"

#include <QObject>
#include <QString>

class O2TargetGrid;
class TActions;
class TAutotuningSetupPage;
class TDashboardPage;
class TMainPage;

class TSettings : public QObject {
    Q_OBJECT
public:
    struct Objects {
        TActions& actions;
        TMainPage& mainPage;
        TDashboardPage& dashboardPage;
        TAutotuningSetupPage& setupPage;
        O2TargetGrid& targetGrid;
    };
    TSettings(QObject* owner, const Objects& objects);

    // Failures are reported; an existing file stays as it was.
    void SaveSettings(const QString& fileName);
    // Returns whether the file could be read (a short one included).
    bool LoadSettings(const QString& fileName);
    void Nastroiki_FileOpenOpenDialogCanClose(const QString& fileName, bool& canClose);
    // ".cfg" is always appended to the chosen name.
    void Nastroiki_FileSaveAsSaveDialogCanClose(const QString& fileName, bool& canClose);

    // "config.cfg" in the user's configuration folder (created when missing).
    static QString UserSettingsFile();
    // The user's file; before the first close, one left in the working directory by an earlier
    // version. No file yet is no error.
    void LoadAtStart();
    // Into the user's file, unless that file was there at start but could not be read: the user's
    // settings in it are kept rather than replaced by the window's defaults.
    void SaveAtClose();

signals:
    // Why the settings were not saved or not all loaded; the window's presenter shows it.
    void Reported(const QString& text, MessageKind kind);

private:
    Objects objects;
    bool keepUserFile = false;
};
